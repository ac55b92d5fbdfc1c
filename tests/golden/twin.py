#!/usr/bin/env python3
"""A case played by keys gives the trace of its twin played by mouse presses.

    twin.py --replay PROGRAM --work DIR CASE...

For each CASE, NAME.script (keys) and NAME.mouse (clicks at the centres of the
targets the keys press) run with NAME.args; the key script's trace without its
"key" records must equal the mouse script's trace, state for state.
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def trace(replay, script, args, folder):
    os.makedirs(folder, exist_ok=True)
    done = subprocess.run(replay + ["--script", script, "--trace", "trace.jsonl"] + args, cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f"{script}: tamoril-replay exited with {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    with open(os.path.join(folder, "trace.jsonl"), encoding="utf-8") as f:
        return [line for line in f]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--replay", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("cases", nargs="+")
    a = p.parse_args()
    replay = shlex.split(a.replay)
    failed = False
    for name in a.cases:
        args = open(os.path.join(HERE, name + ".args"), encoding="utf-8").read().split()
        shutil.rmtree(os.path.join(a.work, name), ignore_errors=True)
        keys = trace(replay, os.path.join(HERE, name + ".script"), args, os.path.join(a.work, name, "keys"))
        mouse = trace(replay, os.path.join(HERE, name + ".mouse"), args, os.path.join(a.work, name, "mouse"))
        pressed = [line for line in keys if json.loads(line)["ev"] != "key"]
        if len(keys) == len(pressed):
            print(f"FAIL {name}: the key script holds no key")
            failed = True
        elif pressed != mouse:
            for i, (k, m) in enumerate(zip(pressed + [""] * len(mouse), mouse + [""] * len(pressed))):
                if k != m:
                    print(f"FAIL {name}: record {i + 1} differs\n  keys:  {k.strip()[:200]}\n  mouse: {m.strip()[:200]}")
                    break
            failed = True
        else:
            print(f"ok   {name}: {len(keys) - len(pressed)} keys, {len(mouse)} records as by mouse")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
