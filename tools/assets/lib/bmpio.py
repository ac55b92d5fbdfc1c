"""Writes the uncompressed BMP files the game's image strips are stored as.

Every strip is a BMP with the 40-byte information header and bottom-up rows,
in one of three layouts: 4 or 8 bits per pixel with a palette, or 24 bits.
The palette is written with exactly as many entries as the strip needs
(biClrUsed), so a 4-colour card back stays a 4-colour file.

Run with Debian's /usr/bin/python3.
"""
import struct


def write_bmp(path, width, height, pixels, bpp, palette=None):
    """pixels: a flat list (row-major, top row first) of RGB tuples.

    For bpp 4 or 8 every pixel must be one of the palette's colours exactly;
    a colour outside the palette is an error, not a silent approximation.
    """
    if len(pixels) != width * height:
        raise ValueError("%s: %d pixels for %dx%d" % (path, len(pixels), width, height))
    if bpp in (4, 8):
        if not palette or len(palette) > (1 << bpp):
            raise ValueError("%s: palette of %d entries for %d bpp" % (path, len(palette or []), bpp))
        index = {}
        for i, c in enumerate(palette):
            index.setdefault(tuple(c), i)
    elif bpp != 24:
        raise ValueError("unsupported bpp %d" % bpp)
    row_bytes = ((width * bpp + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):          # bottom-up
        row = bytearray()
        line = pixels[y * width:(y + 1) * width]
        if bpp == 24:
            for (r, g, b) in line:
                row += bytes((b, g, r))
        elif bpp == 8:
            for c in line:
                row.append(_lookup(index, c, path))
        else:
            for x in range(0, width, 2):
                hi = _lookup(index, line[x], path)
                lo = _lookup(index, line[x + 1], path) if x + 1 < width else 0
                row.append((hi << 4) | lo)
        row += bytes(row_bytes - len(row))
        rows.append(bytes(row))
    ncolors = len(palette) if bpp != 24 else 0
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in (palette or [])) if bpp != 24 else b""
    offset = 14 + 40 + len(pal)
    image = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(image),
                       2835, 2835, ncolors, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + image)


def _lookup(index, c, path):
    try:
        return index[tuple(c[:3])]
    except KeyError:
        raise ValueError("%s: colour %r is not in the palette" % (path, tuple(c[:3])))


def read_bmp(path):
    """(width, height, bpp, palette, flat RGB pixels top row first) of a BMP we wrote."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, bpp, _, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, 14)
    pal = []
    if bpp <= 8:
        n = used or (1 << bpp)
        for i in range(n):
            b, g, r, _ = data[54 + 4 * i:58 + 4 * i]
            pal.append((r, g, b))
    row_bytes = ((w * bpp + 31) // 32) * 4
    px = []
    for y in range(h):
        row = data[offset + (h - 1 - y) * row_bytes: offset + (h - y) * row_bytes]
        for x in range(w):
            if bpp == 24:
                b, g, r = row[3 * x:3 * x + 3]
                px.append((r, g, b))
            elif bpp == 8:
                px.append(pal[row[x]])
            else:
                v = row[x // 2]
                px.append(pal[(v >> 4) if x % 2 == 0 else (v & 15)])
    return w, h, bpp, pal, px
