#!/usr/bin/env python3
"""Golden replays: the game's behaviour pinned byte for byte.

Each case in this folder is a script for tamoril-replay (NAME.script), the
options it runs with (NAME.args: decks and time of day, one word a line), the
trace it must write (NAME.trace.gz) and the SHA-256 of every shot it must take
(NAME.shots). This runs every case (or those named) and compares. On a
difference it prints the first differing record: its line, ms, event, and the
game state fields that differ, by name.

    check.py --replay PROGRAM [--work DIR] [CASE...]
    check.py --replay PROGRAM --update        (after a change made on purpose)

PROGRAM may be a command of several words (for example "wine tamoril-replay.exe");
it is run inside the case's work folder with relative file names.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
STATE_HEADER = os.path.join(HERE, "..", "..", "game", "GameState.h")


def state_names():
    """The names of the 100 integers, from the game's own header: deck[0] ... player_wins."""
    text = open(STATE_HEADER, encoding="utf-8").read()
    body = text[text.index("struct GameState"):]
    names = []
    for name, count in re.findall(r"std::int32_t\s+(\w+)\s*(?:\[(\d+)\])?\s*;", body):
        if count:
            names += [f"{name}[{i}]" for i in range(int(count))]
        else:
            names.append(name)
        if len(names) >= 100:
            break
    return names


def cases():
    return sorted(f[: -len(".script")] for f in os.listdir(HERE) if f.endswith(".script"))


def run_case(replay, name, work, extra):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(os.path.join(HERE, name + ".script"), os.path.join(folder, "script.txt"))
    args = open(os.path.join(HERE, name + ".args"), encoding="utf-8").read().split()
    command = replay + ["--script", "script.txt", "--trace", "trace.jsonl"] + args + extra
    done = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise SystemExit(f"{name}: tamoril-replay exited with {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    trace = open(os.path.join(folder, "trace.jsonl"), "rb").read()
    shots = {}
    for line in trace.decode().splitlines():
        event = json.loads(line)
        if event["ev"] == "shot":
            with open(os.path.join(folder, event["file"]), "rb") as f:
                shots[event["file"]] = hashlib.sha256(f.read()).hexdigest()
    return folder, trace, shots


def first_difference(expected, actual, names):
    """A few lines on the first record that differs, or None."""
    want, got = expected.decode().splitlines(), actual.decode().splitlines()
    for i in range(max(len(want), len(got))):
        w = want[i] if i < len(want) else None
        g = got[i] if i < len(got) else None
        if w == g:
            continue
        if w is None:
            return [f"record {i + 1}: an extra record: {g[:200]}"]
        if g is None:
            return [f"record {i + 1}: missing: {w[:200]}"]
        we, ge = json.loads(w), json.loads(g)
        out = [f"record {i + 1}: expected ms {we.get('ms')} {we.get('ev')}, got ms {ge.get('ms')} {ge.get('ev')}"]
        ws, gs = we.pop("state", None), ge.pop("state", None)
        if ws is not None and gs is not None:
            for k, (a, b) in enumerate(zip(ws, gs)):
                if a != b:
                    out.append(f"  {names[k] if k < len(names) else k}: expected {a}, got {b}")
        if we != ge:
            out.append(f"  expected {json.dumps(we)}")
            out.append(f"  got      {json.dumps(ge)}")
        return out
    return None


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--replay", required=True, help="the tamoril-replay program (a command of one or more words)")
    p.add_argument("--work", default="golden-work", help="where the cases run (default: ./golden-work)")
    p.add_argument("--update", action="store_true", help="write the traces and shot sums anew from this run")
    p.add_argument("--replay-arg", action="append", default=[], help="one more argument for every replay")
    p.add_argument("--trace-only", action="store_true", help="compare the traces, not the shots")
    p.add_argument("case", nargs="*", help="cases to run (default: all)")
    o = p.parse_args()
    replay = shlex.split(o.replay)
    if len(replay) == 1:
        replay[0] = os.path.abspath(replay[0])
    names = state_names()
    work = os.path.abspath(o.work)
    failed = 0
    for name in o.case or cases():
        folder, trace, shots = run_case(replay, name, work, o.replay_arg)
        shot_file = os.path.join(HERE, name + ".shots")
        if o.update:
            with open(os.path.join(HERE, name + ".trace.gz"), "wb") as f:
                f.write(gzip.compress(trace, 9, mtime=0))
            with open(shot_file, "w", encoding="utf-8") as f:
                f.writelines(f"{digest}  {file}\n" for file, digest in shots.items())
            print(f"{name}: written ({len(trace.splitlines())} records, {len(shots)} shots)")
            continue
        problems = []
        expected = gzip.decompress(open(os.path.join(HERE, name + ".trace.gz"), "rb").read())
        if trace != expected:
            problems += first_difference(expected, trace, names) or ["the traces differ in their bytes"]
        if not o.trace_only:
            want = {}
            for line in open(shot_file, encoding="utf-8"):
                digest, file = line.rstrip("\n").split("  ", 1)
                want[file] = digest
            for file in sorted(set(want) | set(shots)):
                if want.get(file) != shots.get(file):
                    problems.append(f"shot {file}: expected {want.get(file, 'none')}, got {shots.get(file, 'none')}"
                                    f" (this run's picture: {os.path.join(folder, file)})")
        if problems:
            failed += 1
            print(f"FAIL {name}:")
            for line in problems:
                print("  " + line)
        else:
            print(f"ok   {name}")
    if failed:
        print(f"{failed} golden case(s) differ. If the game's behaviour changed on purpose, regenerate with --update"
              " and say why in the commit.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
