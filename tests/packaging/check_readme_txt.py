#!/usr/bin/env python3
"""README.txt, the players' guide of the Windows zips, as
tools/release/readme_txt.py makes it from README.md: its glossary names every
word the table's pictures carry, each Japanese word in one entry with its
English edition's word (both read from the lettering sources the pictures
are drawn from), and it has what a new player needs: the house rules, the
dog's name, what cannot be guessed, the options, the licence lines and the
pointer to the notices.

usage: check_readme_txt.py SOURCE_DIR WORK_DIR
"""
import json
import os
import subprocess
import sys

src, work = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(src, "tools", "release"))
from lettering_text import frame_text  # noqa: E402  (the words of a lettering frame)

os.makedirs(work, exist_ok=True)
out = os.path.join(work, "README.txt")
subprocess.run([sys.executable, os.path.join(src, "tools", "release", "readme_txt.py"), out, "--crlf"], check=True)
with open(out, "rb") as f:
    raw = f.read()
failures = []
if not raw.startswith(b"\xef\xbb\xbf") or b"\n" in raw.replace(b"\r\n", b""):
    failures.append("README.txt is not UTF-8 with a byte order mark and CR LF line ends")
text = raw.decode("utf-8-sig").replace("\r\n", "\n")


def load(*p):
    with open(os.path.join(src, *p), encoding="utf-8") as f:
        return json.load(f)


ja, en = load("assets", "src", "table", "lettering.json"), load("assets", "src", "table", "lettering.en.json")
pairs = []  # (Japanese, English words that must stand in the same entry)
for strip in ja:
    if strip.startswith("_") or strip not in en:
        continue  # a strip without Japanese (the card ranks) is the same in both
    for j, e in zip(ja[strip]["frames"], en[strip]["frames"]):
        pairs.append((frame_text(j), frame_text(e).split(" ")))
lines = load("assets", "src", "portraits", "lines.en.json")
pairs.append(("あなたの負けでっす", [lines["image1.svg"]["caption"]["text"]]))
pairs.append(("あなたの勝ちですぅ", [lines["image2.svg"]["caption1"]["text"] + " " + lines["image2.svg"]["caption2"]["text"]]))

# The glossary: from its heading to the next list; an entry is its head (lines
# indented by two) and its meaning (indented by six).
start = text.index("\nWords on the table\n")
glossary = text[start:text.index("\n- ", start)]
# A head that wrapped continues on the next two-space line: join heads until a meaning.
heads, cur = [], ""
for line in glossary.split("\n"):
    if line.startswith("      "):
        if cur:
            heads.append(cur)
        cur = ""
    elif line.startswith("  ") and not line.startswith("  ---"):
        cur = (cur + " " + line.strip()).strip()
for j, e in pairs:
    if not any(j in h and all(w in h for w in e) for h in heads):
        failures.append("the glossary has no entry with %s and %s" % (j, " ".join(e)))

for needed, what in [("House rules", "the house rules"), ("Pochi", "the dog's name"),
                     ("What a new player cannot guess", "what a new player cannot guess"),
                     ("--scale N", "the options"), ("--lang ja", "the language option"),
                     ("THIRD-PARTY-NOTICES.txt", "the pointer to the notices")]:
    if needed not in text:
        failures.append("README.txt lacks %s (%s)" % (what, needed))
with open(os.path.join(src, "LICENSE"), encoding="utf-8") as f:
    for line in f.read().splitlines()[:2]:
        if line not in text:
            failures.append("README.txt lacks the licence line: " + line)

for f in failures:
    print("FAIL: " + f)
if failures:
    sys.exit(1)
print("README.txt: %d glossary entries name the %d words of both editions; house rules, options, licence and notices there"
      % (len(heads) - 1, len(pairs)))  # (the first head is the table's header)
