#!/usr/bin/env python3
"""Writes a small game window from the game's description (assets/Form1.txt):
the same window and components, in the same order and with the same
settings, but every picture and clip replaced by the tests' tiny files and a
small client area, so that a store made from it stays small. The fuzzers'
store seed is made from it.

    small_form.py FORM1.TXT TEST_DATA_DIR OUT.txt

The output names the tiny files by absolute path (a description's paths are
relative to its own folder, and OUT.txt lives in the build tree). Exits 2,
with one line, when FORM1.TXT has a data property of a kind it does not know.
"""
import os
import re
import sys

# A data property's value, by its function: the tiny file standing in for it.
TINY = {
    "bitmap": "mini.bmp",
    "picture": "tiny.jpg",
}
TINY_FILE_BY_PROPERTY = {
    "Icon.Data": "mini.ico",
    "Wave.Data": "mini.wav",
}
SMALL_CLIENT = {"ClientWidth": "64", "ClientHeight": "48"}

DATA = re.compile(r'^(\s*)([\w.]+) = (file|bitmap|picture)\((?:(\w+), )?"[^"]*"\)\s*$')
SETTING = re.compile(r"^(\s*)(\w+) = (.*?)\s*(#.*)?$")


def convert(lines, data_dir):
    out = [
        "# A small game window for the store target's seed, written by",
        "# tools/mkstore/small_form.py from assets/Form1.txt: every picture and clip",
        "# replaced by the tests' tiny ones and a small client area, so that the",
        "# fuzzer's inputs stay small and each run is quick.",
    ]
    for line in lines:
        line = line.rstrip("\n")
        if line.lstrip().startswith("#"):
            continue
        m = DATA.match(line)
        if m:
            indent, prop, func, cls = m.groups()
            tiny = TINY_FILE_BY_PROPERTY.get(prop) if func == "file" else TINY.get(func)
            if tiny is None:
                raise ValueError(f"no tiny file for {prop} = {func}(...)")
            path = os.path.join(data_dir, tiny)
            args = f'{cls}, "{path}"' if cls else f'"{path}"'
            out.append(f"{indent}{prop} = {func}({args})")
            continue
        m = SETTING.match(line)
        if m:
            indent, prop, value, _comment = m.groups()
            value = SMALL_CLIENT.get(prop, value)
            out.append(f"{indent}{prop} = {value}")
            continue
        if line.strip() == "" and (not out or out[-1] == ""):
            continue
        out.append(line.rstrip())
    return "\n".join(out).rstrip("\n") + "\n"


def main(argv):
    if len(argv) != 4:
        print("usage: small_form.py FORM1.TXT TEST_DATA_DIR OUT.txt", file=sys.stderr)
        return 2
    form, data_dir, out_path = argv[1:]
    try:
        with open(form, encoding="utf-8") as f:
            text = convert(f.readlines(), os.path.abspath(data_dir))
    except (OSError, ValueError) as e:
        print(f"small_form.py: {form}: {e}", file=sys.stderr)
        return 2
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
