#!/usr/bin/python3
"""Builds the opponent's faces, the title pictures and the two end pictures.

Sources are the SVG drawings in assets/src/portraits; outputs go to
assets/generated:

  kao.bmp        13 faces of 145 x 141, 8 bpp with a 256-entry palette, white ground
  start.bmp      the title picture, the window's size, 4 bpp with 6 colours
  logo1a/b.bmp   the first half of the name (470 x 98): colour part on black, mask
  logo2a/b.bmp   the second half (391 x 100): colour part on black, mask
  clickA.bmp     the click prompt, 2 frames of 123 x 38, 4 bpp with 6 colours
  clickB.bmp     2 plain frames of the title colour, 4 bpp with 3 colours
  Image1.jpg     the picture of a lost game (progressive JPEG, no subsampling)
  Image2.jpg     the picture of a won game
  en/Image1.jpg, en/Image2.jpg
                 the same scenes with the English lines of lines.en.json

Run with Debian's python, from anywhere:
    /usr/bin/python3 tools/assets/portraits/build.py
Every run gives byte-identical files.
"""
import io
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from assetlib import (BLACK, CLIENT_H, CLIENT_W, CRIMSON, OUT, SRC as ASSET_SRC, SVG_NS, TITLE, WHITE, XLINK_NS,  # noqa: E402
                      check_fonts, nearest_indices, on_white, pad_palette, render_svg)
from bmpio import write_bmp  # noqa: E402

SRC = os.path.join(ASSET_SRC, "portraits")

# The six colours of the title picture: the title pink and five shades of the line drawing.
START_PALETTE = [TITLE, (120, 14, 62), (206, 58, 118), (252, 214, 226), (255, 246, 249), (228, 118, 158)]
# The colours of the logo letters (the colour parts) besides the black ground.
LOGO_PALETTE = [BLACK, CRIMSON, (120, 0, 44), (255, 150, 190), (255, 236, 244)]
# The click prompt: title pink, crimson letters, a dark rim and a white halo.
CLICK_PALETTE = [TITLE, CRIMSON, (120, 0, 44), WHITE]

PROMPT_PLACES = [(40, 80), (500, 200)]
PROMPT_SIZE = (123, 38)

ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)


def with_lines(name, lines):
    """The SVG source `name` with its words replaced: every text element whose
    class names an entry of `lines` gets that entry's text and attributes."""
    root = ET.parse(os.path.join(SRC, name)).getroot()
    used = set()
    for t in root.iter("{%s}text" % SVG_NS):
        entry = lines.get(t.get("class"))
        if entry is None:
            continue
        used.add(t.get("class"))
        for key, value in entry.items():
            if key == "text":
                t.text = value
            else:
                t.set(key, value)
    if used != set(lines):
        raise SystemExit("%s: no text of class %s" % (name, ", ".join(sorted(set(lines) - used))))
    return ET.tostring(root, encoding="unicode")


def render(name, width, height, lines=None):
    """Renders an SVG source (with its lines replaced, when given) over white to
    an RGB numpy array of exactly width x height."""
    if lines is None:
        svg = open(os.path.join(SRC, name), "rb").read()
    else:
        svg = with_lines(name, lines)
    return on_white(render_svg(svg, width, height))


def pixels_of(indices, palette):
    return [palette[i] for i in indices.reshape(-1).tolist()]


def out(name):
    return os.path.join(OUT, name)


# ---------------------------------------------------------------- the faces

