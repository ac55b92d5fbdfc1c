#!/usr/bin/env python3
"""Makes README.txt, the players' guide in the Windows zips, from README.md:

    python3 tools/release/readme_txt.py OUT [--crlf]

The parts for players come from README.md, the one source: the opening
paragraphs (what the game is), "How to play" with its house rules, the words
on the table in both editions and what a new player cannot guess, "Keys",
and "Options" up to the marker comment after the options table. The Windows-only
parts (starting, where the program writes) are packaging/windows/README.txt.in,
whose @...@ names this fills in; the licence lines come from LICENSE and the
version from CMakeLists.txt. Markdown becomes plain text: headings underlined,
lists and paragraphs wrapped at 78 columns, tables aligned (a table too wide
for that becomes one entry a row), code marks and links dropped.
"""
import os
import re
import sys
import textwrap
import unicodedata

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WIDTH = 78


def width(s):
    """Columns S takes in a fixed-width font (East Asian wide letters take two)."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)


def wrap(text, indent="", hang=None):
    """TEXT wrapped at WIDTH columns counting wide letters as two."""
    hang = indent if hang is None else hang
    lines, cur, prefix = [], "", indent
    for word in text.split():
        candidate = (cur + " " + word) if cur else word
        if cur and width(prefix + candidate) > WIDTH:
            lines.append(prefix + cur)
            prefix, cur = hang, word
        else:
            cur = candidate
    if cur:
        lines.append(prefix + cur)
    return lines


def inline(s):
    """Markdown's inline marks dropped: code, bold, links, escapes."""
    s = re.sub(r"!\[[^]]*\]\([^)]*\)", "", s)
    s = re.sub(r"\[([^]]*)\]\([^)]*\)", r"\1", s)
    s = s.replace("**", "").replace("`", "")
    return s.strip()


def table(rows):
    """A Markdown table (header first) as aligned columns, or when that is
    wider than WIDTH, as one entry a row: the cells but the last on one line,
    the last wrapped below it."""
    cells = [[inline(c) for c in r] for r in rows]
    n = len(cells[0])
    widths = [max(width(r[i]) for r in cells) for i in range(n)]
    out = []
    if 2 + sum(widths) + 2 * (n - 1) <= WIDTH:
        for k, r in enumerate(cells):
            line = "  " + "  ".join(c + " " * (widths[i] - width(c)) for i, c in enumerate(r))
            out.append(line.rstrip())
            if k == 0:
                out.append("  " + "  ".join("-" * w for w in widths))
        return out
    for k, r in enumerate(cells):
        head = " | ".join(c for c in r[:-1] if c)
        out += wrap(head, "  ")
        if r[-1]:
            out += wrap(r[-1], "      ")
        if k == 0:
            out.append("  " + "-" * (WIDTH - 2))
    return out


def markdown_to_text(md):
    out = []
    lines = md.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip() or line.startswith("<!--") or line.startswith("!["):
            i += 1
            continue
        if line.startswith("#"):
            title = inline(line.lstrip("#"))
            level = len(line) - len(line.lstrip("#"))
            out += ["", "", title, ("=" if level <= 2 else "-") * width(title), ""]
            i += 1
            continue
        if line.startswith("```"):
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                out.append("  " + lines[i])
                i += 1
            i += 1
            out.append("")
            continue
        if line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                if not re.match(r"^\|[-| :]+\|$", lines[i]):
                    rows.append([c.strip() for c in lines[i].strip()[1:-1].split("|")])
                i += 1
            out += table(rows) + [""]
            continue
        if line.startswith("- "):
            item = line[2:]
            i += 1
            while i < len(lines) and lines[i].startswith("  ") and lines[i].strip():
                item += " " + lines[i].strip()
                i += 1
            out += wrap(inline(item), "- ", "  ")
            if i < len(lines) and not lines[i].startswith("- "):
                out.append("")
            continue
        para = []
        while i < len(lines) and lines[i].strip() and not lines[i].startswith(("#", "|", "- ", "```", "<!--")):
            para.append(lines[i].strip())
            i += 1
        out += wrap(inline(" ".join(para))) + [""]
    return out


def section(md, heading, end=None):
    """README.md from HEADING to the next heading of its level (or to END)."""
    start = md.index("\n" + heading + "\n") + 1
    level = heading.split(" ")[0]
    stop = md.find(end, start) if end else -1
    if stop < 0:
        m = re.compile(r"^%s " % level, re.M).search(md, start + len(heading))
        stop = m.start() if m else len(md)
    return md[start:stop]


def render(md, template, version, licence_lines):
    # What the game is: the first paragraph (the pictures after it are README.md's).
    intro = md[md.index("\n", md.index("# Tamoril")) + 1:].strip("\n").split("\n\n")[0]
    parts = {
        "@PROJECT_VERSION@": version,
        "@ABOUT@": "\n".join(markdown_to_text(intro)).strip("\n"),
        "@HOW_TO_PLAY@": "\n".join(markdown_to_text(section(md, "## How to play"))).strip("\n"),
        "@KEYS@": "\n".join(markdown_to_text(section(md, "## Keys"))).strip("\n"),
        "@OPTIONS@": "\n".join(markdown_to_text(section(
            md, "## Options", "<!-- The Windows README.txt"))).strip("\n"),
        "@LICENCE@": "\n".join(licence_lines),
    }
    text = template
    for key, value in parts.items():
        text = text.replace(key, value)
    leftover = re.findall(r"@[A-Z_]+@", text)
    if leftover:
        raise SystemExit("readme_txt: the template names unknown parts: " + " ".join(leftover))
    # Each heading's underline as long as the heading.
    lines = text.split("\n")
    for k in range(1, len(lines)):
        if re.fullmatch(r"=+|-+", lines[k]) and lines[k - 1].strip():
            lines[k] = lines[k][0] * width(lines[k - 1])
    return re.sub(r"\n{3,}", "\n\n\n", "\n".join(lines)).rstrip("\n") + "\n"


def main():
    args = sys.argv[1:]
    crlf = "--crlf" in args
    args = [a for a in args if a != "--crlf"]
    if len(args) != 1:
        print("usage: readme_txt.py OUT [--crlf]", file=sys.stderr)
        return 2
    def read(*p):
        with open(os.path.join(ROOT, *p), encoding="utf-8") as f:
            return f.read()
    version = re.search(r"^project\(Tamoril VERSION ([0-9.]+)", read("CMakeLists.txt"), re.M).group(1)
    text = render(read("README.md"), read("packaging", "windows", "README.txt.in"), version,
                  read("LICENSE").splitlines()[:2])
    if crlf:
        # Notepad before Windows 10 wants CR LF line ends, and a byte order
        # mark to be sure the text is UTF-8.
        text = "\ufeff" + text.replace("\n", "\r\n")
    out = args[0]
    with open(out + ".tmp", "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(out + ".tmp", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
