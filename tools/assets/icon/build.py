#!/usr/bin/python3
"""Builds the launcher icon: the dog's face over a small fan of cards.

The face is the opponent's own head, taken from the drawing of the in-game faces
(assets/src/portraits/kao.svg: its #ear, #head, eye and mouth groups), with the
delighted eyes and the grin. The cards are drawn here: two backs and the ace
of spades in front, its spade the game's own (assets/src/table/suits.svg). The
ground is transparent and there is no lettering, so no font is needed anywhere.

Two drawings, each chosen by size:
  full    (48 px and above, and the scalable icon): the face over the cards;
  simple  (16, 24 and 32 px): the face alone, outline, eyes, nose and the
          turquoise beads, with strokes and features made thick enough to
          stay visible when a line is one pixel wide.

Outputs (assets/generated/icons): tamoril.svg, tamoril-N.png for N in SIZES;
for the browser's web app manifest tamoril-192.png and tamoril-512.png (the
full drawing) and tamoril-maskable-512.png (the full drawing inside the middle
of a square of the table's colour, where a launcher's mask of any shape
leaves it whole); and docs/icon-sheet.png, every size on a light and a dark panel, the small
ones also magnified so their pixels can be judged.

Run from the repository root with Debian's python (tools/assets/install_deps.sh
installs what it needs: rsvg-convert, python3-pil, python3-numpy):
    /usr/bin/python3 tools/assets/icon/build.py
A second run writes byte-identical files.
"""
import io
import os
import re
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from assetlib import FACEBOX, OUT as GENERATED, ROOT, SRC, SVG_NS, WINDOW, XLINK_NS, render_svg  # noqa: E402

KAO = os.path.join(SRC, "portraits", "kao.svg")
SUITS = os.path.join(SRC, "table", "suits.svg")
OUT = os.path.join(GENERATED, "icons")
SHEET = os.path.join(ROOT, "docs", "icon-sheet.png")

SIZES = (16, 24, 32, 48, 64, 128, 256)
SIMPLE_UP_TO = 32  # sizes up to this one get the simple drawing
WEB_SIZES = (192, 512)  # the web app manifest's icons (not installed on the desktop)
MASKABLE = 512
# A maskable icon may be cut to any shape that holds the circle of 40 % of its
# size round its middle; the drawing fills the square inside that circle.
MASKABLE_DRAWING = 0.56

# Colours of the game's own pictures.
OUTLINE = "#5a1838"      # the dog's outline (kao.svg)
INK = "#1e0a14"          # eyes and nose (kao.svg)
EAR = "#f6d2dc"          # the ear's fill (kao.svg)
BEAD = "#35d6c8"         # the turquoise bead (kao.svg)
BEAD_RIM = "#0b6f6c"
FIELD = "#%02x%02x%02x" % WINDOW          # the card back's field: the table's colour
BACK_BORDER = "#%02x%02x%02x" % FACEBOX   # the card back's light pink border
CARD_EDGE = "#3a1026"


def kao_defs():
    """The <defs> of the face drawing, as SVG text, ids unchanged."""
    ET.register_namespace("", SVG_NS)
    ET.register_namespace("xlink", XLINK_NS)
    tree = ET.parse(KAO)
    defs = tree.getroot().find("{%s}defs" % SVG_NS)
    return "".join(ET.tostring(child, encoding="unicode") for child in defs)


def spade_path():
    tree = ET.parse(SUITS)
    for p in tree.getroot().iter("{%s}path" % SVG_NS):
        if p.get("id") == "spade":
            return p.get("d")
    raise SystemExit("icon/build.py: no spade in %s" % SUITS)


def card(x, y, angle, body):
    """A 53 x 72 card (the game's card size) with rounded corners, turned by
    `angle` degrees about the middle of its bottom edge at (x, y)."""
    return ('<g transform="translate(%g,%g) rotate(%g) translate(-26.5,-72)">'
            '<rect x="0" y="0" width="53" height="72" rx="5" fill="#ffffff" stroke="%s" stroke-width="1.6"/>'
            '%s</g>' % (x, y, angle, CARD_EDGE, body))


