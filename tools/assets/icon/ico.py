#!/usr/bin/env python3
"""Packs the launcher icon's PNGs (assets/generated/icons/tamoril-N.png, made
by build.py) into the two icon files that carry it:

  tamoril-windows.ico  the Windows program's group icon MAINICON: 16, 24, 32,
                       48 and 64 px as 32-bit bitmaps with their masks, and
                       256 px as the PNG itself (as Windows wants it);
  favicon.ico          the web page's icon: the 32 px PNG.

Only the standard library: it reads the 8-bit RGBA PNGs that build.py writes.
The same PNGs give the same bytes.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "assets", "generated", "icons"))
WINDOWS_SIZES = (16, 24, 32, 48, 64, 256)
FAVICON_SIZES = (32,)  # one image: browsers scale it for a 16-pixel tab
PNG_FROM = 256  # sizes from this one are stored as PNG


def read_rgba(png):
    """Rows of RGBA bytes of an 8-bit, non-interlaced RGBA PNG."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("ico.py: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", data)
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise SystemExit("ico.py: expected an 8-bit RGBA PNG without interlacing")
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def dib(w, h, rows):
    """An icon image as a bitmap: BITMAPINFOHEADER (height doubled for the
    mask), BGRA rows bottom up, then the AND mask (1 where transparent)."""
    head = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(b for i in range(0, len(r), 4) for b in (r[i + 2], r[i + 1], r[i], r[i + 3]))
                      for r in reversed(rows))
    mask_stride = ((w + 31) // 32) * 4
    mask = b""
    for r in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(w):
            if r[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return head + pixels + mask


def ico(entries):
    """An ICO file of (size, image bytes) entries."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(d for _, d in entries)


def png(size):
    with open(os.path.join(ICONS, "tamoril-%d.png" % size), "rb") as f:
        return f.read()


def write(name, data):
    path = os.path.join(ICONS, name)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    write("tamoril-windows.ico", ico([(n, png(n) if n >= PNG_FROM else dib(*read_rgba(png(n))))
                                      for n in WINDOWS_SIZES]))
    write("favicon.ico", ico([(n, png(n)) for n in FAVICON_SIZES]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
