#!/usr/bin/python3
"""Checks the built clips and prints what they measure like.

For every clip of clips.txt: the file layout (chunks, format fields, sizes),
the exact length, the peak (must stay at or below -0.9 dBFS, with no sample at
the rails), the loudness (RMS over the sounding part must not be tiny) and the
silence at either end. For voiced clips it also prints the median pitch.
Exits non-zero when anything is wrong.

Usage: check.py SOURCE_DIR OUTPUT_DIR
"""
import os
import sys

import numpy as np

from build import read_clips
from wavfile import SAMPLE_RATE, read_wav


def samples_of(raw, bits):
    if bits == 8:
        return (np.frombuffer(raw, dtype=np.uint8).astype(np.float64) - 128.0) / 128.0
    return np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0


def median_pitch(x):
    """Median fundamental of the voiced 40 ms frames, by autocorrelation."""
    w = int(0.04 * SAMPLE_RATE)
    found = []
    for a in range(0, len(x) - w, w // 2):
        f = x[a:a + w] - np.mean(x[a:a + w])
        if np.sqrt(np.mean(f * f)) < 0.05:
            continue
        r = np.correlate(f, f, mode="full")[w - 1:]
        lo, hi = SAMPLE_RATE // 1500, SAMPLE_RATE // 120
        lag = lo + int(np.argmax(r[lo:hi]))
        if r[lag] > 0.5 * r[0]:
            found.append(SAMPLE_RATE / lag)
    return float(np.median(found)) if found else 0.0


def check(clip, path):
    errors = []
    data = open(path, "rb").read()
    tags, fmt, raw, fact = read_wav(data)
    bits = clip["bits"]
    want_tags = ["fmt ", "fact", "data"] + (["inst"] if bits == 16 else [])
    if tags != want_tags:
        errors.append("chunks %s" % tags)
    block = bits // 8
    if fmt != (1, 1, SAMPLE_RATE, SAMPLE_RATE * block, block, bits, clip["extra"]):
        errors.append("format %s" % (fmt,))
    if len(raw) != clip["samples"] * block or fact != clip["samples"]:
        errors.append("length %d bytes, fact %s" % (len(raw), fact))
    x = samples_of(raw, bits)
    peak = np.max(np.abs(x))
    peak_db = 20 * np.log10(peak)
    if peak_db > -0.9:
        errors.append("peak %.2f dBFS" % peak_db)
    floor = 1.5 / 128 if bits == 8 else 1.5 / 32768
    sounding = np.nonzero(np.abs(x) > floor)[0]
    lead = sounding[0] / SAMPLE_RATE
    tail = (len(x) - 1 - sounding[-1]) / SAMPLE_RATE
    part = x[sounding[0]:sounding[-1] + 1]
    rms_db = 10 * np.log10(np.mean(part * part))
    if rms_db < -24:
        errors.append("quiet: RMS %.1f dBFS" % rms_db)
    if lead > 0.02 or tail > 0.06:
        errors.append("silence %.3f s before, %.3f s after" % (lead, tail))
    pitch = median_pitch(x) if clip["source"] == "voice" else 0.0
    print("%-11s %6.3f s  peak %6.2f dBFS  rms %6.1f dBFS  silence %.3f/%.3f s  %s%s" % (
        clip["name"], len(x) / SAMPLE_RATE, peak_db, rms_db, lead, tail,
        "pitch %4.0f Hz" % pitch if pitch else "              ",
        ("  ERROR: " + "; ".join(errors)) if errors else ""))
    return not errors


def main(argv):
    src, out_dir = argv[1], argv[2]
    ok = True
    total = 0
    for clip in read_clips(src):
        path = os.path.join(out_dir, clip["name"] + ".wav")
        ok = check(clip, path) and ok
        total += os.path.getsize(path)
    print("%d bytes in all" % total)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