def build_kao():
    w, h = 145 * 13, 141
    rgb = render("kao.svg", w, h)
    img = Image.fromarray(rgb)
    q = img.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    qpal = q.getpalette()[:3 * 256]
    idx = np.array(q)
    colours = [tuple(qpal[3 * i:3 * i + 3]) for i in range(len(qpal) // 3)]
    pixels = [colours[i] for i in idx.reshape(-1).tolist()]
    # the ground is exactly white wherever the drawing left it white
    flat = rgb.reshape(-1, 3)
    white = np.all(flat == 255, axis=1).tolist()
    pixels = [WHITE if wt else p for p, wt in zip(pixels, white)]
    used = sorted(set(pixels), key=lambda c: (c != WHITE, c))
    write_bmp(out("kao.bmp"), w, h, pixels, 8, pad_palette(used, 256, distinct=True))


# ---------------------------------------------------------------- the title

def build_start():
    rgb = render("start.svg", CLIENT_W, CLIENT_H)
    idx = nearest_indices(rgb, START_PALETTE)
    for (x, y) in PROMPT_PLACES:
        patch = idx[y:y + PROMPT_SIZE[1], x:x + PROMPT_SIZE[0]]
        if patch.any():
            raise SystemExit("start.svg: the prompt place at (%d, %d) is not plain title colour" % (x, y))
    write_bmp(out("start.bmp"), CLIENT_W, CLIENT_H, pixels_of(idx, START_PALETTE), 4, START_PALETTE)


def build_logo(svg, stem, width, height):
    rgb = render(svg, width, height)
    idx = nearest_indices(rgb, LOGO_PALETTE)
    write_bmp(out(stem + "a.bmp"), width, height, pixels_of(idx, LOGO_PALETTE), 4, pad_palette(LOGO_PALETTE, 16, distinct=True))
    mask_pal = [BLACK, WHITE]
    mask = (idx == 0).astype(np.int64)      # white where the colour part is black
    write_bmp(out(stem + "b.bmp"), width, height, pixels_of(mask, mask_pal), 4, pad_palette(mask_pal, 16, distinct=True))


def build_click():
    w, h = 2 * PROMPT_SIZE[0], PROMPT_SIZE[1]
    rgb = render("click.svg", w, h)
    idx = nearest_indices(rgb, CLICK_PALETTE)
    pal = pad_palette(CLICK_PALETTE, 6, distinct=True)
    write_bmp(out("clickA.bmp"), w, h, pixels_of(idx, pal), 4, pal)
    pal = pad_palette([TITLE], 3, distinct=True)
    write_bmp(out("clickB.bmp"), w, h, [TITLE] * (w * h), 4, pal)


# ---------------------------------------------------------------- the end pictures

def build_jpeg(svg, name, quality, lines=None):
    rgb = render(svg, CLIENT_W, CLIENT_H, lines)
    ppm = io.BytesIO()
    Image.fromarray(rgb).save(ppm, "PPM")
    data = bytearray(subprocess.run(
        ["cjpeg", "-quality", str(quality), "-progressive", "-sample", "1x1,1x1,1x1", "-optimize"],
        input=ppm.getvalue(), check=True, stdout=subprocess.PIPE).stdout)
    # JFIF header: version 1.02, 164 x 164 dots per inch
    if data[2:4] != b"\xff\xe0" or data[6:11] != b"JFIF\0":
        raise SystemExit("%s: cjpeg wrote no JFIF header" % name)
    data[11:13] = bytes((1, 2))
    data[13] = 1
    data[14:18] = bytes((0, 164, 0, 164))
    with open(out(name), "wb") as f:
        f.write(data)


def main():
    check_fonts("portraits/build.py")
    os.makedirs(OUT, exist_ok=True)
    build_kao()
    build_start()
    build_logo("logo1.svg", "logo1", 470, 98)
    build_logo("logo2.svg", "logo2", 391, 100)
    build_click()
    build_jpeg("image1.svg", "Image1.jpg", 88)
    build_jpeg("image2.svg", "Image2.jpg", 88)
    english = json.load(open(os.path.join(SRC, "lines.en.json"), encoding="utf-8"))
    os.makedirs(out("en"), exist_ok=True)
    build_jpeg("image1.svg", "en/Image1.jpg", 88, english["image1.svg"])
    build_jpeg("image2.svg", "en/Image2.jpg", 88, english["image2.svg"])


if __name__ == "__main__":
    main()
