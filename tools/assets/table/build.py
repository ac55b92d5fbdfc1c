"""Builds the table's pictures and the program icon from assets/src/table.

Outputs (assets/generated): card_g, ura, button, coin, yaku_logo, mark, num,
marupeke and player as BMP strips, tamoril.ico, and icons/ with the launcher
PNGs and the scalable icon drawing; in en/ the English edition of the strips
that carry words (button, yaku_logo, mark, player), from lettering.en.json.

Run from the repository root with Debian's python:
    /usr/bin/python3 tools/assets/table/build.py
Needs rsvg-convert (librsvg2-bin), the IPAGothic font and python3-pil/numpy.
A second run writes byte-identical files.
"""
import io
import json
import math
import os
import struct
import copy
import subprocess
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets", "lib"))
from bmpio import STANDARD16, WINDOW, write_bmp  # noqa: E402

SRC = os.path.join(ROOT, "assets", "src", "table")
OUT = os.path.join(ROOT, "assets", "generated")

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)


# ---------------------------------------------------------------- rendering

def render_svg(svg, width=None, height=None):
    """Renders SVG text with rsvg-convert; returns an RGBA uint8 array."""
    args = ["rsvg-convert"]
    if width:
        args += ["-w", str(width), "-h", str(height)]
    png = subprocess.run(args, input=svg.encode("utf-8"), capture_output=True,
                         check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))


def hexc(c):
    return "#%02x%02x%02x" % tuple(c)


def svg_doc(w, h, body, crisp=False, defs=""):
    extra = ' shape-rendering="crispEdges" text-rendering="optimizeSpeed"' if crisp else ""
    return ('<svg xmlns="%s" width="%d" height="%d" viewBox="0 0 %d %d"%s>'
            '<defs>%s</defs>%s</svg>' % (SVG_NS, w, h, w, h, extra, defs, body))


def coverage(svg):
    """Alpha coverage (0..1 floats) of an SVG drawn on a transparent ground."""
    return render_svg(svg)[:, :, 3].astype(np.float64) / 255.0


def levels_strip(alphas, ncolors, fg=(255, 255, 255), bg=WINDOW):
    """Lettering in fg anti-aliased onto bg with exactly ncolors palette
    entries: coverage is rounded to ncolors evenly spaced steps, step 0
    being the background itself."""
    steps = ncolors - 1
    pal = [tuple(int(round(b + (f - b) * k / steps)) for f, b in zip(fg, bg))
           for k in range(ncolors)]
    idx = np.rint(np.clip(alphas, 0, 1) * steps).astype(int)
    return pal, idx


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


def pad_palette(pal, n):
    if len(pal) > n:
        raise ValueError("palette of %d colours does not fit %d" % (len(pal), n))
    return list(pal) + [(0, 0, 0)] * (n - len(pal))


def save_indexed(name, pal, idx, bpp, entries):
    pal = pad_palette(pal, entries)
    h, w = idx.shape
    pixels = [pal[i] for i in idx.reshape(-1)]
    write_bmp(os.path.join(OUT, name), w, h, pixels, bpp, pal)


def hstack(frames):
    return np.concatenate(frames, axis=1)


# ---------------------------------------------------------------- card faces

# STANDARD16 indices
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, \
    BLUE, MAGENTA, CYAN, WHITE = range(16)

SUITS = ["spade", "heart", "diamond", "club"]
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUIT_INK = [K, RED, RED, K]
# robe colours of the court figures, per suit: (A, B)
ROBES = [(BLUE, RED), (RED, BLUE), (RED, NAVY), (NAVY, RED)]
CW, CH = 53, 72
# where the small suit sign stands in each court picture (map coordinates)
COURT_SIGN = {"J": (22, 1), "Q": (21, 1), "K": (21, 1)}


