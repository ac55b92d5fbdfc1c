"""Draws docs/contact-sheet.png: every frame of every image strip in
assets/generated, enlarged 2x and labelled, each strip of the English edition
(assets/generated/en) right below its Japanese one, the four-colour deck's
faces (assets/generated/four-colour) below the classic ones, the end pictures at 1x with
the two editions side by side, and the program icon, for reviewing the art at
a glance.

Run from anywhere with Debian's python: /usr/bin/python3 tools/assets/contact_sheet.py
Strips or pictures that are not there yet are left out.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets", "lib"))
from assetlib import CLIENT_H, form_strips  # noqa: E402
from bmpio import read_bmp  # noqa: E402

GEN = os.path.join(ROOT, "assets", "generated")
OUT = os.path.join(ROOT, "docs", "contact-sheet.png")

# The strips in the sheet's order; their frame counts and widths are the
# stored description's (assets/Form1.txt).
_FORM_STRIPS = form_strips()
STRIPS = [(name,) + _FORM_STRIPS[name] for name in (
    "card_g", "ura", "kao", "button", "coin", "yaku_logo", "mark", "num", "marupeke", "player", "start",
    "logo1a", "logo1b", "logo2a", "logo2b", "clickA", "clickB")]
SHEET_W = 1560
MARGIN = 16
GAP = 3                         # the separator between frames
PAPER = (58, 60, 68)
SEP = (30, 30, 34)
INK = (236, 236, 240)
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def font(size):
    try:
        return ImageFont.truetype(FONT_PATH, size)
    except OSError:
        return ImageFont.load_default()


def load_strip(path):
    w, h, _bpp, _pal, px = read_bmp(path)
    img = Image.new("RGB", (w, h))
    img.putdata(px)
    return img


EDITION_LABELS = {"": "", "en/": ", English edition", "four-colour/": ", four-colour deck"}


def strip_block(name, count, fw, edition=""):
    """An image of one strip's frames, 2x, wrapped to the sheet's width.
    `edition` is the folder of another edition's strips ("en/") or of the
    four-colour deck ("four-colour/")."""
    path = os.path.join(GEN, edition + name + ".bmp")
    if not os.path.exists(path):
        return None
    img = load_strip(path)
    fh = img.height
    scale = 2 if fw * 2 <= SHEET_W - 2 * MARGIN else 1
    cw, ch = fw * scale + GAP, fh * scale + GAP
    per_row = max(1, (SHEET_W - 2 * MARGIN + GAP) // cw)
    if name == "card_g":
        per_row = min(per_row, 13)          # one suit per row
    rows = (count + per_row - 1) // per_row
    label_h = 26
    block = Image.new("RGB", (SHEET_W, label_h + rows * ch + GAP), PAPER)
    d = ImageDraw.Draw(block)
    d.text((MARGIN, 4), "%s%s  (%d x %d, %d frame%s%s)" % (
        name, EDITION_LABELS[edition], fw, fh, count, "s" if count != 1 else "",
        ", 1x" if scale == 1 else ""),
        font=font(15), fill=INK)
    for i in range(count):
        frame = img.crop((i * fw, 0, (i + 1) * fw, fh))
        if scale != 1:
            frame = frame.resize((fw * scale, fh * scale), Image.NEAREST)
        x = MARGIN + (i % per_row) * cw
        y = label_h + (i // per_row) * ch
        d.rectangle((x - GAP, y - GAP, x + fw * scale, y + fh * scale), fill=SEP)
        block.paste(frame, (x, y))
        d.text((x + 2, y + fh * scale - 12), str(i), font=font(9), fill=(250, 250, 120))
    return block


def pictures_block():
    rows = []
    for p in ("Image1.jpg", "Image2.jpg"):
        row = [e + p for e in ("", "en/") if os.path.exists(os.path.join(GEN, e + p))]
        if row:
            rows.append(row)
    icon = os.path.join(GEN, "tamoril.ico")
    icons = [os.path.join(GEN, "icons", "tamoril-%d.png" % s) for s in (32, 48, 64, 128, 256)]
    icons = [p for p in icons if os.path.exists(p)]
    if not rows and not os.path.exists(icon) and not icons:
        return None
    row_h = CLIENT_H + 3 * GAP
    block = Image.new("RGB", (SHEET_W, 26 + max(len(rows), 1) * row_h + 300), PAPER)
    d = ImageDraw.Draw(block)
    d.text((MARGIN, 4), "end pictures (1x), Japanese and English editions: " +
           ", ".join(p for row in rows for p in row), font=font(15), fill=INK)
    for r, row in enumerate(rows):
        x = MARGIN
        y = 26 + r * row_h
        for p in row:
            img = Image.open(os.path.join(GEN, p)).convert("RGB")
            d.rectangle((x - GAP, y - GAP, x + img.width + GAP - 1, y + img.height + GAP - 1),
                        fill=SEP)
            block.paste(img, (x, y))
            x += img.width + 3 * GAP
    y = 26 + max(len(rows), 1) * row_h
    d.text((MARGIN, y), "icon: tamoril.ico 32x32 enlarged 4x, then the launcher PNGs at 1x",
           font=font(15), fill=INK)
    y += 24
    x = MARGIN
    if os.path.exists(icon):
        img = Image.open(icon).convert("RGB").resize((128, 128), Image.NEAREST)
        block.paste(img, (x, y))
        x += 128 + 6 * GAP
    for p in icons:
        img = Image.open(p).convert("RGB")
        block.paste(img, (x, y))
        x += img.width + 6 * GAP
    return block


def main():
    blocks = []
    for s in STRIPS:
        blocks += [strip_block(*s), strip_block(*s, edition="four-colour/"), strip_block(*s, edition="en/")]
    blocks = [b for b in blocks if b is not None]
    pics = pictures_block()
    if pics is not None:
        blocks.append(pics)
    title_h = 40
    height = title_h + sum(b.height for b in blocks) + MARGIN
    sheet = Image.new("RGB", (SHEET_W, height), PAPER)
    ImageDraw.Draw(sheet).text((MARGIN, 10), "Tamoril: contact sheet of the generated art",
                               font=font(20), fill=INK)
    y = title_h
    for b in blocks:
        sheet.paste(b, (0, y))
        y += b.height
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    sheet.save(OUT, "PNG", optimize=True)


if __name__ == "__main__":
    main()