def card_back():
    return ('<rect x="4" y="4" width="45" height="64" rx="3" fill="%s"/>'
            '<rect x="7.5" y="7.5" width="38" height="57" rx="2" fill="%s"/>'
            '<rect x="10" y="10" width="5" height="5" fill="%s"/><rect x="38" y="10" width="5" height="5" fill="%s"/>'
            '<rect x="10" y="57" width="5" height="5" fill="%s"/><rect x="38" y="57" width="5" height="5" fill="%s"/>'
            % ((BACK_BORDER, FIELD) + (BACK_BORDER,) * 4))


def ace_of_spades(spade):
    # One large pip and a small spade in each corner; no rank letter (no text).
    big = '<path d="%s" transform="translate(11.5,20) scale(0.3)" fill="#000000"/>' % spade
    small = ('<path d="%s" transform="translate(4,4) scale(0.09)" fill="#000000"/>'
             '<path d="%s" transform="translate(49,68) rotate(180) scale(0.09)" fill="#000000"/>' % (spade, spade))
    return big + small


def full_svg(size=256):
    """The face over a fan of three cards, in a 256-unit square."""
    spade = spade_path()
    fan = (card(0, 0, -30, card_back()) +
           card(4, 1, -8, card_back()) +
           card(10, 2, 14, ace_of_spades(spade)))
    # The game's 53 x 72 cards, enlarged, fanned from a point near the lower
    # right corner, all of them inside the square.
    cards = '<g transform="translate(178,238) scale(1.45)">%s</g>' % fan
    # The head's frame is 145 x 141; it sits at the upper left, large enough to
    # cover the top of the fan.
    face = ('<g transform="translate(-4,-22) scale(1.36)">'
            '<use xlink:href="#head"/><use xlink:href="#eyes-happy"/><use xlink:href="#mouth-grin"/></g>')
    return ('<svg xmlns="%s" xmlns:xlink="%s" width="%d" height="%d" viewBox="0 0 256 256">\n'
            '<!-- Tamoril\'s launcher icon: the dog\'s face from the game\'s own face drawing over a fan\n'
            '     of cards, the ace of spades in front. Generated by tools/assets/icon/build.py. -->\n'
            '<defs>%s</defs>\n%s\n%s\n</svg>\n' % (SVG_NS, XLINK_NS, size, size, kao_defs(), cards, face))


def simple_svg(size):
    """The face alone, for small sizes: the head's and ears' outlines from the
    face drawing, drawn with strokes of about one pixel at `size`, and eyes,
    nose and beads enlarged so each keeps a few pixels."""
    unit = 141.0 / size            # drawing units per pixel (the viewBox is 141 wide)
    line = max(1.15 * unit, 2.6)   # an outline about one pixel wide
    head = "M72.5,29 C101,29 123,46 123,76 C123,106 101,127 72.5,127 C44,127 22,106 22,76 C22,46 44,29 72.5,29 Z"
    ear = ("M44,36 C30,34 14,42 9,60 C5,76 8,96 16,106 C22,113 31,111 34,101 "
           "C37,88 36,72 40,58 C42,50 46,42 44,36 Z")
    eye_rx, eye_ry = max(7.4, 1.1 * unit), max(9.6, 1.5 * unit)
    bead = max(6.2, 1.6 * unit)
    nose_s = 1.0 + 0.25 * (unit / 4.4) if size <= 24 else 1.0
    body = (
        # ears behind the head, mirrored like the face drawing's
        '<g fill="%s" stroke="%s" stroke-width="%.2f" stroke-linejoin="round">'
        '<path d="%s"/><path d="%s" transform="translate(145,0) scale(-1,1)"/></g>'
        '<path d="%s" fill="#ffffff" stroke="%s" stroke-width="%.2f"/>'
        # eyes, nose
        '<ellipse cx="52" cy="68" rx="%.2f" ry="%.2f" fill="%s"/>'
        '<ellipse cx="93" cy="68" rx="%.2f" ry="%.2f" fill="%s"/>'
        '<path d="M61.5,86 C64,80 81,80 83.5,86 C85,91 78,97 72.5,97 C67,97 60,91 61.5,86 Z" fill="%s" '
        'transform="translate(72.5,88) scale(%.3f) translate(-72.5,-88)"/>'
        # the turquoise beads at the ear tips
        '<circle cx="23" cy="120" r="%.2f" fill="%s" stroke="%s" stroke-width="%.2f"/>'
        '<circle cx="122" cy="120" r="%.2f" fill="%s" stroke="%s" stroke-width="%.2f"/>'
        % (EAR, OUTLINE, line, ear, ear, head, OUTLINE, line,
           eye_rx, eye_ry, INK, eye_rx, eye_ry, INK, INK, nose_s,
           bead, BEAD, BEAD_RIM, line * 0.8, bead, BEAD, BEAD_RIM, line * 0.8))
    return ('<svg xmlns="%s" width="%d" height="%d" viewBox="2 8 141 141">'
            '<!-- the small launcher icon (%d px) -->%s</svg>\n' % (SVG_NS, size, size, size, body))