def read_maps(path):
    maps, name, rows = {}, None, []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("= "):
            name, rows = line[2:].strip(), []
            maps[name] = rows
        elif name and line and not line.startswith("# "):
            rows.append(line)
        elif name and not line:
            name = None
    for n, rows in maps.items():
        if len({len(r) for r in rows}) != 1:
            raise ValueError("map %s has rows of different lengths" % n)
    return maps


def stamp(canvas, rows, x, y, colours):
    """Draws a character map onto an index canvas; '.' is left untouched
    unless colours maps it."""
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in colours:
                canvas[y + j, x + i] = colours[ch]


def suit_paths():
    tree = ET.parse(os.path.join(SRC, "suits.svg"))
    return {p.get("id"): p.get("d") for p in tree.iter("{%s}path" % SVG_NS)}


def big_pip(d, w, h, ss=8):
    """A suit path scaled to w x h pixels, as rows of '#' and '.'."""
    svg = ('<svg xmlns="%s" width="%d" height="%d" viewBox="0 0 100 100" '
           'preserveAspectRatio="none"><path d="%s"/></svg>' % (SVG_NS, w * ss, h * ss, d))
    a = render_svg(svg)[:, :, 3].astype(np.float64) / 255.0
    a = a.reshape(h, ss, w, ss).mean(axis=(1, 3))
    return ["".join("#" if v >= 0.5 else "." for v in row) for row in a]


def inner_line(rows, inset):
    """A one-pixel contour running inset pixels inside a '#' shape."""
    m = np.array([[ch == "#" for ch in r] for r in rows])

    def erode(a):
        p = np.pad(a, 1)
        return a & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
    for _ in range(inset):
        m = erode(m)
    ring = m & ~erode(m)
    return ["".join("#" if v else "." for v in r) for r in ring]


# pip placement: columns and row tops of 9 x 10 pips
PL, PM, PR = 11, 22, 33
# (pips drawn in the upper half and again turned in the lower half,
#  pips drawn once upright)
PIP_LAYOUT = {
    2: ([(PM, 8)], []),
    3: ([(PM, 8)], [(PM, 31)]),
    4: ([(PL, 8), (PR, 8)], []),
    5: ([(PL, 8), (PR, 8)], [(PM, 31)]),
    6: ([(PL, 8), (PR, 8)], [(PL, 31), (PR, 31)]),
    7: ([(PL, 8), (PR, 8)], [(PL, 31), (PR, 31), (PM, 19)]),
    8: ([(PL, 8), (PR, 8), (PM, 19)], [(PL, 31), (PR, 31)]),
    9: ([(PL, 8), (PR, 8), (PL, 23), (PR, 23)], [(PM, 31)]),
    10: ([(PL, 8), (PR, 8), (PL, 23), (PR, 23), (PM, 15)], []),
}
ACE_SIZE = {"spade": (33, 36), "heart": (29, 28), "diamond": (25, 34), "club": (29, 30)}


