#!/usr/bin/python3
"""Start-up to the first picture with a settings file beside the game and
without one, in pairs (one right after the other, so that a busy machine moves
both), under the present probe of bench/drive.py. Printed, never pass/fail
(goal: the file costs at most 2 ms). Run inside an X server (xvfb-run):

    bench/settings_startup.py --game build/app/tamoril --probe tamoril-present-probe.so [--pairs N]
"""
import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive  # noqa: E402  (start_up: the probe's measure)

SETTINGS = ("# Tamoril's settings\nfullscreen = off\nwidth = 632\nheight = 453\n"
            "scaling = sharp\nsound = on\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--probe", required=True)
    ap.add_argument("--pairs", type=int, default=7)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as d:
        without = os.path.join(d, "without")
        beside = os.path.join(d, "with")
        os.makedirs(without)
        os.makedirs(os.path.join(beside, "tamoril"))
        with open(os.path.join(beside, "tamoril", "settings"), "w") as f:
            f.write(SETTINGS)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        pairs = []
        for i in range(a.pairs):
            no, _, _ = drive.start_up(a.game, a.probe, dict(env, XDG_CONFIG_HOME=without), settle=0.2)
            yes, _, _ = drive.start_up(a.game, a.probe, dict(env, XDG_CONFIG_HOME=beside), settle=0.2)
            pairs.append((no, yes))
            print(f"  pair {i + 1}: without {no:.1f} ms, with {yes:.1f} ms", file=sys.stderr)
    print("start-up to the first picture: without a settings file %.1f ms, with one %.1f ms, "
          "median difference %+.1f ms (%d pairs)" % (
              statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs),
              statistics.median(p[1] - p[0] for p in pairs), len(pairs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
