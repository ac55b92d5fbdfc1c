#!/usr/bin/python3
"""Finishes the browser page in a folder that already holds every file it serves.

    python3 tools/web/page.py fill VERSION DIST LAYOUT  (index.html, manifest.webmanifest)
    python3 tools/web/page.py worker VERSION DIST       (sw.js; last, after every other file)

- DIST/index.html and DIST/manifest.webmanifest: write in the game's window
  size and the table's colour from LAYOUT, the build's table_layout.json
  (tools/layout/layout.py), so that the page types none of the table's facts.
- DIST/index.html: writes in the version and the words on the table of both
  editions, taken from README.md's glossary ("Words on the table"): the
  Japanese edition's rows as they are; for the English edition the same rows
  with each Japanese word replaced by the English edition's own (from the
  lettering sources of the English pictures, assets/src/table/lettering*.json
  and assets/src/portraits/lines.en.json). A Japanese word of the glossary
  that the English edition does not replace stops the build, so the two
  cannot drift apart unnoticed.
- DIST/index.html's list of keys (KEYS) must name the keys of README.md's
  list ("## Keys"), no more and no fewer, and its list of the window's keys
  (WINDOW_KEYS) those of README.md's "### The window's own keys": the build
  stops when they differ.
- DIST/sw.js: the service worker (web/sw.js) with the cache name
  tamoril-VERSION-<digest of the whole set> and every file of DIST but sw.js
  itself, each with its SHA-256.

Files are read and written as UTF-8; a second run on fresh copies gives the
same bytes.
"""
import hashlib
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "layout"))
sys.path.insert(0, os.path.join(ROOT, "tools", "release"))
import layout  # noqa: E402  (the table's facts, from the build's table_layout.json)
from lettering_text import frame_text  # noqa: E402  (the words of a lettering frame)
JAPANESE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]")


def fail(message):
    sys.exit("page.py: " + message)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def glossary_rows(readme):
    """The rows of the table under '### Words on the table': [table, says, meaning]."""
    section = re.search(r"^### Words on the table\n(.*?)(?=^##)", readme, re.S | re.M)
    if not section:
        fail("README.md has no section '### Words on the table'")
    rows = []
    for line in section.group(1).splitlines():
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 4:  # the English edition's column: the page takes those words from the lettering
            cells = [cells[0], cells[1], cells[3]]
        if len(cells) != 3:
            fail("README.md's glossary row has %d cells, not 3: %s" % (len(cells), line))
        if cells[0] in ("on the table", "Japanese edition") or set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    if not rows:
        fail("README.md's glossary has no rows")
    return rows


def english_words():
    """Each Japanese word drawn in the pictures, mapped to the English edition's."""
    words = {}
    ja = json.loads(read("assets/src/table/lettering.json"))
    en = json.loads(read("assets/src/table/lettering.en.json"))
    for strip, spec in en.items():
        if strip.startswith("_"):
            continue
        jframes, eframes = ja[strip]["frames"], spec["frames"]
        if len(jframes) != len(eframes):
            fail("the %s strip has %d Japanese and %d English frames" % (strip, len(jframes), len(eframes)))
        for j, e in zip(jframes, eframes):
            words[frame_text(j)] = frame_text(e)
    # The end pictures: the texts of each class, and the captions read in order as one line.
    lines = json.loads(read("assets/src/portraits/lines.en.json"))
    for drawing, classes in lines.items():
        if drawing.startswith("_"):
            continue
        tree = ET.parse(os.path.join(ROOT, "assets", "src", "portraits", drawing))
        first = {}
        for node in tree.iter():
            cls = node.get("class")
            if cls in classes and cls not in first and (node.text or "").strip():
                first[cls] = node.text.strip()
        captions = sorted(c for c in first if c.startswith("caption"))
        for cls in first:
            words[first[cls]] = classes[cls]["text"]
        words["".join(first[c] for c in captions)] = " ".join(classes[c]["text"] for c in captions)
    return words


def english(text, words, strict):
    """`text` with its Japanese words in English; in `strict` mode a Japanese word
    left over is an error, otherwise notes in brackets that keep one are dropped."""
    for ja in sorted(words, key=len, reverse=True):
        text = text.replace(ja, words[ja])
    if JAPANESE.search(text):
        if strict:
            fail("the English edition has no word for '%s' (README.md's glossary)" % text)
        text = re.sub(r"\s*\([^)]*\)", lambda m: "" if JAPANESE.search(m.group(0)) else m.group(0), text)
        if JAPANESE.search(text):
            fail("a meaning in README.md's glossary keeps Japanese in English: '%s'" % text)
    return text


def glossary():
    rows = glossary_rows(read("README.md"))
    words = english_words()
    ja = [{"table": t, "says": s, "meaning": m} for t, s, m in rows]
    en = [{"table": english(t, words, True), "meaning": english(m, words, False)} for t, s, m in rows]
    return {"ja": ja, "en": en}


ARROWS = {"\u2190": "Left", "\u2192": "Right", "\u2191": "Up", "\u2193": "Down"}


