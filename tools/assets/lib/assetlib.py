"""What the asset generators share: the game's colours, the clips' sample rate,
where sources and outputs live, SVG rendering with rsvg-convert, mapping pixels
to the nearest palette colour, padding palettes, escaping SVG text, and the
check that the fonts the drawings name are installed.

Run the generators with Debian's /usr/bin/python3 (python3-pil, python3-numpy).
"""
import io
import os
import re
import subprocess
from xml.sax.saxutils import escape

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SRC = os.path.join(ROOT, "assets", "src")
OUT = os.path.join(ROOT, "assets", "generated")

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"

# ---------------------------------------------------------------- colours

# The standard 16-colour palette of the old 16-colour displays, in its usual order.
STANDARD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def _window_settings():
    """The window's client size and colour, from the stored description
    (assets/Form1.txt): the window's own settings come before its components."""
    found = {}
    with open(os.path.join(ROOT, "assets", "Form1.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip().startswith("object ") and found:
                break  # the first component: the window's settings are over
            m = re.match(r"\s*(ClientWidth|ClientHeight|Color) = (\d+)", line)
            if m:
                found[m.group(1)] = int(m.group(2))
    colour = found["Color"]  # 0x00BBGGRR
    return found["ClientWidth"], found["ClientHeight"], (colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF)


def form_strips():
    """{name: (frame count, frame width)} of every image strip (TBitmapList) of
    the stored description (assets/Form1.txt)."""
    strips, name = {}, None
    with open(os.path.join(ROOT, "assets", "Form1.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*object (\w+): (\w+)", line)
            if m:
                name = m.group(1) if m.group(2) == "TBitmapList" else None
                if name:
                    strips[name] = [None, None]
                continue
            m = re.match(r"\s*(NumImages|Width) = (\d+)", line)
            if name and m:
                strips[name][0 if m.group(1) == "NumImages" else 1] = int(m.group(2))
    return {n: tuple(v) for n, v in strips.items()}


CLIENT_W, CLIENT_H, WINDOW = _window_settings()  # WINDOW: the table's colour, background of the table strips
TITLE = (244, 160, 189)       # background of the title picture and prompts
CRIMSON = (225, 7, 91)        # the logo letters
FACEBOX = (255, 180, 209)     # the face box frame, the card back's border
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# ---------------------------------------------------------------- sound

SAMPLE_RATE = 22050           # every clip: mono, 22,050 samples a second

# ---------------------------------------------------------------- SVG


def svg_text(text):
    """Text for the inside of an SVG element, with &, < and > escaped."""
    return escape(text)


def render_svg(svg, width=None, height=None):
    """Renders SVG source (text or bytes) with rsvg-convert, at width x height
    when given (checked); returns an RGBA uint8 array."""
    args = ["rsvg-convert", "-f", "png"]
    if width:
        args += ["-w", str(width), "-h", str(height)]
    data = svg.encode("utf-8") if isinstance(svg, str) else svg
    png = subprocess.run(args, input=data, capture_output=True, check=True).stdout
    img = Image.open(io.BytesIO(png)).convert("RGBA")
    if width and img.size != (width, height):
        raise SystemExit("SVG rendered at %r, wanted %dx%d" % (img.size, width, height))
    return np.asarray(img)


def on_white(rgba):
    """An RGBA array composited over white, as RGB."""
    img = Image.fromarray(np.ascontiguousarray(rgba), "RGBA")
    ground = Image.new("RGBA", img.size, WHITE + (255,))
    return np.array(Image.alpha_composite(ground, img).convert("RGB"))


# ---------------------------------------------------------------- palettes


def nearest_indices(rgb, palette):
    """For every pixel of an RGB array, the index of the nearest palette colour
    (squared RGB distance; the first of equals)."""
    pal = np.array(palette, dtype=np.int64)
    d = ((rgb[:, :, None, :].astype(np.int64) - pal[None, None, :, :]) ** 2).sum(axis=3)
    return d.argmin(axis=2)


def pad_palette(palette, count, distinct=False):
    """A palette lengthened to `count` entries with unused ones: black, or with
    distinct=True greys that are not in it yet (so that no colour repeats)."""
    if len(palette) > count:
        raise ValueError("palette of %d colours does not fit %d" % (len(palette), count))
    out = list(palette)
    if not distinct:
        return out + [BLACK] * (count - len(out))
    g = 1
    while len(out) < count:
        if (g, g, g) not in out:
            out.append((g, g, g))
        g += 2
    return out


# ---------------------------------------------------------------- fonts

# The fonts the drawings name, as fontconfig patterns with the family and style
# they must resolve to: a silent fallback would change the pictures.
FONTS = [("IPAGothic", "IPAGothic", None), ("DejaVu Sans:bold", "DejaVu Sans", "Bold"),
         ("URW Gothic:bold", "URW Gothic", "Demi")]


def check_fonts(tool):
    for pattern, family, style in FONTS:
        got = subprocess.run(["fc-match", "-f", "%{family}|%{style}", pattern], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
        fams, _, styles = got.partition("|")
        if family not in fams.split(",") or (style and style not in styles.split(",")):
            raise SystemExit("%s: font %r not installed (fc-match gives %r); "
                             "run tools/assets/install_deps.sh" % (tool, pattern, got))
