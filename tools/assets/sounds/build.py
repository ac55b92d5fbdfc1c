#!/usr/bin/python3
"""Builds the game's 22 sound clips into assets/generated/.

The dog's lines are spoken by espeak-ng's Japanese voice and shaped with sox;
the card and coin sounds and the whimper are synthesised here with numpy.
Every step is deterministic (sox runs with -R, noise comes from fixed seeds,
samples are rounded without dither), so each run writes the same bytes.

Usage: build.py SOURCE_DIR OUTPUT_DIR [CLIP...]
"""
import configparser
import os
import subprocess
import sys
import tempfile
import zlib

import numpy as np

from wavfile import SAMPLE_RATE, write_wav
VOICE_PEAK_DB = -1.0


# ---------------------------------------------------------------- sources

def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                rows.append(line.split())
    return rows


def read_clips(src):
    clips = []
    for name, samples, bits, extra, source in read_table(os.path.join(src, "clips.txt")):
        clips.append(dict(name=name, samples=int(samples), bits=int(bits),
                          extra=int(extra), source=source))
    return clips


def read_voices(src):
    voices = {}
    for name, variant, pitch, rng, speed, bend, text in read_table(os.path.join(src, "voices.txt")):
        voices[name] = dict(variant=variant, pitch=int(pitch), range=int(rng),
                            speed=float(speed), bend=parse_bend(bend), text=text)
    return voices


def parse_bend(glides_text):
    """'-' or comma-separated glides 'FROM-TO:CENTS', FROM and TO being
    fractions of the line's length, in time order."""
    if glides_text == "-":
        return []
    glides = []
    for item in glides_text.split(","):
        span, cents = item.split(":")
        a, b = span.split("-")
        glides.append((float(a), float(b), float(cents)))
    return glides


def read_effects(src):
    cfg = configparser.ConfigParser(inline_comment_prefixes=None)
    cfg.read(os.path.join(src, "effects.ini"), encoding="utf-8")
    return cfg


def rows(value):
    """A multi-line recipe value as a list of float tuples."""
    return [tuple(float(v) for v in line.split()) for line in value.strip().splitlines() if line.strip()]


# ---------------------------------------------------------------- signal helpers

def db(x):
    return 10.0 ** (x / 20.0)


def normalize(x, peak_db):
    m = np.max(np.abs(x))
    return x * (db(peak_db) / m) if m > 0 else x


def biquad(x, coeffs, block=16):
    """Runs x through a biquad. coeffs(t) gives (b0, b1, b2, a1, a2) for the
    time t in seconds; it is evaluated once per block so sweeps are smooth."""
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for start in range(0, len(x), block):
        b0, b1, b2, a1, a2 = coeffs(start / SAMPLE_RATE)
        for i in range(start, min(start + block, len(x))):
            xi = x[i]
            yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, xi, y1, yi
            y[i] = yi
    return y


def rbj(kind, freq, q):
    """Audio EQ cookbook biquad coefficients, normalised by a0."""
    freq = min(freq, SAMPLE_RATE * 0.45)
    w = 2 * np.pi * freq / SAMPLE_RATE
    cw, sw = np.cos(w), np.sin(w)
    alpha = sw / (2 * q)
    if kind == "lowpass":
        b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
    elif kind == "highpass":
        b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
    else:  # band-pass, 0 dB peak gain
        b = (alpha, 0.0, -alpha)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    return (b[0] / a0, b[1] / a0, b[2] / a0, a1 / a0, a2 / a0)


def static(kind, freq, q=0.707):
    c = rbj(kind, freq, q)
    return lambda t: c


def fit_length(x, n, fade=0.012):
    """Cuts or pads x to exactly n samples; a cut end is faded out."""
    if len(x) >= n:
        x = x[:n].copy()
        k = min(n, int(fade * SAMPLE_RATE))
        x[n - k:] *= np.linspace(1.0, 0.0, k) ** 2
        return x
    return np.concatenate([x, np.zeros(n - len(x))])


def trim(x, floor_db=-42.0, lead=0.004, tail=0.012):
    """Removes the silence before and after the sound: everything quieter than
    floor_db below the peak, keeping a few milliseconds of margin."""
    env = np.abs(x)
    w = int(0.005 * SAMPLE_RATE)
    env = np.convolve(env, np.ones(w) / w, mode="same")
    loud = np.nonzero(env > np.max(env) * db(floor_db))[0]
    if len(loud) == 0:
        return x
    a = max(0, loud[0] - int(lead * SAMPLE_RATE))
    b = min(len(x), loud[-1] + int(tail * SAMPLE_RATE))
    return x[a:b]