def render(svg, size):
    return Image.fromarray(render_svg(svg, size, size))


def png_bytes(img):
    out = io.BytesIO()
    img.save(out, "PNG", optimize=False)
    return out.getvalue()


def write_if_changed(path, data):
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def check_icon(img, size):
    """Transparent corners and a drawing that reaches the middle: a quick guard
    against a source change that would leave an empty or boxed icon."""
    a = np.asarray(img)[:, :, 3]
    for y, x in ((0, 0), (0, size - 1), (size - 1, 0), (size - 1, size - 1)):
        if a[y, x] != 0:
            raise SystemExit("icon/build.py: the %d px icon has an opaque corner" % size)
    if a[size // 2, size // 2] != 255:
        raise SystemExit("icon/build.py: the %d px icon is not drawn at its middle" % size)


def maskable(scalable, size):
    """The full drawing in the middle of an opaque square of the table's colour."""
    inner = int(round(size * MASKABLE_DRAWING))
    drawing = render(scalable, inner)
    ground = Image.new("RGBA", (size, size), WINDOW + (255,))
    ground.alpha_composite(drawing, ((size - inner) // 2, (size - inner) // 2))
    a = np.asarray(ground)[:, :, 3]
    if a.min() != 255:
        raise SystemExit("icon/build.py: the maskable icon is not opaque everywhere")
    return ground.convert("RGB")


def contact_sheet(images):
    """For a light and a dark panel each: every size at 1:1 side by side, and
    below them the sizes up to 48 px magnified four times in whole-pixel blocks,
    so that their pixels can be judged."""
    panels = ((240, 240, 240, 255), (36, 36, 40, 255))
    pad, k = 16, 4
    small = [(n, img) for n, img in images if n <= 48]
    row1_w = sum(n for n, _ in images) + pad * (len(images) + 1)
    row2_w = sum(n * k for n, _ in small) + pad * (len(small) + 1)
    width = max(row1_w, row2_w)
    panel_h = pad + max(n for n, _ in images) + pad + max(n for n, _ in small) * k + pad
    sheet = Image.new("RGBA", (width, len(panels) * panel_h), (0, 0, 0, 255))
    for row, colour in enumerate(panels):
        top = row * panel_h
        sheet.paste(Image.new("RGBA", (width, panel_h), colour), (0, top))
        x, base = pad, top + pad + max(n for n, _ in images)
        for n, img in images:
            sheet.alpha_composite(img, (x, base - n))
            x += n + pad
        x, y = pad, base + pad
        for n, img in small:
            sheet.alpha_composite(img.resize((n * k, n * k), Image.NEAREST), (x, y))
            x += n * k + pad
    return sheet.convert("RGB")


def main():
    os.makedirs(OUT, exist_ok=True)
    scalable = full_svg()
    if re.search(r"<text\b", scalable):
        raise SystemExit("icon/build.py: the scalable icon must not carry text")
    write_if_changed(os.path.join(OUT, "tamoril.svg"), scalable.encode("utf-8"))
    images = []
    for size in SIZES:
        img = render(simple_svg(size) if size <= SIMPLE_UP_TO else scalable, size)
        check_icon(img, size)
        write_if_changed(os.path.join(OUT, "tamoril-%d.png" % size), png_bytes(img))
        images.append((size, img))
    write_if_changed(SHEET, png_bytes(contact_sheet(images)))
    for size in WEB_SIZES:
        img = render(scalable, size)
        check_icon(img, size)
        write_if_changed(os.path.join(OUT, "tamoril-%d.png" % size), png_bytes(img))
    write_if_changed(os.path.join(OUT, "tamoril-maskable-%d.png" % MASKABLE), png_bytes(maskable(scalable, MASKABLE)))


if __name__ == "__main__":
    main()
