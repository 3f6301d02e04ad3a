# The peer of "orrimap-cli moments --plain --format csv": for each file named, in one process, reads
# the 900 records (50 data sets x 18 heights) of 256 big-endian values after the 128-byte header
# and prints the same CSV: the noise by Hildebrand & Sekhon, the signal region around the peak, its
# moments and flags, every step vectorised with numpy over the records of a file (the noise from
# prefix sums of the sorted values, the region from masks of the points above the noise maximum).
# These are the single-peak definitions, record by record: orrimap-cli's moments with every
# cleaning step off (--plain). Its defaults clean the spectra, find several peaks and choose the
# echo across heights first, which this peer does not do.
#
#   compare_moments.py FILE...                   the CSV on standard output
#   compare_moments.py --check OURS.csv FILE...  compares OURS.csv (orrimap-cli moments --plain
#                                                --format csv of these files) with this script's
#                                                rows, column by column
import argparse
import math
import os
import sys

import numpy as np

# Records without a signal run into 0/0 and the like: NaN is what their columns want.
np.seterr(all="ignore")

NSETS, NHTS, POINTS = 50, 18, 256
RECORDS = NSETS * NHTS
COLUMNS = ["file", "record", "set", "height", "noise_level", "noise_max", "noise_std", "noise_points",
           "peak_point", "left_point", "right_point", "signal_points", "signal_power", "snr",
           "doppler_shift", "spectral_width", "skewness", "kurtosis", "moment_flags"]
# Agreement asked of every number: 1e-6 of the larger magnitude, or 1e-9 absolute for values
# near zero (a shift or a skewness of almost 0, where sums in another order differ in the last
# bits of a difference).
RELATIVE, ABSOLUTE = 1e-6, 1e-9


def moments(values, averages=1, min_width=3, step=1.0):
    """The 15 columns of the moments of each record (rows of `values`, float32), NaN where empty."""
    r = values.shape[0]
    rows = np.arange(r)
    v = values.astype(np.float64)
    srt = np.sort(values, axis=1).astype(np.float64)

    # Noise: the longest prefix of the sorted values where k S2(k) <= (1 + 1/p) S1(k)^2 for
    # every k, the values raised by -min when one is negative.
    negative = srt[:, 0] < 0
    y = srt + np.where(negative, -srt[:, 0], 0.0)[:, None]
    s1 = np.cumsum(y, axis=1)
    s2 = np.cumsum(y * y, axis=1)
    k = np.arange(1, POINTS + 1, dtype=np.float64)
    fails = ~(k * s2 <= (1.0 + 1.0 / averages) * (s1 * s1))
    n = np.where(fails.any(axis=1), fails.argmax(axis=1), POINTS)
    last = np.maximum(n, 1) - 1
    inside = np.arange(POINTS)[None, :] < n[:, None]
    level = np.where(inside, srt, 0.0).sum(axis=1) / n
    noise_max = srt[rows, last] + 0.0
    deviation = np.where(inside, srt - level[:, None], 0.0)
    noise_std = np.sqrt((deviation * deviation).sum(axis=1) / n)

    # Signal: the first largest point; the region around it (periodic) while above noise_max.
    peak = values.argmax(axis=1)
    signal = v[rows, peak] > noise_max
    above = v > noise_max[:, None]
    steps = np.arange(1, POINTS)
    before = above[rows[:, None], (peak[:, None] - steps) % POINTS]
    after = above[rows[:, None], (peak[:, None] + steps) % POINTS]
    left = np.where(before.all(axis=1), POINTS - 1, (~before).argmax(axis=1))
    right = np.minimum(np.where(after.all(axis=1), POINTS - 1, (~after).argmax(axis=1)), POINTS - 1 - left)
    width = left + right + 1
    first = (peak - left) % POINTS
    wraps = (peak - left < 0) | (peak + right >= POINTS)
    narrow = signal & (width < min_width)
    has = signal & ~narrow

    # Moments over the region, x unwrapped from the region's first point.
    j = np.arange(POINTS)[None, :]
    region = j < width[:, None]
    s = np.where(region, v[rows[:, None], (first[:, None] + j) % POINTS] - level[:, None], 0.0)
    x = (peak - 127 - left)[:, None] + j
    power = s.sum(axis=1)
    m1 = (x * s).sum(axis=1) / power
    dx = x - m1[:, None]
    d2 = dx * dx
    variance = (d2 * s).sum(axis=1) / power
    w = np.sqrt(variance)
    skewness = (d2 * dx * s).sum(axis=1) / (power * variance * w)
    kurtosis = (d2 * d2 * s).sum(axis=1) / (power * variance * variance)
    snr = np.where(level > 0, 10.0 * np.log10(power / (POINTS * level)), np.nan)
    m1 = np.where(m1 < -127.5, m1 + 256.0, np.where(m1 >= 128.5, m1 - 256.0, m1))

    flags = ((~signal) * 1 + narrow * 2 + (signal & wraps) * 4 + negative * 8 + (level <= 0) * 16)
    empty = np.nan
    out = np.empty((r, 15))
    out[:, 0] = np.where(n > 0, level, empty)
    out[:, 1] = np.where(n > 0, noise_max, empty)
    out[:, 2] = np.where(n > 0, noise_std, empty)
    out[:, 3] = n
    out[:, 4] = np.where(signal, peak + 1, empty)
    out[:, 5] = np.where(signal, first + 1, empty)
    out[:, 6] = np.where(signal, (peak + right) % POINTS + 1, empty)
    out[:, 7] = np.where(signal, width, 0)
    for column, quantity in ((8, power), (9, snr), (10, m1 * step), (11, w * step), (12, skewness),
                             (13, kurtosis)):
        out[:, column] = np.where(has, quantity, empty)
    out[:, 14] = flags
    return out