def stop_short(x, floor_db=-20.0, keep=0.008):
    """A line ending in a small tsu ends in a glottal stop: the voice stops
    dead. espeak-ng instead lets a faint breath trail on after it, which the
    compression would lift into a stray syllable; this cuts it off."""
    w = int(0.005 * SAMPLE_RATE)
    env = np.sqrt(np.convolve(x * x, np.ones(w) / w, mode="same"))
    loud = np.nonzero(env > np.max(env) * db(floor_db))[0]
    return x[:min(len(x), loud[-1] + int(keep * SAMPLE_RATE))]


def fades(x, fade_in=0.003, fade_out=0.015):
    x = x.copy()
    k = min(len(x), int(fade_in * SAMPLE_RATE))
    x[:k] *= np.linspace(0.0, 1.0, k)
    k = min(len(x), int(fade_out * SAMPLE_RATE))
    x[len(x) - k:] *= np.linspace(1.0, 0.0, k) ** 2
    return x


# ---------------------------------------------------------------- voice

def sox(tmp, x_or_file, effects):
    """Runs sox without dither and returns the result as floats at SAMPLE_RATE."""
    out = os.path.join(tmp, "out.f32")
    if isinstance(x_or_file, str):
        inp = [x_or_file]
    else:
        inp_path = os.path.join(tmp, "in.f32")
        x_or_file.astype("<f4").tofile(inp_path)
        inp = ["-t", "f32", "-r", str(SAMPLE_RATE), "-c", "1", inp_path]
    subprocess.run(["sox", "-R", "-V1"] + inp +
                   ["-t", "f32", "-r", str(SAMPLE_RATE), "-c", "1", out] + effects, check=True)
    return np.fromfile(out, dtype="<f4").astype(np.float64)