def build_cards():
    maps = read_maps(os.path.join(SRC, "card_pixels.txt"))
    courts = read_maps(os.path.join(SRC, "court_pixels.txt"))
    paths = suit_paths()
    frames = []
    for s, suit in enumerate(SUITS):
        ink = SUIT_INK[s]
        robe_a, robe_b = ROBES[s]
        for r, rank in enumerate(RANKS):
            card = np.full((CH, CW), WHITE, dtype=int)
            # the half that is drawn upright and again turned upside down
            half = np.full((CH, CW), -1, dtype=int)
            glyph = maps["rank_" + rank]
            gx = 2 if rank == "10" else 3
            stamp(half, glyph, gx, 3, {"#": ink})
            stamp(half, maps["small_" + suit], 2, 12, {"#": ink})
            single = np.full((CH, CW), -1, dtype=int)
            pip = maps["pip_" + suit]
            if rank == "A":
                w, h = ACE_SIZE[suit]
                shape = big_pip(paths[suit], w, h)
                stamp(single, shape, (CW - w) // 2, (CH - h) // 2, {"#": ink})
                if suit == "spade":
                    # the ace of spades carries an engraved inner line
                    stamp(single, inner_line(shape, 3), (CW - w) // 2, (CH - h) // 2,
                          {"#": WHITE})
            elif rank in ("J", "Q", "K"):
                fig = courts["court_" + rank]
                colours = {"k": K, "r": RED, "m": MAROON, "y": YELLOW, "o": OLIVE,
                           "b": BLUE, "n": NAVY, "g": GREY, "l": SILVER, "G": GREEN, "S": ink,
                           "A": robe_a, "B": robe_b}
                stamp(half, fig, 12, 9, colours)
                sx, sy = COURT_SIGN[rank]
                stamp(half, maps["small_" + suit], 12 + sx, 9 + sy, {"#": ink})
                # frame around the figure, and the line between its halves
                single[8, 11:42] = ink
                single[63, 11:42] = ink
                single[8:64, 11] = ink
                single[8:64, 41] = ink
                single[35, 12:41] = ink
            else:
                upper, once = PIP_LAYOUT[int(rank)]
                for (x, y) in upper:
                    stamp(half, pip, x, y, {"#": ink})
                for (x, y) in once:
                    stamp(single, pip, x, y, {"#": ink})
            turned = half[::-1, ::-1]
            for layer in (half, turned, single):
                card = np.where(layer >= 0, layer, card)
            card[0, :] = SILVER
            card[:, 0] = SILVER
            card[-1, :] = K
            card[:, -1] = K
            frames.append(card)
    strip = hstack(frames)
    save_indexed("card_g.bmp", STANDARD16, strip, 4, 16)


# ---------------------------------------------------------------- card back

URA_PALETTE = [(255, 255, 255), (255, 180, 209), WINDOW, (0, 0, 0)]


def nearest_indices(rgb, palette):
    pal = np.array(palette, dtype=np.int64)
    d = ((rgb[:, :, None, :].astype(np.int64) - pal[None, None, :, :]) ** 2).sum(axis=3)
    return d.argmin(axis=2)


def build_ura():
    svg = open(os.path.join(SRC, "ura.svg"), encoding="utf-8").read()
    rgba = render_svg(svg)
    idx = nearest_indices(rgba[:, :, :3], URA_PALETTE)
    save_indexed("ura.bmp", URA_PALETTE, idx, 4, 4)


# ---------------------------------------------------------------- lettering

def lettering(language="ja"):
    """The lettering of the strips that carry words. For "en", each strip's
    entries in lettering.en.json replace the same keys of lettering.json, and
    only the strips it names are returned."""
    spec = json.load(open(os.path.join(SRC, "lettering.json"), encoding="utf-8"))
    if language == "ja":
        return spec
    over = json.load(open(os.path.join(SRC, "lettering.%s.json" % language), encoding="utf-8"))
    return {name: dict(spec[name], **keys) for name, keys in over.items() if not name.startswith("_")}


def text_content(frame, dx):
    """The SVG content of one frame's text: a plain text, or a list of runs,
    each {"text": ..., "x": where it starts (optional)}; shifted by dx."""
    if isinstance(frame, str):
        return escape(frame)
    out = []
    for run in frame:
        if "x" in run:
            out.append('<tspan x="%s">%s</tspan>' % (run["x"] + dx, escape(run["text"])))
        else:
            out.append(escape(run["text"]))
    return "".join(out)


def text_svg(w, h, text, style, dx=0):
    """White lettering on a transparent ground, in the style of lettering.json."""
    x = style.get("x", 2) + dx
    anchor = style.get("anchor", "start")
    stroke = style.get("stroke", 0)
    t = ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
         'text-anchor="%s" fill="#ffffff" stroke="#ffffff" stroke-width="%s" '
         'stroke-linejoin="round"%s>%s</text>'
         % (x, style["baseline"], style["font"], style["size"], style.get("weight", "bold"),
            anchor, stroke, ' letter-spacing="%s"' % style["spacing"] if "spacing" in style else "",
            text_content(text, dx)))
    return svg_doc(w, h, t)


