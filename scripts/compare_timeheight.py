# The peer of "orrimap-cli timeheight --files-from LIST --nsets 50 --nhts 18 -o OUT.png": in one
# process, reads each file's 900 records (50 data sets x 18 heights) of 256 big-endian values
# after the 128-byte header with numpy, computes their moments with the moments' numpy peer
# (moments() of compare_moments.py), sets the files in the order of their modification times and
# draws the same three panels with matplotlib's pcolormesh into a 1600x1200 PNG (Agg):
#   - time along the bottom (UTC), each file a column from its time to the next file's; a gap
#     longer than three times the median interval is left blank, the column before it one
#     median interval wide (as the last one);
#   - the records up the side, 1 at the bottom;
#   - viridis for the SNR and the width, RdBu (blue negative) symmetric about zero for the
#     Doppler shift, each over the 1st to 99th percentile of the cells with a signal;
#   - grey where there is no signal (flag 1 or 2), on no scale; labelled colour bars; the title
#     names the folder and the time span.
#
#   compare_timeheight.py LIST OUT.png     LIST names the files, one a line
import datetime
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.dates as mdates  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import ListedColormap  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_moments import moments  # noqa: E402

NSETS, NHTS, POINTS, HEADER = 50, 18, 256, 128
RECORDS = NSETS * NHTS
# The columns of moments() drawn, their captions and colour maps; and the flags' column.
PANELS = [(9, "SNR (dB)", "viridis", False), (10, "Doppler shift (points)", "RdBu_r", True),
          (11, "spectral width (points)", "viridis", False)]
FLAGS = 14
GAP_INTERVALS = 3.0
NO_SIGNAL = ListedColormap([(150 / 255, 150 / 255, 150 / 255)])


def load(files):
    """Each file's modification time (s) and the drawn columns and flags of its records."""
    times = np.empty(len(files))
    values = np.empty((len(PANELS), RECORDS, len(files)))
    flags = np.empty((RECORDS, len(files)), dtype=np.int64)
    for i, name in enumerate(files):
        times[i] = os.stat(name).st_mtime_ns / 1e9
        spectra = np.fromfile(name, dtype=">f4", count=RECORDS * POINTS, offset=HEADER).reshape(RECORDS, POINTS)
        m = moments(spectra.astype(np.float32))
        for p, (column, _, _, _) in enumerate(PANELS):
            values[p, :, i] = m[:, column]
        flags[:, i] = m[:, FLAGS]
    return times, values, flags


def time_edges(times):
    """The edges of the columns along time, and for each column between them which file it shows
    (-1: a gap, left blank)."""
    steps = np.diff(times)
    steps = steps[steps > 0]
    median = float(np.median(steps)) if steps.size else 1.0
    edges, shown = [], []
    for i, start in enumerate(times):
        edges.append(start)
        shown.append(i)
        if i + 1 < len(times) and times[i + 1] - start > GAP_INTERVALS * median:
            edges.append(start + median)
            shown.append(-1)
    edges.append(times[-1] + median)
    return np.array(edges), np.array(shown)


def robust_range(cells, diverging):
    finite = cells[np.isfinite(cells)]
    if finite.size == 0:
        return (-1.0, 1.0) if diverging else (0.0, 1.0)
    lo, hi = np.percentile(finite, [1, 99])
    if diverging:
        reach = max(abs(lo), abs(hi))
        return (-reach, reach) if reach > 0 else (-1.0, 1.0)
    return (lo, hi) if lo < hi else (lo - 0.5, hi + 0.5)


def utc(t):
    return datetime.datetime.fromtimestamp(t, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S")


def draw(files, out):
    times, values, flags = load(files)
    order = np.argsort(times, kind="stable")  # equal times keep the order given
    times, values, flags = times[order], values[:, :, order], flags[:, order]
    edges, shown = time_edges(times)
    x = edges / 86400.0  # matplotlib's dates: days since 1970-01-01
    y = np.arange(RECORDS + 1) + 0.5
    gap = shown < 0
    columns = np.where(gap, 0, shown)
    no_signal = (flags & 3) != 0

    fig, axes = plt.subplots(len(PANELS), 1, figsize=(16, 12), dpi=100, sharex=True, layout="constrained")
    for ax, p, (_, caption, cmap, diverging) in zip(axes, range(len(PANELS)), PANELS):
        grey = np.ma.masked_array(np.ones((RECORDS, len(shown))), mask=~no_signal[:, columns] | gap[None, :])
        cells = values[p][:, columns]
        shown_cells = np.ma.masked_array(cells, mask=~np.isfinite(cells) | no_signal[:, columns] | gap[None, :])
        lo, hi = robust_range(values[p][~no_signal], diverging)
        ax.pcolormesh(x, y, grey, cmap=NO_SIGNAL, vmin=0, vmax=1, shading="flat")
        mesh = ax.pcolormesh(x, y, shown_cells, cmap=cmap, vmin=lo, vmax=hi, shading="flat")
        fig.colorbar(mesh, ax=ax, pad=0.01).set_label(caption)
        ax.set_ylabel("record")
        ax.set_ylim(0.5, RECORDS + 0.5)
    axes[-1].set_xlim(x[0], x[-1])
    locator = mdates.AutoDateLocator(tz=datetime.timezone.utc)
    axes[-1].xaxis.set_major_locator(locator)
    axes[-1].xaxis.set_major_formatter(mdates.ConciseDateFormatter(locator, tz=datetime.timezone.utc))
    axes[-1].set_xlabel("time (UTC)")
    folder = os.path.dirname(os.path.abspath(files[0]))
    fig.suptitle(f"{folder}    {utc(times[0])} - {utc(times[-1])} UTC")
    fig.savefig(out, dpi=100)


def main():
    listing, out = sys.argv[1], sys.argv[2]
    with open(listing) as f:
        files = [line.strip() for line in f if line.strip()]
    draw(files, out)


if __name__ == "__main__":
    main()
