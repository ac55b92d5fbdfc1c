"""The coin (10 frames of 20 x 20): a gold coin turning about its vertical axis,
the emblems of its two faces from coin_emblems.svg.
"""
import math
import os
import xml.etree.ElementTree as ET

from assetlib import SVG_NS, WINDOW, render_svg
from strips import TABLE_SRC, check_bg_corners, hexc, hstack, quantize256, save_indexed, svg_doc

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
    tree = ET.parse(os.path.join(TABLE_SRC, "coin_emblems.svg"))
    emblems = {p.get("id"): p.get("d") for p in tree.iter("{%s}path" % SVG_NS)}
    rgb = hstack([coin_frame(k, emblems) for k in range(10)])
    pal, idx = quantize256(rgb)
    check_bg_corners(idx, 20)
    save_indexed("coin.bmp", pal, idx, 8, 256)
