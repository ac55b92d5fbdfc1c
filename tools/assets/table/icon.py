"""The window icon: tamoril.ico, 32 x 32 in 16 colours, hand-set pixels of
icon32.txt. The launcher's icons are drawn by tools/assets/icon/build.py.
"""
import os
import struct

import numpy as np

from assetlib import OUT, STANDARD16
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


def build_icon():
    # hand-set pixels, so the 32-pixel image stays crisp in 16 colours
    colours = {".": WHITE, "r": RED, "m": MAGENTA, "k": K, "c": CYAN, "t": TEAL}
    rows = [l.rstrip("\n") for l in open(os.path.join(TABLE_SRC, "icon32.txt"), encoding="utf-8")
            if not l.startswith("# ")]
    idx = np.array([[colours[ch] for ch in row] for row in rows if row])
    if idx.shape != (32, 32):
        raise ValueError("icon32.txt must be 32 x 32, not %r" % (idx.shape,))
    write_ico(os.path.join(OUT, "tamoril.ico"), idx)
