"""The strips that carry words: the hand names (yaku_logo), the high-card line
(mark, num), the name plates (player), the buttons, and the result marks
(marupeke) drawn in the same white with its shadow. The words and their style
come from lettering.json, and for the English edition from lettering.en.json.
"""
import copy
import json
import os
import xml.etree.ElementTree as ET

import numpy as np

from assetlib import OUT, SVG_NS, WINDOW, form_strips, render_svg, svg_text
from bmpio import write_bmp
from strips import TABLE_SRC, check_bg_corners, coverage, hstack, quantize256, save_indexed, svg_doc

def lettering(language="ja"):
    """The lettering of the strips that carry words. For "en", each strip's
    entries in lettering.en.json replace the same keys of lettering.json, and
    only the strips it names are returned."""
    spec = json.load(open(os.path.join(TABLE_SRC, "lettering.json"), encoding="utf-8"))
    if language == "ja":
        return spec
    over = json.load(open(os.path.join(TABLE_SRC, "lettering.%s.json" % language), encoding="utf-8"))
    return {name: dict(spec[name], **keys) for name, keys in over.items() if not name.startswith("_")}


def text_content(frame, dx):
    """The SVG content of one frame's text: a plain text, or a list of runs,
    each {"text": ..., "x": where it starts (optional)}; shifted by dx."""
    if isinstance(frame, str):
        return svg_text(frame)
    out = []
    for run in frame:
        if "x" in run:
            out.append('<tspan x="%s">%s</tspan>' % (run["x"] + dx, svg_text(run["text"])))
        else:
            out.append(svg_text(run["text"]))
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


def text_layers(text, spec, fw, fh):
    """(lettering coverage, shadow coverage) of one frame."""
    a = coverage(text_svg(fw, fh, text, spec))
    if a[:, -3:].max() > 0.0:
        raise ValueError("%r does not fit %d px" % (text, fw))
    sh = spec["shadow"]
    shadow = {k: v for k, v in spec.items()}
    shadow["baseline"] = spec["baseline"] + sh["dy"]
    shadow["stroke"] = spec.get("stroke", 0) + sh.get("grow", 0)
    return a, coverage(text_svg(fw, fh, text, shadow, dx=sh["dx"]))


def composite(a, shadow, shadow_colour, fg=(255, 255, 255), bg=WINDOW):
    """RGB floats of white lettering with its shadow over the window colour."""
    out = np.empty(a.shape + (3,))
    out[:] = bg
    out = out + (np.array(shadow_colour, dtype=float) - out) * shadow[:, :, None]
    return out + (np.array(fg, dtype=float) - out) * a[:, :, None]


def build_text_strip(name, spec, fw, fh, ncolors, bpp=8):
    """A strip of white lettering with its shadow on the window colour: 24 bits,
    or `ncolors` palette entries without dithering."""
    layers = [text_layers(t, spec, fw, fh) for t in spec["frames"]]
    alphas = hstack([a for a, _ in layers])
    shadows = hstack([s for _, s in layers])
    rgb = np.rint(composite(alphas, shadows, spec["shadow"]["colour"])).astype(np.uint8)
    rgb[(alphas == 0) & (shadows == 0)] = WINDOW
    h, w, _ = rgb.shape
    if bpp == 24:
        write_bmp(os.path.join(OUT, name + ".bmp"), w, h,
                  [tuple(int(v) for v in p) for p in rgb.reshape(-1, 3)], 24)
        return
    pal, idx = quantize256(rgb, ncolors=ncolors)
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
    ball = ET.parse(os.path.join(TABLE_SRC, "button.svg")).getroot()
    frames = [render_svg(button_svg(ball, item, spec.get("font")))[:, :, :3] for item in spec["frames"]]
    rgb = hstack(frames)
    pal, idx = quantize256(rgb)
    check_bg_corners(idx, 60)
    save_indexed(name + ".bmp", pal, idx, 8, 256)


# The strips that carry lettering: frame width (the stored description's),
# height, palette size (0: 24 bits).
_FRAME_WIDTH = {name: width for name, (_frames, width) in form_strips().items()}
LETTERED = [(name, _FRAME_WIDTH[name], fh, ncolors)
            for name, fh, ncolors in (("yaku_logo", 28, 0), ("mark", 29, 18), ("num", 30, 18), ("player", 29, 22))]


def build_lettering(spec, prefix):
    """The lettered strips and the buttons that `spec` names, written under
    prefix (a folder of assets/generated, or nothing)."""
    for name, fw, fh, ncolors in LETTERED:
        if name in spec:
            build_text_strip(prefix + name, spec[name], fw, fh, ncolors, bpp=24 if ncolors == 0 else 8)
    if "button" in spec:
        build_buttons(spec["button"], prefix + "button")