def speak(tmp, v, wpm):
    """The line spoken by espeak-ng, raised, brightened and bent, silence trimmed."""
    wav = os.path.join(tmp, "espeak.wav")
    ssml = '<speak><prosody range="%d%%">%s</prosody></speak>' % (v["range"], v["text"])
    subprocess.run(["espeak-ng", "-m", "-z", "-v", "ja+" + v["variant"], "-p", str(v["pitch"]),
                    "-s", str(wpm), "-w", wav, ssml], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    x = sox(tmp, wav, ["highpass", "140", "speed", "%.4f" % v["speed"], "rate", "-v", str(SAMPLE_RATE),
                       "equalizer", "2600", "1.0q", "2.5", "treble", "-2", "7000",
                       "lowpass", "9000", "gain", "-n", "-6"])
    if v["text"].rstrip("！？").endswith("っ"):
        x = stop_short(x)
    x = trim(x)
    if v["bend"]:
        x = bend(tmp, x, v["bend"])
    return wobble(x, zlib.crc32(v["text"].encode("utf-8")))


def wobble(x, seed, rate=5.5, depth=0.009, wander=0.006):
    """The synthesiser holds its pitch dead steady, which sounds mechanical on
    long vowels. Reading the line at a gently varying speed adds a light
    vibrato (about 15 cents) and a slow wander, like a living voice."""
    rng = np.random.RandomState(seed)
    n = len(x)
    t = np.arange(n) / SAMPLE_RATE
    drift = np.convolve(rng.standard_normal(n + 4000), np.hanning(4001), mode="valid")[:n]
    drift /= np.max(np.abs(drift))
    speed = 1 + depth * np.sin(2 * np.pi * rate * t + rng.uniform(0, 2 * np.pi)) + wander * drift
    pos = np.cumsum(speed) - speed[0]
    pos = pos[pos <= n - 1]
    return np.interp(pos, np.arange(n), x)


def bend(tmp, x, glides, pad=0.05):
    """Glides the pitch of the line (formants move with it, which suits a
    cartoon voice). The line is padded with silence so that the effect's
    start-up does not touch it, and trimmed again afterwards."""
    length = len(x) / SAMPLE_RATE
    k = int(pad * SAMPLE_RATE)
    x = np.concatenate([np.zeros(k), x, np.zeros(k)])
    args, at = ["bend", "-f", "50", "-o", "16"], pad
    for a, b, cents in glides:
        start = pad + a * length
        args.append("%.4f,%d,%.4f" % (start - at, cents, (b - a) * length))
        at = pad + b * length
    return trim(sox(tmp, x * 0.5, args))


def voice(tmp, v, n):
    # Pick the speaking rate whose natural length comes closest to the clip's
    # length, so that the final time stretch is small.
    lo, hi = 80, 260  # above about 270 wpm espeak-ng changes its method
    best = None
    for _ in range(7):
        wpm = (lo + hi) // 2
        x = speak(tmp, v, wpm)
        if best is None or abs(len(x) - n) < abs(len(best[1]) - n):
            best = (wpm, x)
        if len(x) > n:
            lo = wpm + 1
        else:
            hi = wpm - 1
        if lo > hi:
            break
    x = best[1]
    # Even out the syllables' loudness, then stretch (pitch unchanged) to fit.
    x = sox(tmp, x, ["compand", "0.003,0.09", "6:-70,-80,-50,-50,-30,-18,0,-7", "-3", "-60", "0.002"])
    x = trim(x)
    natural = len(x)
    for _ in range(3):
        if abs(len(x) - n) <= n * 0.004:
            break
        x = trim(sox(tmp, x, ["tempo", "-s", "%.5f" % (len(x) / n)]))
    x = fades(x)
    print("  %s: %d wpm, stretched by %.2f" % (v["text"], best[0], natural / len(x)))
    return normalize(fit_length(x, n), VOICE_PEAK_DB)


# ---------------------------------------------------------------- effects

def swish(rng, length, f0, f1, q):
    m = int(length * SAMPLE_RATE)
    noise = rng.standard_normal(m)
    t = np.arange(m) / m
    # The air rushes in, swells as the card flies and stops as it lands.
    env = np.where(t < 0.8, (t / 0.8) ** 1.8, ((1 - t) / 0.2) ** 1.5)
    sweep = lambda s: rbj("bandpass", f0 * (f1 / f0) ** min(1.0, s / length), q)
    y = biquad(noise, sweep)
    return y * env


def haifu(cfg, n):
    rng = np.random.RandomState(cfg.getint("seed"))
    q = cfg.getfloat("q")
    out = np.zeros(n)
    for start, length, f0, f1, level in rows(cfg["swishes"]):
        s = swish(rng, length, f0, f1, q)
        s = s / np.max(np.abs(s)) * db(level)
        # The slap of the card landing: a short, duller burst at the swish's end.
        k = int(0.006 * SAMPLE_RATE)
        slap = biquad(rng.standard_normal(k), static("lowpass", 2400)) * np.linspace(1, 0, k) ** 2
        slap = slap / np.max(np.abs(slap)) * db(level + cfg.getfloat("slap_level"))
        a = int(start * SAMPLE_RATE)
        end = min(n, a + len(s))
        out[a:end] += s[:end - a]
        b = a + int(len(s) * 0.8)
        out[b:min(n, b + k)] += slap[:min(n, b + k) - b]
    return normalize(fades(out, 0.001, 0.01), cfg.getfloat("peak"))


def damped_partials(rng, parts, n):
    t = np.arange(n) / SAMPLE_RATE
    y = np.zeros(n)
    for freq, decay, level in parts:
        y += db(level) * np.exp(-t / decay) * np.sin(2 * np.pi * freq * t + rng.uniform(0, 2 * np.pi))
    return y


def card_tick(rng, cfg, n):
    """One tick of a card landing: edge click, papery body, short modes."""
    k = int(cfg.getfloat("click_length") * SAMPLE_RATE)
    click = np.zeros(n)
    click[:k] = rng.standard_normal(k) * np.linspace(1, 0, k) ** 2
    click = biquad(click, static("highpass", cfg.getfloat("click_highpass")))
    t = np.arange(n) / SAMPLE_RATE
    body = biquad(rng.standard_normal(n), static("bandpass", cfg.getfloat("body_centre"), cfg.getfloat("body_q")))
    body *= np.exp(-t / cfg.getfloat("body_decay"))
    body *= db(cfg.getfloat("body_level")) / np.max(np.abs(body))
    modes = damped_partials(rng, rows(cfg["modes"]), n)
    return click / np.max(np.abs(click)) + body + modes


def narabi(cfg, n):
    rng = np.random.RandomState(cfg.getint("seed"))
    out = card_tick(rng, cfg, n)
    a = int(cfg.getfloat("settle_at") * SAMPLE_RATE)
    settle = card_tick(rng, cfg, n - a)
    out[a:] += settle * db(cfg.getfloat("settle_level"))
    m = min(n - 40, int(cfg.getfloat("slide_length") * SAMPLE_RATE))
    slide = biquad(rng.standard_normal(m), static("bandpass", 3000, 0.8)) * np.hanning(m)
    out[40:40 + m] += slide * db(cfg.getfloat("slide_level")) / np.max(np.abs(slide)) * np.max(np.abs(out))
    return normalize(fades(out, 0.0, 0.012), cfg.getfloat("peak"))


def bet(cfg, n):
    rng = np.random.RandomState(cfg.getint("seed"))
    out = damped_partials(rng, rows(cfg["partials"]), n)
    tick = np.zeros(n)
    tick[:6] = rng.standard_normal(6) * np.linspace(1, 0.2, 6)
    out += biquad(tick, static("highpass", 4000)) * db(cfg.getfloat("tick_level")) * 4
    out[:3] *= np.linspace(0.3, 1.0, 3)
    k = n // 3
    out[n - k:] *= np.linspace(1.0, 0.0, k) ** 2
    return normalize(out, cfg.getfloat("peak"))


def contour(points, t):
    pts = np.array(points)
    return np.interp(t, pts[:, 0], pts[:, 1])


def whimper(cfg, n):
    rng = np.random.RandomState(cfg.getint("seed"))
    t = np.arange(n) / SAMPLE_RATE
    # Pitch: the contour, with a vibrato that grows in after the onset.
    f0 = contour(rows(cfg["pitch"]), t)
    vib_amount = np.clip((t - 0.08) / 0.15, 0, 1) * (0.6 + 0.4 * t / t[-1])
    f0 = f0 * (1 + cfg.getfloat("vibrato_depth") * vib_amount *
               np.sin(2 * np.pi * cfg.getfloat("vibrato_rate") * t))
    wander = np.convolve(rng.standard_normal(n), np.hanning(801), mode="same")
    f0 = f0 * (1 + cfg.getfloat("jitter") * wander / np.max(np.abs(wander)))
    phase = np.cumsum(2 * np.pi * f0 / SAMPLE_RATE)
    tone = np.zeros(n)
    rolloff = cfg.getfloat("rolloff")
    for k in range(1, cfg.getint("harmonics") + 1):
        amp = db(-rolloff * np.log2(k))
        # Harmonics fade out before they reach half the sample rate.
        amp = amp * np.clip((10000 - k * f0) / 1500, 0, 1)
        tone += amp * np.sin(k * phase + 0.3 * k)
    # A little breath under the tone, and a soft "k" at the very start.
    breath = biquad(rng.standard_normal(n), lambda s: rbj("bandpass", 2 * np.interp(s, t, f0), 2.0))
    tone += breath / np.max(np.abs(breath)) * db(cfg.getfloat("breath_level")) * np.max(np.abs(tone))
    m = int(0.018 * SAMPLE_RATE)
    onset = biquad(rng.standard_normal(m), static("highpass", 1800)) * np.linspace(1, 0, m) ** 2
    tone[:m] += onset / np.max(np.abs(onset)) * db(cfg.getfloat("onset_level")) * np.max(np.abs(tone))
    # The mouth closes to a nasal hum: a low-pass whose corner comes down.
    f_open, f_closed = cfg.getfloat("mouth_open"), cfg.getfloat("mouth_closed")
    c_from = cfg.getfloat("close_from")
    end = n / SAMPLE_RATE

    def mouth(s):
        u = min(1.0, max(0.0, (s - c_from) / (end - c_from)))
        return rbj("lowpass", f_open * (f_closed / f_open) ** u, 1.1)

    tone = biquad(tone, mouth)
    env = db(contour(rows(cfg["loudness"]), t))
    return normalize(fades(tone * env, 0.002, 0.02), cfg.getfloat("peak"))


EFFECTS = dict(haifu=haifu, narabi=narabi, bet=bet, whimper=whimper)


# ---------------------------------------------------------------- main

def quantize(x, bits):
    if bits == 8:
        return np.clip(np.round(x * 128.0) + 128, 0, 255).astype(np.uint8).tobytes()
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2").tobytes()


def main(argv):
    src, out_dir = argv[1], argv[2]
    only = set(argv[3:])
    clips = read_clips(src)
    voices = read_voices(src)
    effects = read_effects(src)
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for c in clips:
            if only and c["name"] not in only:
                continue
            if c["source"] == "voice":
                x = voice(tmp, voices[c["name"]], c["samples"])
            else:
                x = EFFECTS[c["source"]](effects[c["source"]], c["samples"])
            assert len(x) == c["samples"], c["name"]
            write_wav(os.path.join(out_dir, c["name"] + ".wav"), quantize(x, c["bits"]),
                      c["bits"], c["extra"], inst=(c["bits"] == 16))
            print("%-11s %6d samples" % (c["name"], c["samples"]))


if __name__ == "__main__":
    main(sys.argv)
