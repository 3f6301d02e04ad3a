#!/usr/bin/env python3
"""Writes the seeds of the spectrum_path harness that hold whole profiles for the steps of the
moments: ground clutter at x = 0, an interference line that stays at one point, echoes drifting
with height and folding across the ends, a lone strong target, heights of noise alone, negative
values and infinities beside a notch. Called by make_seeds.sh; run again only to change them.
    fuzz/make_profile_seeds.py CORPUS_FOLDER"""
import math
import random
import struct
import sys


def gaussian(p, centre, sigma):
    d = math.remainder(p - centre, 256.0)
    return math.exp(-d * d / (2 * sigma * sigma))


def profile(rng, nsets, nhts, averages, drift, clutter, line, target, offset=0.0):
    records = []
    for s in range(nsets):
        centre = rng.uniform(1, 256)
        for h in range(nhts):
            values = []
            noise_only = rng.random() < 0.1
            for p in range(1, 257):
                v = sum(rng.expovariate(1.0) for _ in range(averages)) / averages
                if not noise_only:
                    v += 300 * 10 ** (-h / nhts) * gaussian(p, centre + drift * h, 2.5)
                if clutter:
                    v += 1e6 * gaussian(p, 128, 0.6)
                if line and h % 5 != 4:
                    v += 80 if p == line else 0
                if h == target:
                    v += 3e3 * gaussian(p, centre + 90, 1.2)
                values.append(v + offset)
            records.append(values)
    return records


def write(path, leading, records, changes=()):
    values = [v for r in records for v in r]
    for index, v in changes:
        values[index] = v
    with open(path, "wb") as f:
        f.write(bytes(leading))
        f.write(b"".join(struct.pack(">f", v) for v in values))


def main():
    folder = sys.argv[1]
    rng = random.Random(11)
    # Leading bytes: NSET - 1, NHTS - 1, then two bytes of the export and the drawn settings.
    write(f"{folder}/profile-clutter-line-target", [1, 8, 0x5a, 0x3b],
          profile(rng, 2, 9, 8, 6, True, 40, 4))
    write(f"{folder}/profile-folding-echo", [0, 17, 0xe3, 0x1c], profile(rng, 1, 18, 4, -11, False, 0, -1))
    inf = float("inf")
    # Infinities beside the clutter notch and on the line of a profile with negative values.
    write(f"{folder}/profile-infinities", [0, 4, 0x97, 0x68], profile(rng, 1, 5, 2, 3, True, 200, 2, -0.6),
          [(124, inf), (256 + 199, inf), (512 + 131, -inf)])


main()
