#!/usr/bin/python3
"""The table's facts for programs outside C++, read from table_layout.json,
which the build writes from game/TableLayout.h (target table_layout, in the
build tree's top folder): the client area, the colours, where the strips
stand and the boxes that take presses.

As a module:  layout.load(path=None) -> Layout  (path: else $TAMORIL_LAYOUT)
As a program: layout.py --shell [PATH]  prints shell assignments to eval:
  CLIENT_W CLIENT_H                   the client area
  WINDOW TITLE FRAME WHITE            colours as RRGGBB
  BUTTON_SIZE BUTTON1_X BUTTON2_X BUTTON3_X BUTTON_Y
  PRESS_<NAME>_X PRESS_<NAME>_Y       the point a driver presses, for every box
                                      (TITLE, CARD0..CARD4, EXCHANGE, BET,
                                      SHOWDOWN, FOLD, NEXT_ROUND, END_PICTURE)
Exits 2 with one line when the file is missing or not the build's.
"""
import json
import os
import sys


class LayoutError(Exception):
    pass


def rgb(hex6):
    return tuple(int(hex6[i:i + 2], 16) for i in (0, 2, 4))


class Layout:
    def __init__(self, data):
        try:
            self.width = data["client"]["width"]
            self.height = data["client"]["height"]
            self.colours = dict(data["colours"])  # name -> RRGGBB
            self.window_colour = rgb(self.colours["window"])
            self.places = data["places"]
            self.boxes = {name: tuple(p["box"]) for name, p in data["presses"].items()}
            self.presses = {name: tuple(p["at"]) for name, p in data["presses"].items()}
            self.button_size = self.places["button_size"][0]
            self.buttons = [tuple(b) for b in self.places["buttons"]]
        except (KeyError, TypeError, IndexError) as e:
            raise LayoutError(f"not the build's table_layout.json: {e!r} missing")

    def press(self, name):
        """The client point a driver presses for the box `name`."""
        return self.presses[name]


def load(path=None):
    path = path or os.environ.get("TAMORIL_LAYOUT")
    if not path:
        raise LayoutError("no table_layout.json: give its path or set TAMORIL_LAYOUT "
                          "(the build writes it: target table_layout)")
    try:
        with open(path, encoding="utf-8") as f:
            return Layout(json.load(f))
    except (OSError, ValueError) as e:
        raise LayoutError(f"{path}: {e}")


def shell(lay):
    c = lay.colours
    lines = [
        f"CLIENT_W={lay.width} CLIENT_H={lay.height}",
        f"WINDOW={c['window']} TITLE={c['title']} FRAME={c['face_box_frame']} WHITE={c['white']}",
        f"BUTTON_SIZE={lay.button_size} BUTTON_Y={lay.buttons[0][1]}",
    ]
    lines += [f"BUTTON{k + 1}_X={b[0]}" for k, b in enumerate(lay.buttons)]
    lines += [f"PRESS_{name.upper()}_X={x} PRESS_{name.upper()}_Y={y}" for name, (x, y) in lay.presses.items()]
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) not in (2, 3) or argv[1] != "--shell":
        print("usage: layout.py --shell [TABLE_LAYOUT.json]", file=sys.stderr)
        return 2
    try:
        sys.stdout.write(shell(load(argv[2] if len(argv) == 3 else None)))
    except LayoutError as e:
        print(f"layout.py: {e}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