def check_bg_corners(idx, fw):
    h, w = idx.shape
    for f in range(w // fw):
        for (y, x) in ((0, 0), (0, fw - 1), (h - 1, 0), (h - 1, fw - 1)):
            if idx[y, f * fw + x] != 0:
                raise ValueError("frame %d corner is not background" % f)


def text_layers(text, spec, fw, fh):
    """(lettering coverage, shadow coverage or None) of one frame."""
    a = coverage(text_svg(fw, fh, text, spec))
    if a[:, -3:].max() > 0.0:
        raise ValueError("%r does not fit %d px" % (text, fw))
    sh = spec.get("shadow")
    if not sh:
        return a, None
    shadow = {k: v for k, v in spec.items()}
    shadow["baseline"] = spec["baseline"] + sh["dy"]
    shadow["stroke"] = spec.get("stroke", 0) + sh.get("grow", 0)
    return a, coverage(text_svg(fw, fh, text, shadow, dx=sh["dx"]))


def composite(a, shadow, shadow_colour, fg=(255, 255, 255), bg=WINDOW):
    """RGB floats of white lettering with its shadow over the window colour."""
    out = np.empty(a.shape + (3,))
    out[:] = bg
    if shadow is not None:
        out = out + (np.array(shadow_colour, dtype=float) - out) * shadow[:, :, None]
    return out + (np.array(fg, dtype=float) - out) * a[:, :, None]


def build_text_strip(name, spec, fw, fh, ncolors, bpp=8):
    layers = [text_layers(t, spec, fw, fh) for t in spec["frames"]]
    alphas = hstack([a for a, _ in layers])
    if spec.get("shadow"):
        shadows = hstack([s for _, s in layers])
        rgb = np.rint(composite(alphas, shadows, spec["shadow"]["colour"])).astype(np.uint8)
        is_bg = (alphas == 0) & (shadows == 0)
        rgb[is_bg] = WINDOW
    else:
        rgb = np.rint(composite(alphas, None, None)).astype(np.uint8)
    h, w, _ = rgb.shape
    if bpp == 24:
        write_bmp(os.path.join(OUT, name + ".bmp"), w, h,
                  [tuple(int(v) for v in p) for p in rgb.reshape(-1, 3)], 24)
        return
    if spec.get("shadow"):
        pal, idx = quantize256(rgb, ncolors=ncolors)
    else:
        pal, idx = levels_strip(alphas, ncolors)
    check_bg_corners(idx, fw)
    save_indexed(name + ".bmp", pal, idx, bpp, ncolors)


def build_marupeke():
    """Frame 0 a circle, frame 1 a cross, white with the lettering's shadow."""
    w = 28
    shapes = [
        '<circle cx="%s" cy="%s" r="9.5" fill="none" stroke="#fff" stroke-width="%s"/>',
        '<path d="M6.5,6.5 L21.5,21.5 M21.5,6.5 L6.5,21.5" stroke="#fff" stroke-width="%s" '
        'stroke-linecap="round" transform="translate(%s %s)"/>',
    ]
    sh = lettering()["mark"]["shadow"]

    def draw(i, dx, dy, grow):
        if i == 0:
            body = shapes[0] % (13.5 + dx, 13.5 + dy, 4.2 + grow)
        else:
            body = shapes[1] % (4.4 + grow, dx - 0.5, dy - 0.5)
        return coverage(svg_doc(w, w, body))
    alphas = hstack([draw(i, 0, 0, 0) for i in range(2)])
    shadows = hstack([draw(i, sh["dx"], sh["dy"], sh["grow"]) for i in range(2)])
    rgb = np.rint(composite(alphas, shadows, sh["colour"])).astype(np.uint8)
    rgb[(alphas == 0) & (shadows == 0)] = WINDOW
    pal, idx = quantize256(rgb, ncolors=66)
    check_bg_corners(idx, w)
    save_indexed("marupeke.bmp", pal, idx, 8, 66)


# ---------------------------------------------------------------- buttons

def button_svg(ball, item, font=None):
    """The ball of button.svg with one frame's label: its text in one line, or
    its lines one below the other, the last on the baseline."""
    root = copy.deepcopy(ball)
    label = root.find(".//{%s}text[@id='label']" % SVG_NS)
    label.set("font-size", str(item["size"]))
    label.set("y", str(item["baseline"]))
    if font:
        label.set("font-family", font)
    lines = item.get("lines", [item.get("text")])
    if len(lines) == 1:
        label.text = lines[0]
    else:
        label.text = None
        for i, line in enumerate(lines):
            span = ET.SubElement(label, "{%s}tspan" % SVG_NS)
            span.set("x", label.get("x"))
            span.set("y", str(item["baseline"] - (len(lines) - 1 - i) * item["leading"]))
            span.text = line
    return ET.tostring(root, encoding="unicode")


def build_buttons(spec, name):
    ball = ET.parse(os.path.join(SRC, "button.svg")).getroot()
    frames = [render_svg(button_svg(ball, item, spec.get("font")))[:, :, :3] for item in spec["frames"]]
    rgb = hstack(frames)
    pal, idx = quantize256(rgb)
    check_bg_corners(idx, 60)
    save_indexed(name + ".bmp", pal, idx, 8, 256)


# ---------------------------------------------------------------- coin

COIN = {
    "outline": (96, 52, 0),
    "edge": (176, 112, 8),
    "edge_hi": (226, 164, 40),
    "face": [(255, 246, 170), (252, 206, 60), (214, 146, 10)],
    "back": [(236, 200, 110), (204, 148, 30), (158, 96, 0)],
    "emboss_face": (178, 112, 0),
    "emboss_back": (120, 70, 0),
}


def coin_frame(k, emblems):
    theta = math.radians(18 * k)
    c, s = math.cos(theta), math.sin(theta)
    R, T = 8.6, 2.4            # radius and thickness of the coin
    cx, cy = 10.0, 10.0
    rx = max(R * abs(c), 0.0)
    reverse = k > 5
    side = 1.0 if not reverse else -1.0
    off = T * s / 2.0
    fx = cx - side * off        # the visible face's centre
    bx = cx + side * off        # the far side's centre
    grad = COIN["back" if reverse else "face"]
    defs = ('<radialGradient id="g" cx="0.35" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.5" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            % tuple(hexc(g) for g in grad))
    body = []
    ol = hexc(COIN["outline"])
    # the rim band between the two faces, outlined
    x0, x1 = min(fx, bx), max(fx, bx)
    if k == 5:
        body.append('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="1.3" fill="%s" '
                    'stroke="%s" stroke-width="1"/>'
                    % (cx - T / 2 - 0.3, cy - R, T + 0.6, 2 * R, hexc(COIN["edge"]), ol))
        body.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="0.8"/>'
                    % (cx - 0.2, cy - R + 2, cx - 0.2, cy + R - 2, hexc(COIN["edge_hi"])))
    else:
        # far ellipse and connecting rectangle in the edge colour
        body.append('<g fill="%s" stroke="%s" stroke-width="1">'
                    '<ellipse cx="%.3f" cy="%.3f" rx="%.3f" ry="%.3f"/>'
                    '<rect x="%.3f" y="%.3f" width="%.3f" height="%.3f" stroke="none"/></g>'
                    % (hexc(COIN["edge"]), ol, bx, cy, max(rx, 0.01), R,
                       x0, cy - R + 0.5, x1 - x0, 2 * R - 1))
        body.append('<ellipse cx="%.3f" cy="%.3f" rx="%.3f" ry="%.3f" fill="url(#g)" '
                    'stroke="%s" stroke-width="1"/>' % (fx, cy, max(rx, 0.01), R, ol))
        # inner ring and emblem, squeezed with the face
        emb = emblems["coin_back" if reverse else "coin_face"]
        col = hexc(COIN["emboss_back" if reverse else "emboss_face"])
        sx = max(abs(c), 0.001)
        body.append('<g transform="translate(%.3f %.3f) scale(%.4f 1)">'
                    '<circle r="6.3" fill="none" stroke="%s" stroke-width="0.8" opacity="0.7"/>'
                    '<path d="%s" fill="%s" transform="scale(0.1)"/></g>'
                    % (fx, cy, sx, col, emb, col))
        # a glint on the face side
        if not reverse and k < 4:
            body.append('<ellipse cx="%.3f" cy="%.3f" rx="%.3f" ry="1.6" fill="#ffffff" '
                        'opacity="0.75" transform="rotate(-35 %.3f %.3f)"/>'
                        % (fx - 3.6 * sx, cy - 4.2, 1.0 * sx + 0.2, fx - 3.6 * sx, cy - 4.2))
    svg = svg_doc(20, 20, '<rect width="20" height="20" fill="%s"/>%s'
                  % (hexc(WINDOW), "".join(body)), defs=defs)
    return render_svg(svg)[:, :, :3]


def build_coin():
    tree = ET.parse(os.path.join(SRC, "coin_emblems.svg"))
    emblems = {p.get("id"): p.get("d") for p in tree.iter("{%s}path" % SVG_NS)}
    rgb = hstack([coin_frame(k, emblems) for k in range(10)])
    pal, idx = quantize256(rgb)
    check_bg_corners(idx, 20)
    save_indexed("coin.bmp", pal, idx, 8, 256)


# ---------------------------------------------------------------- icon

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
    svg = open(os.path.join(SRC, "icon.svg"), encoding="utf-8").read()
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
    rows = [l.rstrip("\n") for l in open(os.path.join(SRC, "icon32.txt"), encoding="utf-8")
            if not l.startswith("# ")]
    idx = np.array([[colours[ch] for ch in row] for row in rows if row])
    if idx.shape != (32, 32):
        raise ValueError("icon32.txt must be 32 x 32, not %r" % (idx.shape,))
    write_ico(os.path.join(OUT, "tamoril.ico"), idx)
    # The launcher's 32-pixel icon is the window icon itself.
    rgb = np.array([[STANDARD16[int(i)] for i in row] for row in idx], dtype=np.uint8)
    with open(os.path.join(OUT, "icons", "tamoril-32.png"), "wb") as f:
        f.write(png_bytes(rgb))


def check_fonts():
    """The lettering needs IPAGothic and DejaVu Sans, the icon URW Gothic; a
    silent fallback to another font would change the pictures, so a missing
    font is an error."""
    for family, expect in (("IPAGothic", "ipag.ttf"), ("DejaVu Sans:bold", "DejaVuSans-Bold"),
                           ("URW Gothic:bold", "URWGothic-Demi")):
        found = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True,
                               text=True).stdout
        if expect not in os.path.basename(os.path.realpath(found)):
            sys.exit("build.py: font %s not installed (fc-match gives %r); run "
                     "tools/assets/install_deps.sh" % (family, found))


def main():
    check_fonts()
    os.makedirs(OUT, exist_ok=True)
    build_cards()
    build_ura()
    build_lettering(lettering(), "")
    build_marupeke()
    build_coin()
    build_icon()
    os.makedirs(os.path.join(OUT, "en"), exist_ok=True)
    build_lettering(lettering("en"), "en/")


# The strips that carry lettering: frame width, height, palette size (0: 24 bits).
LETTERED = [("yaku_logo", 351, 28, 0), ("mark", 179, 29, 18), ("num", 42, 30, 18),
            ("player", 138, 29, 22)]


def build_lettering(spec, prefix):
    """The lettered strips and the buttons that `spec` names, written under
    prefix (a folder of assets/generated, or nothing)."""
    for name, fw, fh, ncolors in LETTERED:
        if name in spec:
            build_text_strip(prefix + name, spec[name], fw, fh, ncolors, bpp=24 if ncolors == 0 else 8)
    if "button" in spec:
        build_buttons(spec["button"], prefix + "button")


if __name__ == "__main__":
    main()
