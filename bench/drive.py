#!/usr/bin/python3
"""Plays the real game under an X server (run it inside xvfb-run) and prints
the figures as one table: CPU share on the title, during rounds and on the end
picture, beside the same build with a spinning wait; work per frame tick on the
headless backend; start-up to the first presented picture beside a bare SDL2
window; peak memory; executable size.

Every figure is the median of several runs, and every run measures the figure
and its reference one right after the other, so that a busy machine moves both.
Called by bench/run.sh, which builds the programs and starts the X server.
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "drive"))
import game_window as gw  # noqa: E402  (the game's window: find, press, shoot, check, wait)
from game_window import now, wait_for, xdo  # noqa: E402

CLK_TCK = os.sysconf("SC_CLK_TCK")


def log(*a):
    print(*a, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- process figures

def cpu_seconds(pid):
    """utime + stime of the whole process (all threads), in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # fields[0] is the state (field 3); utime and stime are fields 14 and 15.
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def vm_hwm_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Sample:
    """CPU seconds over wall seconds between two readings."""

    def __init__(self, pid):
        self.pid = pid
        self.c0, self.t0 = cpu_seconds(pid), now()

    def share(self):
        return (cpu_seconds(self.pid) - self.c0) / (now() - self.t0)


# ---------------------------------------------------------------- one scripted game

def stop(p):
    """Ends a program as a window manager's close would, killing it if it hangs."""
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def play_game(exe, args, env):
    """Title for a while, rounds until the game is over, the end picture for a
    while. Returns the three CPU shares, the peak memory and the round count."""
    err = tempfile.TemporaryFile()
    # The Japanese edition, whose button pictures the checks compare: the system's
    # language would choose English on most test machines.
    p = subprocess.Popen([exe, "--lang", "ja"], env=env, stdout=subprocess.DEVNULL, stderr=err)
    try:
        try:
            win = gw.find_window(timeout=20, proc=p)
        except RuntimeError:
            err.seek(0)
            raise RuntimeError(f"{exe} showed no window (exit status {p.poll()}): "
                               f"{err.read().decode(errors='replace').strip()}")
        time.sleep(1.0)  # the title's logos are in, the prompt blinks
        win = gw.find_window(proc=p)  # the window that stayed
        s = Sample(p.pid)
        time.sleep(args.title_secs)
        title = s.share()

        s = Sample(p.pid)
        win.press("title")
        rounds = 0
        over = False
        while not over:
            rounds += 1
            if rounds > 60:
                raise RuntimeError("the game did not end")
            # The exchange (kPhaseExchange): the "no exchange" button; keep all five cards.
            wait_for(lambda: win.shot().holds("keep"), 15, "the deal to end", p)
            win.press("exchange")
            # The betting (kPhaseBetting): bet, showdown, fold.
            wait_for(lambda: win.shot().holds("button:1=3"), 10, "the betting buttons", p)
            if rounds <= args.showdowns:
                win.press("showdown")
                wait_for(lambda: win.shot().holds("button:0=5"), 15, "the result screen", p)
                time.sleep(0.9)  # the result's last ticks; the next-round button opens
                win.press("next_round")  # next round (ignored once the game is over)
            else:
                win.press("fold")  # fold: the next round deals itself
            def new_round_or_end():
                shot = win.shot()
                return "over" if shot.holds("end_picture") else ("next" if shot.holds("keep") else None)
            r = wait_for(new_round_or_end, 15, "a new round or the end", p)
            over = r == "over"
        rounds_share = s.share()

        time.sleep(1.5)  # the end picture's own wait of about a second is over
        s = Sample(p.pid)
        time.sleep(args.end_secs)
        end = s.share()
        if not win.shot().holds("end_picture"):
            raise RuntimeError("the end picture went away")
        hwm = vm_hwm_kb(p.pid)
        return title, rounds_share, end, hwm, rounds
    finally:
        stop(p)
        # The window must be gone before the next program looks for one.
        end = now() + 5
        while xdo("search", "--onlyvisible", "--name", "^Tamoril$").split() and now() < end:
            time.sleep(0.05)


# ---------------------------------------------------------------- start-up