WINDOW_KEYS = "### The window's own keys"


def readme_keys(readme, heading="## Keys"):
    """The keys named in the first column of the first table under `heading`."""
    section = re.search(r"^%s[^\n]*\n(.*?)(?=^##)" % re.escape(heading), readme, re.S | re.M)
    if not section:
        fail("README.md has no section '%s'" % heading)
    keys = set()
    table = re.search(r"^\|.*?(?=^[^|]|\Z)", section.group(1), re.S | re.M)
    for line in (table.group(0) if table else "").splitlines():
        if not line.startswith("|"):
            continue
        cell = line.strip().strip("|").split("|")[0].strip()
        if cell == "key" or set(cell) <= set("-: "):
            continue
        cell = re.sub(r"\(also ([^)]*)\)", r"/ \1", cell)
        for name in re.split(r"\s*/\s*|,?\s+or\s+", cell):
            span = re.fullmatch(r"(\d) to (\d)", name.strip())
            if span:
                keys.update(str(d) for d in range(int(span.group(1)), int(span.group(2)) + 1))
            else:
                keys.add(name.strip())
    if not keys:
        fail("README.md's list of keys is empty")
    return keys


def page_keys(page, name="KEYS"):
    """The keys of the page's list (var KEYS = [...]), arrows by their names."""
    block = re.search(r"var %s = \[(.*?)\n  \];" % name, page, re.S)
    if not block:
        fail("index.html has no list of keys (var %s = [...])" % name)
    keys = set()
    for names in re.findall(r"keys: \[([^\]]*)\]", block.group(1)):
        keys.update(ARROWS.get(n, n) for n in re.findall(r"'([^']*)'", names))
    return keys


def fill(path, values):
    """Replaces every key of `values` in the file `path`; each must be there."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for key, value in values:
        if key not in text:
            fail("%s has no %s" % (path, key))
        text = text.replace(key, value)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def fill_page(dist, version, layout_path):
    with open(os.path.join(dist, "index.html"), encoding="utf-8") as f:
        page = f.read()
    readme, listed = readme_keys(read("README.md")), page_keys(page)
    if readme != listed:
        fail("the page's keys differ from README.md's: only in README.md %s, only on the page %s"
             % (sorted(readme - listed), sorted(listed - readme)))
    readme, listed = readme_keys(read("README.md"), WINDOW_KEYS), page_keys(page, "WINDOW_KEYS")
    if readme != listed:
        fail("the page's window keys differ from README.md's: only in README.md %s, only on the page %s"
             % (sorted(readme - listed), sorted(listed - readme)))
    try:
        lay = layout.load(layout_path)
    except layout.LayoutError as e:
        fail(str(e))
    table = [("@TAMORIL_TABLE_COLOUR@", "#" + lay.colours["window"].lower())]
    size = [("@TAMORIL_CLIENT_WIDTH@", str(lay.width)), ("@TAMORIL_CLIENT_HEIGHT@", str(lay.height))]
    # Inside a <script> element: no "</" may close it early.
    data = json.dumps(glossary(), ensure_ascii=False, separators=(",", ":")).replace("</", "<\\/")
    fill(os.path.join(dist, "index.html"),
         size + table + [("@TAMORIL_GLOSSARY@", data), ("@TAMORIL_VERSION@", version)])
    fill(os.path.join(dist, "manifest.webmanifest"), table)


def write_worker(dist, version):
    files = []
    for base, dirs, names in os.walk(dist):
        dirs.sort()
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(base, name), dist).replace(os.sep, "/")
            if rel == "sw.js":
                continue
            with open(os.path.join(base, name), "rb") as f:
                files.append({"name": rel, "sha256": hashlib.sha256(f.read()).hexdigest()})
    files.sort(key=lambda f: f["name"])
    whole = hashlib.sha256("".join(f["name"] + " " + f["sha256"] + "\n" for f in files).encode()).hexdigest()
    worker = read("web/sw.js")
    cache = "tamoril-%s-%s" % (version, whole[:12])
    listing = "[\n" + "".join("  %s,\n" % json.dumps(f) for f in files) + "]"
    for key, value in (("'@TAMORIL_CACHE@'", json.dumps(cache)), ("@TAMORIL_FILES@", listing)):
        if key not in worker:
            fail("web/sw.js has no %s" % key)
        worker = worker.replace(key, value)
    with open(os.path.join(dist, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    return cache


def main():
    step = sys.argv[1] if len(sys.argv) > 1 else ""
    if (step, len(sys.argv)) not in (("fill", 5), ("worker", 4)):
        sys.exit("usage: page.py fill VERSION DIST LAYOUT | worker VERSION DIST")
    version, dist = sys.argv[2:4]
    if not re.fullmatch(r"[0-9A-Za-z.+-]+", version):
        fail("'%s' is not a version" % version)
    if step == "fill":
        fill_page(dist, version, sys.argv[4])
    else:
        print(write_worker(dist, version))


if __name__ == "__main__":
    main()
