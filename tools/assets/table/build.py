#!/usr/bin/python3
"""Builds the table's pictures and the program icon from assets/src/table.

Outputs (assets/generated): card_g, ura, button, coin, yaku_logo, mark, num,
marupeke and player as BMP strips, the window icon tamoril.ico; in four-colour/ the
four-colour deck's card_g; in en/ the English edition of the strips
that carry words (button, yaku_logo, mark, player), from lettering.en.json.

One module a subject: cards.py (faces and back), lettering.py (the strips
with words, the buttons, the result marks), coin.py, icon.py; strips.py holds
what they share, and tools/assets/lib what every generator shares.

Run with Debian's python from anywhere:
    /usr/bin/python3 tools/assets/table/build.py
Needs rsvg-convert (librsvg2-bin), the fonts the lettering names and
python3-pil/numpy (tools/assets/install_deps.sh). A second run writes
byte-identical files.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from assetlib import OUT, check_fonts  # noqa: E402
from cards import build_cards, build_ura  # noqa: E402
from coin import build_coin  # noqa: E402
from icon import build_icon  # noqa: E402
from lettering import build_lettering, build_marupeke, lettering  # noqa: E402


def main():
    check_fonts("table/build.py")
    os.makedirs(OUT, exist_ok=True)
    build_cards()
    build_ura()
    build_lettering(lettering(), "")
    build_marupeke()
    build_coin()
    build_icon()
    os.makedirs(os.path.join(OUT, "en"), exist_ok=True)
    build_lettering(lettering("en"), "en/")


if __name__ == "__main__":
    main()