def csv_field(text):
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def file_rows(name):
    """The CSV rows of one file, as orrimap-cli prints them."""
    values = np.fromfile(name, dtype=">f4", count=RECORDS * POINTS, offset=128).reshape(RECORDS, POINTS)
    table = np.empty((RECORDS, 18))
    record = np.arange(1, RECORDS + 1)
    table[:, 0] = record
    table[:, 1] = (record - 1) // NHTS + 1
    table[:, 2] = (record - 1) % NHTS + 1
    table[:, 3:] = moments(values.astype(np.float32))
    line = csv_field(os.path.abspath(name)) + "," + ",".join(["%.9g"] * 18) + "\n"
    # Empty where not defined: "%.9g" writes NaN as "nan", never the start of a number.
    return ((line * RECORDS) % tuple(table.ravel().tolist())).replace(",nan", ",")


def parse(text):
    """{(file, record): [the 18 cells after the file]} of CSV rows (names without quotes)."""
    rows = {}
    for line in text.splitlines():
        if line.startswith("file,"):
            continue
        cells = line.rsplit(",", 18)
        rows[(cells[0], int(cells[1]))] = cells[1:]
    return rows


def check(ours_name, files):
    with open(ours_name) as f:
        text = f.read()
    header = text.split("\n", 1)[0]
    if header != ",".join(COLUMNS):
        print(f"error: {ours_name} does not have the columns of orrimap-cli moments --plain: {header}",
              file=sys.stderr)
        return 1
    ours = parse(text)
    theirs = parse("".join(file_rows(name) for name in files))
    missing = [key for key in theirs if key not in ours]
    if missing:
        print(f"error: orrimap-cli's CSV lacks {len(missing)} rows, e.g. {missing[0]}", file=sys.stderr)
        return 1
    worst = {name: 0.0 for name in COLUMNS[1:]}
    bad = {name: 0 for name in COLUMNS[1:]}
    for key, cells in theirs.items():
        for name, a, b in zip(COLUMNS[1:], ours[key], cells):
            if a == "" or b == "":
                bad[name] += (a == "") != (b == "")
                continue
            x, y = float(a), float(b)
            if math.isinf(x) or math.isinf(y):
                bad[name] += x != y
                continue
            scale = max(abs(x), abs(y))
            worst[name] = max(worst[name], abs(x - y) / scale if scale > 0 else 0.0)
            bad[name] += abs(x - y) > max(RELATIVE * scale, ABSOLUTE)
    print(f"moments of {len(files)} files ({len(theirs)} records): orrimap-cli --plain against numpy, "
          f"agreement asked {RELATIVE:g} relative ({ABSOLUTE:g} absolute near 0)")
    for name in COLUMNS[1:]:
        state = "agree" if bad[name] == 0 else f"DIFFER in {bad[name]} records"
        print(f"  {name:<16} largest relative difference {worst[name]:.2e}  {state}")
    return 1 if any(bad.values()) else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", metavar="OURS.csv")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.check:
        sys.exit(check(args.check, args.files))
    out = sys.stdout
    out.write(",".join(COLUMNS) + "\n")
    for name in args.files:
        out.write(file_rows(name))


if __name__ == "__main__":
    main()
