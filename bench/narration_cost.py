#!/usr/bin/python3
"""What the narration costs: the CPU share of a waiting round (the deal over,
the exchange open) and start-up to the first picture, with `--narrate` and a
private speech-dispatcher running beside the same game without it, in pairs
(one right after the other, the order alternating, so that a busy machine
moves both). CPU from every thread's /proc/PID/task/TID/schedstat (ns);
start-up from the present probe of bench/drive.py. Printed, never pass/fail
(goals: within 0.002 of a core, within 5 ms). Run inside an X server:

    xvfb-run -a -s "-noreset -screen 0 1024x768x24" bench/narration_cost.py \\
        --game build/app/tamoril [--pairs 3] [--startup-pairs N] [--secs 10]
        [--probe tamoril-present-probe.so] [--layout build/table_layout.json]

The server speaks nothing: its one output module (the generic one) appends
each message to a file, as the end-to-end speech test does, so the figures
are the game's side of the narration (the client library's thread and its
socket), not a voice's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive  # noqa: E402  (start_up, NsSample, stop)
from drive import gw  # noqa: E402

SPEECHD_CONF = """LogLevel 2
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""
RECORD_CONF = """GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {said}"
GenericCmdDependency "printf"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "ja" "MALE1" "ja"
"""


def build_probe(work):
    """The present probe, compiled from bench/present_probe.c into `work`."""
    out = os.path.join(work, "tamoril-present-probe.so")
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "present_probe.c")
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True, capture_output=True,
                         text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out, src, *sdl, "-ldl"], check=True)
    return out


def start_server(work):
    conf = os.path.join(work, "conf")
    os.makedirs(os.path.join(conf, "modules"))
    os.makedirs(os.path.join(work, "log"))
    said = os.path.join(work, "said.txt")
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF)
    with open(os.path.join(conf, "modules", "record.conf"), "w") as f:
        f.write(RECORD_CONF.format(said=said))
    sock = os.path.join(work, "speechd.sock")
    p = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-S", sock, "-c", "unix_socket",
                          "-L", os.path.join(work, "log"), "-P", os.path.join(work, "speechd.pid")],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + 10
    while not os.path.exists(sock):
        if p.poll() is not None or time.monotonic() > end:
            raise RuntimeError("speech-dispatcher did not open its socket")
        time.sleep(0.05)
    return p, sock, said


def said_lines(said):
    try:
        with open(said, encoding="utf-8", errors="replace") as f:
            return sum(1 for _ in f)
    except OSError:
        return 0


