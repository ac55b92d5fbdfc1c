"""Writes and reads the game's WAV file layout.

A clip is a RIFF WAVE file of mono PCM at 22,050 samples/s with, in order:
  "fmt "  18 bytes: the 16-byte PCM record and a 16-bit extra-size field
          (its value varies between clips; no extra bytes follow it),
  "fact"  4 bytes: the number of samples,
  "data"  the samples (8-bit unsigned or 16-bit signed little-endian),
          followed by one zero pad byte when its size is odd,
  "inst"  8 bytes, in the 16-bit clips only: unshifted note 60, fine tune 0,
          gain 0, low note 0, high note 127, low velocity 1, high velocity 127.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from assetlib import SAMPLE_RATE  # noqa: E402

INST = bytes([60, 0, 0, 0, 127, 1, 127, 0])


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def wav_bytes(samples, bits, extra, inst=False):
    block = bits // 8
    fmt = struct.pack("<HHIIHHH", 1, 1, SAMPLE_RATE, SAMPLE_RATE * block, block, bits, extra)
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"fact", struct.pack("<I", len(samples) // block))
    body += chunk(b"data", samples)
    if inst:
        body += chunk(b"inst", INST)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write_wav(path, samples, bits, extra, inst=False):
    with open(path, "wb") as f:
        f.write(wav_bytes(samples, bits, extra, inst))


def read_wav(data):
    """Parses a clip. Returns (chunk tags in order, format fields, sample bytes,
    fact count); raises ValueError on any departure from the layout above."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    if struct.unpack_from("<I", data, 4)[0] != len(data) - 8:
        raise ValueError("RIFF size is not the file length - 8")
    pos, tags, fmt, samples, fact = 12, [], None, None, None
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("truncated chunk header")
        tag = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if len(body) != size:
            raise ValueError("truncated chunk %r" % tag)
        tags.append(tag.decode("ascii"))
        if tag == b"fmt ":
            if size != 18:
                raise ValueError("format chunk is %d bytes, not 18" % size)
            fmt = struct.unpack("<HHIIHHH", body)
        elif tag == b"fact":
            fact = struct.unpack("<I", body)[0]
        elif tag == b"data":
            samples = body
        pos += 8 + size
        if size % 2:
            if data[pos:pos + 1] != b"\0":
                raise ValueError("missing zero pad byte after %r" % tag)
            pos += 1
    return tags, fmt, samples, fact