def start_up(exe, probe, env, settle=1.5):
    """Milliseconds from process start to the first present showing a picture,
    VmHWM after `settle` seconds, and the milestones on the way (ms)."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "present")
        tr = os.path.join(d, "trace")
        e = dict(env, LD_PRELOAD=probe, TAMORIL_PROBE_OUT=out, TAMORIL_PROBE_TRACE=tr)
        # Let the X server and the kernel finish with the program before: a
        # start right on the heels of another one's exit takes 30 to 40 ms
        # longer in SDL_Init, whichever program it is.
        time.sleep(0.5)
        t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        p = subprocess.Popen([exe], env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            end = now() + 20
            while now() < end:
                if os.path.exists(out) and os.path.getsize(out) > 0:
                    break
                time.sleep(0.005)
            else:
                raise RuntimeError(f"{exe} showed no picture")
            time.sleep(0.01)
            with open(out) as f:
                t1 = int(f.read())
            time.sleep(settle)
            hwm = vm_hwm_kb(p.pid)
            marks = {}
            with open(tr) as f:
                for line in f:
                    name, t = line.split()
                    marks.setdefault(name, (int(t) - t0) / 1e6)
        finally:
            stop(p)
    return (t1 - t0) / 1e6, hwm, marks


def stripped_size(exe):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "s")
        subprocess.run(["strip", "-o", out, exe], check=True)
        return os.path.getsize(out)


# ---------------------------------------------------------------- the table

def med(v):
    return statistics.median(v)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--spin", required=True)
    ap.add_argument("--floor", required=True)
    ap.add_argument("--probe", required=True)
    ap.add_argument("--tick", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--startups", type=int, default=7)
    ap.add_argument("--title-secs", type=float, default=10)
    ap.add_argument("--end-secs", type=float, default=10)
    ap.add_argument("--showdowns", type=int, default=2)
    args = ap.parse_args()

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_FRAMEBUFFER_ACCELERATION", None)
    # SDL's OpenGL window framebuffer, which both programs turn down by a hint
    # and the environment turns back on: what the hint saves.
    gl = dict(env, SDL_FRAMEBUFFER_ACCELERATION="1")
    gw.use_assets(args.assets)
    load0 = os.getloadavg()[0]

    # Start-up, the floor and the game alternately; then the same with SDL's
    # OpenGL texture framebuffer.
    su = {k: [] for k in ("game", "floor", "game_gl", "floor_gl")}
    mem0 = {k: [] for k in su}
    marks = {k: {} for k in su}
    for i in range(args.startups):
        for key, exe, e in (("floor", args.floor, env), ("game", args.game, env),
                            ("floor_gl", args.floor, gl), ("game_gl", args.game, gl)):
            ms, hwm, m = start_up(exe, args.probe, e)
            su[key].append(ms)
            mem0[key].append(hwm)
            for name, t in m.items():
                marks[key].setdefault(name, []).append(t)
        log(f"start-up {i + 1}: " + ", ".join(f"{k} {su[k][-1]:.0f} ms" for k in su))
    for key in su:
        log(f"start-up milestones, {key} (median ms after exec): " +
            ", ".join(f"{n} {med(v):.0f}" for n, v in sorted(marks[key].items(), key=lambda kv: med(kv[1]))))

    # Whole games, the blocking wait and the spinning one alternately.
    games = {"game": [], "spin": [], "game_gl": []}
    for i in range(args.runs):
        for key, exe, e in (("game", args.game, env), ("spin", args.spin, env), ("game_gl", args.game, gl)):
            r = play_game(exe, args, e)
            games[key].append(r)
            log(f"game {i + 1} {key}: title {r[0]:.4f}, rounds {r[1]:.4f} ({r[4]} rounds), "
                f"end {r[2]:.4f}, VmHWM {r[3] / 1024:.1f} MB")

    # Work per tick, headless.
    tick = {}
    out = subprocess.run([args.tick, "--runs", str(max(args.runs, 5))], capture_output=True, text=True, check=True)
    log(out.stderr.rstrip())
    for line in out.stdout.splitlines():
        k, v = line.split()
        tick[k] = float(v)

    size_game, size_floor = stripped_size(args.game), stripped_size(args.floor)
    load1 = os.getloadavg()[0]

    rows = []

    def row(figure, ours, ref_name, ref, ratio, target, ok):
        rows.append((figure, ours, ref_name, ref, ratio, target, "pass" if ok else "MISS") if ok is not None
                    else (figure, ours, ref_name, ref, ratio, target, "-"))

    for idx, name, limit in ((0, "CPU share on the title", 0.01), (1, "CPU share during rounds", 0.03),
                             (2, "CPU share on the end picture", 0.01)):
        ours = med([g[idx] for g in games["game"]])
        spin = med([g[idx] for g in games["spin"]])
        row(name, f"{ours:.4f}", "spinning wait", f"{spin:.4f}", f"1/{spin / ours:.0f}" if ours > 0 and spin > 0 else "-",
            f"<= {limit}", ours <= limit)
    sw = [med([g[i] for g in games["game_gl"]]) for i in range(3)]
    row("  the three, SDL_FRAMEBUFFER_ACCELERATION=1", " / ".join(f"{x:.4f}" for x in sw), "", "", "",
        "(diagnostic)", None)
    copy = tick["copy_full_window"]
    row("work per frame tick, median", f"{tick['tick_median']:.4f} ms", "one full-window copy", f"{copy:.4f} ms",
        f"{tick['tick_median'] / copy:.1f}x", "<= 0.2 ms", tick["tick_median"] <= 0.2)
    row("work per frame tick, 99th percentile", f"{tick['tick_p99']:.4f} ms", "one full-window copy",
        f"{copy:.4f} ms", f"{tick['tick_p99'] / copy:.1f}x", "<= 1 ms", tick["tick_p99"] <= 1.0)
    # The margin over the floor is the median of the differences within each
    # pair of start-ups (the floor ran right before the game), which a busy
    # machine disturbs far less than either time alone.
    g, f = med(su["game"]), med(su["floor"])
    d = med([a - b for a, b in zip(su["game"], su["floor"])])
    row("start-up to the first picture", f"{g:.0f} ms", "bare SDL2 window", f"{f:.0f} ms", f"{d:+.0f} ms",
        "<= floor + 15 ms", d <= 15)
    g, f = med(su["game_gl"]), med(su["floor_gl"])
    d = med([a - b for a, b in zip(su["game_gl"], su["floor_gl"])])
    row("  the same, SDL_FRAMEBUFFER_ACCELERATION=1", f"{g:.0f} ms", "bare SDL2 window", f"{f:.0f} ms",
        f"{d:+.0f} ms", "(diagnostic)", None)
    row("  window built from the store (headless)", f"{tick['create_form']:.0f} ms", "", "", "", "(diagnostic)", None)
    hwm = med([x[3] for x in games["game"]]) / 1024
    row("peak memory through a game (VmHWM)", f"{hwm:.1f} MB", "bare SDL2 window", f"{med(mem0['floor']) / 1024:.1f} MB",
        "", "<= 40 MB", hwm <= 40)
    hwm_gl = med([x[3] for x in games["game_gl"]]) / 1024
    row("  the same, SDL_FRAMEBUFFER_ACCELERATION=1", f"{hwm_gl:.1f} MB", "bare SDL2 window",
        f"{med(mem0['floor_gl']) / 1024:.1f} MB", "", "(diagnostic)", None)
    row("executable size, stripped", f"{size_game / 1024:.0f} KB", "bare SDL2 program", f"{size_floor / 1024:.0f} KB",
        "", "printed", None)

    heads = ("figure", "tamoril", "reference (same run)", "", "ratio", "target", "result")
    widths = [max(len(str(r[i])) for r in rows + [heads]) for i in range(7)]
    print(f"Tamoril figures: median of {args.runs} games per build, {args.startups} start-ups per program, "
          f"{max(args.runs, 5)} headless sessions of {int(tick['ticks'])} ticks; "
          f"load average {load0:.1f} before, {load1:.1f} after; SDL_AUDIODRIVER=dummy")
    line = "  ".join(h.ljust(w) for h, w in zip(heads, widths))
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
