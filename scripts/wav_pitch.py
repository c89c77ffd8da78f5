#!/usr/bin/env python3
"""Prints the dominant pitch of a WAV file over time: for each stretch of the sound, the
fundamental found by autocorrelation (the shortest period whose match is nearly as good as the
best, so an engine's firing rate is found rather than the slower beat of its uneven cylinders),
with the stretch's level.

    scripts/wav_pitch.py RUN.wav [--window 0.25] [--hop 0.5] [--min-hz 15] [--max-hz 200]

A run's sound comes from the game's --wav option, for example the test strip's tractor:

    build/furrow --headless --scene TestGround --script rev.json --wav run.wav

Only the standard library: the signal is low-passed and decimated before the search.
"""
import argparse
import math
import struct
import sys
import wave


def read_mono(path, channel):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: only 16-bit PCM is read")
        channels, rate, count = w.getnchannels(), w.getframerate(), w.getnframes()
        data = w.readframes(count)
    values = struct.unpack(f"<{count * channels}h", data)
    return [v / 32768.0 for v in values[channel::channels]], rate


def decimate(samples, factor):
    # A moving average over the factor, then every factor-th sample: enough against folding
    # for a search below a few hundred hertz.
    out, acc = [], 0.0
    for i, v in enumerate(samples):
        acc += v
        if i % factor == factor - 1:
            out.append(acc / factor)
            acc = 0.0
    return out


def fundamental(x, rate, min_hz, max_hz):
    n = len(x)
    mean = sum(x) / n
    x = [v - mean for v in x]
    energy = sum(v * v for v in x)
    if energy <= 1e-12:
        return 0.0
    lo, hi = max(1, int(rate / max_hz)), min(n - 1, int(rate / min_hz))
    scores = []
    for lag in range(lo, hi + 1):
        a = x[:n - lag]
        b = x[lag:]
        num = sum(p * q for p, q in zip(a, b))
        den = math.sqrt(sum(p * p for p in a) * sum(q * q for q in b)) or 1.0
        scores.append(num / den)
    best = max(scores)
    if best <= 0.2:
        return 0.0
    # The first peak that comes close to the best one.
    for i in range(1, len(scores) - 1):
        if scores[i] >= 0.9 * best and scores[i] >= scores[i - 1] and scores[i] >= scores[i + 1]:
            # Parabolic refinement around the peak.
            y0, y1, y2 = scores[i - 1], scores[i], scores[i + 1]
            shift = 0.5 * (y0 - y2) / (y0 - 2 * y1 + y2) if (y0 - 2 * y1 + y2) != 0 else 0.0
            return rate / (lo + i + shift)
    return rate / (lo + scores.index(best))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wav")
    parser.add_argument("--window", type=float, default=0.25, help="seconds a pitch is measured over")
    parser.add_argument("--hop", type=float, default=0.5, help="seconds between measurements")
    parser.add_argument("--min-hz", type=float, default=15)
    parser.add_argument("--max-hz", type=float, default=200)
    parser.add_argument("--channel", type=int, default=0)
    args = parser.parse_args()

    samples, rate = read_mono(args.wav, args.channel)
    factor = max(1, int(rate // (8 * args.max_hz)))
    low = decimate(samples, factor)
    low_rate = rate / factor
    window, hop = int(args.window * low_rate), int(args.hop * low_rate)
    print("time_s  pitch_hz  level_db")
    for start in range(0, len(low) - window + 1, hop):
        x = low[start:start + window]
        rms = math.sqrt(sum(v * v for v in samples[start * factor:(start + window) * factor]) / (window * factor))
        level = 20 * math.log10(rms) if rms > 0 else -999
        hz = fundamental(x, low_rate, args.min_hz, args.max_hz)
        print(f"{(start + window / 2) / low_rate:6.2f}  {hz:8.2f}  {level:8.1f}")


if __name__ == "__main__":
    main()
