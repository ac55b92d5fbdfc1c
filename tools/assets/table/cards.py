"""The card faces (card_g: 52 frames of 53 x 72 in the standard 16 colours),
drawn from the character maps of card_pixels.txt and court_pixels.txt and the
suit shapes of suits.svg, and the card back (ura) from ura.svg.

The faces come in two decks from the same drawing: the classic one (spades and
clubs black, hearts and diamonds red) and the four-colour one in
four-colour/card_g.bmp, where diamonds are blue and clubs green. Only what is
drawn in the suit's colour changes: the corner index, the suit signs, the pips,
the court figures' suit marks and frames; the robes keep their colours.
"""
import os
import xml.etree.ElementTree as ET

import numpy as np

from assetlib import FACEBOX, OUT, STANDARD16, SVG_NS, WINDOW, nearest_indices, render_svg
from strips import (BLUE, GREEN, GREY, K, MAROON, NAVY, OLIVE, RED, SILVER, TABLE_SRC, WHITE, YELLOW,
                    hstack, save_indexed)

SUITS = ["spade", "heart", "diamond", "club"]


RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]


SUIT_INK = [K, RED, RED, K]


# the four-colour deck: spades black, hearts red, diamonds blue, clubs green
SUIT_INK_FOUR = [K, RED, BLUE, GREEN]


# the least contrast a new suit colour of the four-colour deck keeps on the
# white face (the ratio of relative luminances, as for text on a page; blue
# has 8.6, green 5.1, the classic red 4.0)
MIN_CONTRAST = 4.5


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
    tree = ET.parse(os.path.join(TABLE_SRC, "suits.svg"))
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


def draw_faces(suit_ink):
    """The 52 faces (index arrays) with each suit drawn in suit_ink[suit]."""
    maps = read_maps(os.path.join(TABLE_SRC, "card_pixels.txt"))
    courts = read_maps(os.path.join(TABLE_SRC, "court_pixels.txt"))
    paths = suit_paths()
    frames = []
    for s, suit in enumerate(SUITS):
        ink = suit_ink[s]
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
    return frames


def relative_luminance(rgb):
    def channel(v):
        v = v / 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_on_white(index):
    return 1.05 / (relative_luminance(STANDARD16[index]) + 0.05)


def check_four_colour(classic, four):
    """Every four-colour face is its classic face with the suit's colour
    changed, and nothing else: a pixel differs only where the classic face has
    the suit's classic colour, and there it has the suit's four-colour one."""
    if len(set(SUIT_INK_FOUR)) != len(SUIT_INK_FOUR):
        raise ValueError("two suits of the four-colour deck share a colour")
    for s, ink in enumerate(SUIT_INK_FOUR):
        if ink != SUIT_INK[s] and contrast_on_white(ink) < MIN_CONTRAST:
            raise ValueError("the colour of suit %s has a contrast of %.2f on white, below %.1f"
                             % (SUITS[s], contrast_on_white(ink), MIN_CONTRAST))
    for code, (a, b) in enumerate(zip(classic, four)):
        s = code // 13
        changed = a != b
        if np.any(changed & ((a != SUIT_INK[s]) | (b != SUIT_INK_FOUR[s]))):
            raise ValueError("four-colour card %d differs from the classic one outside the suit colour" % code)
        if SUIT_INK[s] != SUIT_INK_FOUR[s] and not np.any(changed):
            raise ValueError("four-colour card %d keeps the classic colour" % code)


def build_cards():
    classic = draw_faces(SUIT_INK)
    four = draw_faces(SUIT_INK_FOUR)
    check_four_colour(classic, four)
    save_indexed("card_g.bmp", STANDARD16, hstack(classic), 4, 16)
    os.makedirs(os.path.join(OUT, "four-colour"), exist_ok=True)
    save_indexed("four-colour/card_g.bmp", STANDARD16, hstack(four), 4, 16)


URA_PALETTE = [(255, 255, 255), FACEBOX, WINDOW, (0, 0, 0)]


def build_ura():
    svg = open(os.path.join(TABLE_SRC, "ura.svg"), encoding="utf-8").read()
    rgba = render_svg(svg)
    idx = nearest_indices(rgba[:, :, :3], URA_PALETTE)
    save_indexed("ura.bmp", URA_PALETTE, idx, 4, 4)
