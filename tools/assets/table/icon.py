"""The program's icons: the 16-colour window icon (tamoril.ico, hand-set pixels
of icon32.txt) and the launcher's icons in assets/generated/icons, drawn from
icon.svg.
"""
import io
import os
import struct

import numpy as np
from PIL import Image

from assetlib import OUT, STANDARD16, render_svg
from strips import CYAN, K, MAGENTA, RED, TABLE_SRC, TEAL, WHITE

def write_ico(path, idx):
    """One 32 x 32 image, 4 bits per pixel, standard palette, opaque."""
    h, w = idx.shape
    xor_size = ((w * 4 + 31) // 32) * 4 * h
    mask_size = ((w + 31) // 32) * 4 * h
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, xor_size + mask_size,
                       0, 0, 0, 0)
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in STANDARD16)
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        row = idx[y]
        for x in range(0, w, 2):
            xor.append((int(row[x]) << 4) | int(row[x + 1]))
    mask = bytes(mask_size)
    image = info + pal + bytes(xor) + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 16, 0, 1, 4, len(image), 22)
    with open(path, "wb") as f:
        f.write(header + entry + image)


def png_bytes(arr):
    out = io.BytesIO()
    Image.fromarray(arr).save(out, "PNG", optimize=False)
    return out.getvalue()


def build_icon():
    svg = open(os.path.join(TABLE_SRC, "icon.svg"), encoding="utf-8").read()
    os.makedirs(os.path.join(OUT, "icons"), exist_ok=True)
    with open(os.path.join(OUT, "icons", "tamoril.svg"), "w", encoding="utf-8") as f:
        f.write(svg)
    for size in (48, 64, 128, 256):
        rgba = render_svg(svg, size, size)
        with open(os.path.join(OUT, "icons", "tamoril-%d.png" % size), "wb") as f:
            f.write(png_bytes(rgba))
    # the 16-colour window icon: hand-set pixels of the same drawing, so the
    # 32-pixel image stays crisp in 16 colours
    colours = {".": WHITE, "r": RED, "m": MAGENTA, "k": K, "c": CYAN, "t": TEAL}
    rows = [l.rstrip("\n") for l in open(os.path.join(TABLE_SRC, "icon32.txt"), encoding="utf-8")
            if not l.startswith("# ")]
    idx = np.array([[colours[ch] for ch in row] for row in rows if row])
    if idx.shape != (32, 32):
        raise ValueError("icon32.txt must be 32 x 32, not %r" % (idx.shape,))
    write_ico(os.path.join(OUT, "tamoril.ico"), idx)
    # The launcher's 32-pixel icon is the window icon itself.
    rgb = np.array([[STANDARD16[int(i)] for i in row] for row in idx], dtype=np.uint8)
    with open(os.path.join(OUT, "icons", "tamoril-32.png"), "wb") as f:
        f.write(png_bytes(rgb))
