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


def threads_ns(pid):
    """CPU nanoseconds of each thread (the first field of schedstat), by name."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue  # the thread ended
        key = "main" if tid == str(pid) else name
        out[key] = out.get(key, 0) + ns
    return out


class NsSample:
    """CPU share between two readings of schedstat: nanoseconds, all threads,
    and the main thread alone (threads that end in between are lost)."""

    def __init__(self, pid):
        self.pid = pid
        self.t0, self.c0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC), threads_ns(pid)

    def shares(self):
        c1 = threads_ns(self.pid)
        wall = time.clock_gettime_ns(time.CLOCK_MONOTONIC) - self.t0
        d = {k: c1[k] - self.c0.get(k, 0) for k in c1}
        return sum(d.values()) / wall, d.get("main", 0) / wall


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
            win.wait_until("keep", timeout=15, what="the deal to end", proc=p, poll=0.1)
            win.press("exchange")
            # The betting (kPhaseBetting): bet, showdown, fold.
            win.wait_until("button:1=3", timeout=10, what="the betting buttons", proc=p, poll=0.1)
            if rounds <= args.showdowns:
                win.press("showdown")
                win.wait_until("button:0=5", timeout=15, what="the result screen", proc=p, poll=0.1)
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


# ---------------------------------------------------------------- at the floor

def game_at_rest(exe, args, env):
    """The game's CPU share (all threads, main thread) on the title and in the
    first round once it waits for the player, from schedstat."""
    p = subprocess.Popen([exe, "--lang", "ja"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        win = gw.find_window(timeout=20, proc=p)
        time.sleep(2.0)  # as the rhythm script: the logos are in
        win = gw.find_window(proc=p)
        s = NsSample(p.pid)
        time.sleep(args.floor_secs)
        title = s.shares()
        win.press("title")
        win.wait_until("keep", timeout=15, what="the deal to end", proc=p, poll=0.1)
        time.sleep(1.0)  # the deal's last clip is over
        s = NsSample(p.pid)
        time.sleep(args.floor_secs)
        waiting = s.shares()
        if not win.shot().holds("keep"):
            raise RuntimeError("the round stopped waiting for the player")
        return title, waiting
    finally:
        stop(p)
        end = now() + 5
        while xdo("search", "--onlyvisible", "--name", "^Tamoril$").split() and now() < end:
            time.sleep(0.05)


def floor_at_rest(exe, script, section, args, env):
    """The rhythm floor's CPU share keeping the game's rhythm of `section`."""
    p = subprocess.Popen([exe, script, section], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        end = now() + 20
        while not xdo("search", "--onlyvisible", "--name", "^Floor$").split():
            if p.poll() is not None or now() > end:
                raise RuntimeError(f"{exe} showed no window")
            time.sleep(0.05)
        time.sleep(1.0)
        s = NsSample(p.pid)
        time.sleep(args.floor_secs)
        return s.shares()
    finally:
        stop(p)


# ---------------------------------------------------------------- start-up

def start_up(exe, probe, env, settle=1.5, args=()):
    """Milliseconds from process start to the first present showing a picture,
    VmHWM after `settle` seconds, and the milestones on the way (ms); `args`
    are the program's arguments."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "present")
        tr = os.path.join(d, "trace")
        e = dict(env, LD_PRELOAD=probe, TAMORIL_PROBE_OUT=out, TAMORIL_PROBE_TRACE=tr)
        # Let the X server and the kernel finish with the program before: a
        # start right on the heels of another one's exit takes 30 to 40 ms
        # longer in SDL_Init, whichever program it is.
        time.sleep(0.5)
        t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        p = subprocess.Popen([exe, *args], env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
    ap.add_argument("--rhythm-floor", required=True)
    ap.add_argument("--rhythm-script", required=True)
    ap.add_argument("--floor-runs", type=int, default=3)
    ap.add_argument("--floor-secs", type=float, default=10)
    ap.add_argument("--audio-latency", required=True)
    ap.add_argument("--floor-only", action="store_true",
                    help="only the figures at the floor and the audio latency (about 2 minutes a run)")
    args = ap.parse_args()
    if args.floor_only:
        args.startups = args.runs = 0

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

    # The title and a round waiting for the player, beside the rhythm floor
    # keeping the same rhythm, pair by pair.
    rest = {k: [] for k in ("title", "waiting", "floor_title", "floor_waiting")}
    for i in range(args.floor_runs):
        t, w = game_at_rest(args.game, args, env)
        ft = floor_at_rest(args.rhythm_floor, args.rhythm_script, "title", args, env)
        fw = floor_at_rest(args.rhythm_floor, args.rhythm_script, "waiting", args, env)
        for k, v in (("title", t), ("waiting", w), ("floor_title", ft), ("floor_waiting", fw)):
            rest[k].append(v)
        log(f"at rest {i + 1}: title {t[0]:.4f} (main thread {t[1]:.4f}) floor {ft[0]:.4f}; "
            f"waiting {w[0]:.4f} (main thread {w[1]:.4f}) floor {fw[0]:.4f}")

    # From playing a clip to its first samples leaving, the device kept open
    # or resting between clips (SDL's dummy driver, as the figures above).
    out = subprocess.run([args.audio_latency, "--plays", "30"], env=env, capture_output=True, text=True, check=True)
    lat = {k: float(v) for k, v in (line.split() for line in out.stdout.splitlines())}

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
    if args.floor_only:
        return print_floor_only(args, rest, lat, load0)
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
    floor_rows(row, rest, lat)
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

    print_table(rows, f"Tamoril figures: median of {args.runs} games per build, {args.startups} start-ups per program, "
          f"{max(args.runs, 5)} headless sessions of {int(tick['ticks'])} ticks; "
          f"load average {load0:.1f} before, {load1:.1f} after; SDL_AUDIODRIVER=dummy")
    return 0


def floor_rows(row, rest, lat):
    """The rows at the floor: the title and the waiting round beside the rhythm
    floor (the median of the pairs' ratios), and the audio latency."""
    for key, name in (("title", "CPU share on the title, at the floor"),
                      ("waiting", "CPU share, round waiting, at the floor")):
        ours = med([x[0] for x in rest[key]])
        ref = med([x[0] for x in rest["floor_" + key]])
        # The ratio of each pair, then their median: both ran within a minute.
        ratio = med([a[0] / b[0] for a, b in zip(rest[key], rest["floor_" + key]) if b[0] > 0] or [0])
        row(name, f"{ours:.4f}", "rhythm floor", f"{ref:.4f}", f"{ratio:.2f}x", "<= 1.3x floor", 0 < ratio <= 1.3)
        main_only = med([x[1] for x in rest[key]])
        row("  the main thread alone", f"{main_only:.4f}", "rhythm floor", f"{ref:.4f}",
            f"{main_only / ref:.2f}x" if ref > 0 else "-", "(diagnostic)", None)
    row("play to first samples, median / p90", f"{lat['rest_median']:.1f} / {lat['rest_p90']:.1f} ms",
        "device kept open", f"{lat['open_median']:.1f} / {lat['open_p90']:.1f} ms",
        f"{lat['rest_median'] - lat['open_median']:+.1f} ms", "no later", lat["rest_p90"] <= lat["open_p90"])


def print_table(rows, title):
    heads = ("figure", "tamoril", "reference (same run)", "", "ratio", "target", "result")
    widths = [max(len(str(r[i])) for r in rows + [heads]) for i in range(7)]
    print(title)
    line = "  ".join(h.ljust(w) for h, w in zip(heads, widths))
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))


def print_floor_only(args, rest, lat, load0):
    rows = []

    def row(figure, ours, ref_name, ref, ratio, target, ok):
        rows.append((figure, ours, ref_name, ref, ratio, target, "-" if ok is None else "pass" if ok else "MISS"))

    floor_rows(row, rest, lat)
    print_table(rows, f"Tamoril at the floor: median of {args.floor_runs} pairs of {args.floor_secs:.0f} s, CPU from "
                f"schedstat (ns); load average {load0:.1f} before, {os.getloadavg()[0]:.1f} after; "
                f"SDL_AUDIODRIVER=dummy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
