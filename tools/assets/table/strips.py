"""What the table's strips share: the SVG document around a drawing, coverage
of lettering, reducing colours without dithering, and writing an indexed
strip into assets/generated.
"""
import os

import numpy as np
from PIL import Image

from assetlib import OUT, SRC, SVG_NS, WINDOW, pad_palette, render_svg
from bmpio import write_bmp

TABLE_SRC = os.path.join(SRC, "table")

# indices of the standard 16-colour palette (assetlib.STANDARD16)
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, \
    BLUE, MAGENTA, CYAN, WHITE = range(16)


def hexc(c):
    return "#%02x%02x%02x" % tuple(c)


def svg_doc(w, h, body, defs=""):
    return ('<svg xmlns="%s" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs>%s</defs>%s</svg>' % (SVG_NS, w, h, w, h, defs, body))


def coverage(svg):
    """Alpha coverage (0..1 floats) of an SVG drawn on a transparent ground."""
    return render_svg(svg)[:, :, 3].astype(np.float64) / 255.0


def quantize256(rgb, bg=WINDOW, ncolors=256):
    """Reduces an RGB array (drawn on bg) to at most ncolors colours without
    dithering; pixels that are exactly bg stay bg. Returns palette, indices."""
    h, w, _ = rgb.shape
    flat = rgb.reshape(-1, 3)
    is_bg = np.all(flat == np.array(bg, dtype=flat.dtype), axis=1)
    uniq = np.unique(flat[~is_bg], axis=0)
    if len(uniq) <= ncolors - 1:
        reduced = flat.copy()
    else:
        img = Image.fromarray(rgb.astype(np.uint8), "RGB")
        q = img.quantize(colors=ncolors - 1, method=Image.Quantize.MEDIANCUT,
                         dither=Image.Dither.NONE)
        reduced = np.asarray(q.convert("RGB")).reshape(-1, 3).copy()
    reduced[is_bg] = bg
    colours = [tuple(int(v) for v in c) for c in np.unique(reduced[~is_bg], axis=0)]
    colours = [c for c in colours if c != tuple(bg)]
    pal = [tuple(bg)] + colours
    lookup = {c: i for i, c in enumerate(pal)}
    idx = np.array([lookup[tuple(int(v) for v in c)] for c in reduced]).reshape(h, w)
    return pal, idx


def save_indexed(name, pal, idx, bpp, entries):
    pal = pad_palette(pal, entries)
    h, w = idx.shape
    pixels = [pal[i] for i in idx.reshape(-1)]
    write_bmp(os.path.join(OUT, name), w, h, pixels, bpp, pal)


def hstack(frames):
    return np.concatenate(frames, axis=1)


def check_bg_corners(idx, fw):
    h, w = idx.shape
    for f in range(w // fw):
        for (y, x) in ((0, 0), (0, fw - 1), (h - 1, 0), (h - 1, fw - 1)):
            if idx[y, f * fw + x] != 0:
                raise ValueError("frame %d corner is not background" % f)