def waiting_round(exe, args, env, secs):
    """CPU share (all threads) of a round waiting for the exchange."""
    p = subprocess.Popen([exe, "--lang", "ja", "--windowed", *args], env=fresh(env),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        win = gw.find_window(timeout=20, proc=p)
        time.sleep(2.0)  # the logos are in
        win = gw.find_window(proc=p)
        win.press("title")
        win.wait_until("keep", timeout=15, what="the deal to end", proc=p, poll=0.1)
        time.sleep(1.0)  # the deal's last clip (and its lines) are over
        s = drive.NsSample(p.pid)
        time.sleep(secs)
        share = s.shares()
        if not win.shot().holds("keep"):
            raise RuntimeError("the round stopped waiting for the player")
        return share
    finally:
        drive.stop(p)
        end = gw.now() + 5
        while gw.xdo("search", "--onlyvisible", "--name", "^Tamoril$").split() and gw.now() < end:
            time.sleep(0.05)


def fresh(env):
    """The environment with a settings folder of its own (no choice kept)."""
    return dict(env, XDG_CONFIG_HOME=tempfile.mkdtemp(dir=env["TAMORIL_BENCH_WORK"]))


def first_picture(exe, probe, env, args, marks):
    """Milliseconds to the first picture (drive.start_up); its milestones are
    added to `marks`."""
    ms, _, m = drive.start_up(exe, probe, fresh(env), settle=0.2, args=args)
    for k, v in m.items():
        marks.setdefault(k, []).append(v)
    return ms


def total(share):
    return share[0] if isinstance(share, tuple) else share


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--probe", help="tamoril-present-probe.so (default: built here from present_probe.c)")
    ap.add_argument("--layout", help="table_layout.json (default: beside the game's build folder)")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                     "assets", "generated"))
    ap.add_argument("--pairs", type=int, default=3)
    ap.add_argument("--startup-pairs", type=int, help="pairs of start-ups (default: --pairs)")
    ap.add_argument("--secs", type=float, default=10)
    a = ap.parse_args()
    if not shutil.which("speech-dispatcher"):
        print("narration_cost: speech-dispatcher is not installed", file=sys.stderr)
        return 2
    gw.use_layout(a.layout or os.path.join(os.path.dirname(os.path.abspath(a.game)), "..", "table_layout.json"))
    gw.use_assets(a.assets)
    load0 = os.getloadavg()
    with tempfile.TemporaryDirectory() as work:
        probe = a.probe or build_probe(work)
        server, sock, said = start_server(work)
        try:
            base = dict(os.environ, SDL_AUDIODRIVER="dummy", SPEECHD_ADDRESS="unix_socket:" + sock,
                        TAMORIL_BENCH_WORK=work)
            runs = {"off": [], "on": []}
            opts = {"off": [], "on": ["--narrate"]}
            for i in range(a.pairs):
                order = ("off", "on") if i % 2 == 0 else ("on", "off")
                got = {}
                for k in order:
                    before = said_lines(said)
                    got[k] = total(waiting_round(a.game, opts[k], base, a.secs))
                    spoken = said_lines(said) - before
                    if k == "on" and spoken == 0:
                        raise RuntimeError("the narrated game said nothing to the server")
                    if k == "off" and spoken:
                        raise RuntimeError("the game without narration spoke")
                for k in ("off", "on"):
                    runs[k].append(got[k])
                print(f"  waiting round, pair {i + 1} ({order[0]} first): off {got['off']:.5f}, "
                      f"on {got['on']:.5f}", file=sys.stderr, flush=True)
            starts = {"off": [], "on": []}
            marks = {"off": {}, "on": {}}
            for i in range(a.startup_pairs or a.pairs):
                order = ("off", "on") if i % 2 == 0 else ("on", "off")
                got = {k: first_picture(a.game, probe, base, ["--lang", "ja", "--windowed", *opts[k]],
                                          marks[k])
                       for k in order}
                for k in ("off", "on"):
                    starts[k].append(got[k])
                print(f"  start-up, pair {i + 1} ({order[0]} first): off {got['off']:.1f} ms, "
                      f"on {got['on']:.1f} ms", file=sys.stderr, flush=True)
            for k in ("off", "on"):
                print(f"  start-up milestones, {k} (median ms): " + ", ".join(
                    f"{name} {statistics.median(v):.1f}" for name, v in marks[k].items()), file=sys.stderr)
        finally:
            server.kill()
            server.wait()
    med = statistics.median
    print("narration on (--narrate, a private speech-dispatcher) beside off, in pairs, order alternating; "
          "load average %.1f before, %.1f after; SDL_AUDIODRIVER=dummy" % (load0[0], os.getloadavg()[0]))
    dcpu = [on - off for off, on in zip(runs["off"], runs["on"])]
    print("  waiting round, CPU share (all threads, schedstat, %.0f s): off %.5f, on %.5f, "
          "median difference %+.5f (pairs %s; goal within 0.002)" % (
              a.secs, med(runs["off"]), med(runs["on"]), med(dcpu), ", ".join("%+.5f" % d for d in dcpu)))
    dms = [on - off for off, on in zip(starts["off"], starts["on"])]
    print("  start-up to the first picture: off %.1f ms, on %.1f ms, median difference %+.1f ms "
          "(pairs %s; goal within 5 ms)" % (
              med(starts["off"]), med(starts["on"]), med(dms), ", ".join("%+.1f" % d for d in dms)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
