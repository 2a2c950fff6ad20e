#!/usr/bin/env python3
"""Checks every WAV file of a clip folder, all in one process (a program
started per file is most of the cost on a busy machine):

- a plain PCM WAV header, mono, at RATE Hz, 16 bits, with samples;
- the pause clip (delay.wav): DELAY_MS of true silence, give or take 1 ms;
- every spoken clip starts with sound (within 1 ms) and ends with exactly
  GAP_MS of silence (give or take 1 ms); silence is below -60 dBFS;
- one loudness: every spoken clip, without its gap, within half a dB RMS of
  the others, and every peak below -1 dBFS.

    clip_files.py WAVE_DIR RATE GAP_MS DELAY_MS

Prints "FAIL: ..." for each fault and a line with the loudness found; exit
status 1 when anything failed.
"""
import math
import pathlib
import struct
import sys
from array import array

QUIET = 0.001 * 32768  # -60 dBFS, as sox's samples between -1 and 1


def read_wav(path):
    """The header fields and the samples of a 16-bit PCM WAV file, or a
    text that says what is wrong with it."""
    data = path.read_bytes()
    if len(data) < 44 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE" or data[12:16] != b"fmt ":
        return None, "is not a RIFF WAVE file with fmt first"
    fmt_size = struct.unpack_from("<I", data, 16)[0]
    tag, channels, rate = struct.unpack_from("<HHI", data, 20)
    bits = struct.unpack_from("<H", data, 34)[0]
    header = {"format tag": tag, "channels": channels, "rate": rate, "bits": bits}
    at = 20 + fmt_size
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if kind == b"data":
            body = data[at + 8:at + 8 + size]
            samples = array("h")
            if bits == 16:
                samples.frombytes(body[:len(body) // 2 * 2])
                if sys.byteorder == "big":
                    samples.byteswap()
            return (header, samples), None
        at += 8 + size + (size & 1)
    return None, "has no data chunk"


def first_loud(samples, indexes):
    for i in indexes:
        if abs(samples[i]) > QUIET:
            return i
    return -1


def decibels(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def main():
    wave_dir, rate, gap_ms, delay_ms = pathlib.Path(sys.argv[1]), *map(int, sys.argv[2:5])
    one_ms = rate // 1000
    gap = rate * gap_ms // 1000
    faults = []
    loudness = []
    for path in sorted(wave_dir.glob("*.wav")):
        name = path.name
        wav, problem = read_wav(path)
        if problem:
            faults.append(f"{name} {problem}")
            continue
        header, samples = wav
        wanted = {"format tag": 1, "channels": 1, "rate": rate, "bits": 16}
        wrong = [f"{key} {header[key]}" for key in wanted if header[key] != wanted[key]]
        if wrong:
            faults.append(f"{name} has {', '.join(wrong)}")
            continue
        n = len(samples)
        if n == 0:
            faults.append(f"{name} has no samples")
            continue
        if name == "delay.wav":
            want = rate * delay_ms // 1000
            if not want - one_ms <= n <= want + one_ms:
                faults.append(f"delay.wav has {n} samples, want {want} ({delay_ms} ms)")
            if any(samples):
                faults.append(f"delay.wav is not silent (peak {max(map(abs, samples))})")
            continue
        lead = first_loud(samples, range(min(n, rate // 20)))
        if not 0 <= lead <= one_ms:
            faults.append(f"{name} starts with {lead} quiet samples")
        last = first_loud(samples, range(n - 1, max(-1, n - 1 - rate // 5), -1))
        if last < 0:
            faults.append(f"{name} ends with over 0.2 s of silence")
        elif not gap <= n - 1 - last <= gap + one_ms:
            faults.append(f"{name} ends with {n - 1 - last} quiet samples, want {gap}")
        speech = samples[:max(0, n - gap)]
        if speech:
            rms = math.sqrt(sum(s * s for s in speech) / len(speech)) / 32768
            peak = max(max(speech), -min(speech)) / 32768
            loudness.append((name, decibels(rms), decibels(peak)))
    if loudness:
        low = min(r for _, r, _ in loudness)
        high = max(r for _, r, _ in loudness)
        top = max(loudness, key=lambda entry: entry[2])
        print(f"loudness: RMS {low:.2f} to {high:.2f} dBFS, highest peak {top[2]:.2f} dBFS ({top[0]})")
        if high - low > 0.5:
            quiet = min(loudness, key=lambda entry: entry[1])[0]
            loud = max(loudness, key=lambda entry: entry[1])[0]
            faults.append(f"loudness spread {low:.2f} ({quiet}) to {high:.2f} ({loud}) dB")
        if top[2] >= -1:
            faults.append(f"a peak reaches {top[2]:.2f} dBFS in {top[0]}")
    for fault in faults:
        print(f"FAIL: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
