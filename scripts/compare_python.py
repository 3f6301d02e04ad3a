# A campaign in Python, two ways, in one process each time: the mean SNR profile (over the files
# and the data sets, for each height) of FILES spectrum files of 50 x 18 records
#   orrimap  xarray.open_mfdataset(engine="orrimap", parallel=True) and the mean of its snr, run
#            by Dask's scheduler in this process on one thread;
#   numpy    each file read with numpy, the moments of its records computed vectorised over the
#            records (sorted prefix sums for the noise, the region by masks), and the mean;
# then the orrimap way on a LocalCluster of one worker process and of two. Prints the times
# (best of RUNS), the ratio against its target and the speed-up; fails when the two profiles
# differ.
#   compare_python.py FOLDER_OF_FILES [RUNS]
import glob
import os
import sys
import time

import dask
import numpy as np
import xarray as xr

import orrimap  # noqa: F401  (the module of the build, on PYTHONPATH)

NSETS, NHTS, POINTS = 50, 18, 256
HEADER = 128


def numpy_moments(values, averages=1, min_width=3):
    """The noise level, the signal's power, Doppler shift, width and SNR (dB) of every record of
    `values` (records x 256), as the moments are defined (docs/moments.md), vectorised over the
    records; NaN where not defined."""
    count = values.shape[0]
    rows = np.arange(count)
    v = values.astype(np.float64)
    lowest = v.min(axis=1)
    rise = np.where(lowest < 0, -lowest, 0.0)
    ordered = np.sort(v + rise[:, None], axis=1)
    k = np.arange(1, POINTS + 1)
    s1 = np.cumsum(ordered, axis=1)
    s2 = np.cumsum(ordered * ordered, axis=1)
    fails = k * s2 > (1 + 1 / averages) * s1 * s1
    noise_points = np.where(fails.any(axis=1), fails.argmax(axis=1), POINTS)
    noise_level = s1[rows, noise_points - 1] / noise_points - rise
    noise_max = ordered[rows, noise_points - 1] - rise

    peak = v.argmax(axis=1)
    signal = v[rows, peak] > noise_max
    # Each record turned so that its peak is column 128: columns 0..255 are offsets -128..127.
    offsets = np.arange(-128, 128)
    turned = np.take_along_axis(v, (peak[:, None] + offsets) % POINTS, axis=1)
    above = turned > noise_max[:, None]
    right = np.where(above[:, 129:].all(axis=1), 127, (~above[:, 129:]).argmax(axis=1))
    left = np.where(above[:, :128][:, ::-1].all(axis=1), 128, (~above[:, :128][:, ::-1]).argmax(axis=1))
    width_points = left + right + 1
    defined = signal & (width_points >= min_width)
    region = (offsets >= -left[:, None]) & (offsets <= right[:, None])

    s = np.where(region, turned - noise_level[:, None], 0.0)
    x = (peak + 1 - 128)[:, None] + offsets
    power = s.sum(axis=1)
    with np.errstate(divide="ignore", invalid="ignore"):
        shift = (x * s).sum(axis=1) / power
        width = np.sqrt(((x - shift[:, None]) ** 2 * s).sum(axis=1) / power)
        snr = 10 * np.log10(power / (POINTS * noise_level))
    shift = (shift + 127.5) % POINTS - 127.5
    nan = np.nan
    return {"noise_level": noise_level, "signal_power": np.where(defined, power, nan),
            "doppler_shift": np.where(defined, shift, nan), "spectral_width": np.where(defined, width, nan),
            "snr": np.where(defined & (noise_level > 0), snr, nan)}


def numpy_profile(files):
    snr = np.empty((len(files), NSETS, NHTS))
    for i, name in enumerate(files):
        values = np.fromfile(name, dtype=">f4", count=NSETS * NHTS * POINTS, offset=HEADER)
        snr[i] = numpy_moments(values.reshape(-1, POINTS))["snr"].reshape(NSETS, NHTS)
    return np.nanmean(snr, axis=(0, 1))


def orrimap_profile(files):
    campaign = xr.open_mfdataset(files, engine="orrimap", combine="nested", concat_dim="time", parallel=True,
                                 nsets=NSETS, nhts=NHTS)
    return campaign.snr.mean(("time", "set")).compute().values


def best(runs, job):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = job()
        times.append(time.perf_counter() - start)
    return min(times), result


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    files = sorted(glob.glob(os.path.join(folder, "*.tl")))
    print(f"{len(files)} files of {NSETS} x {NHTS} records; best of {runs} runs; load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")

    t_numpy, p_numpy = best(runs, lambda: numpy_profile(files))
    # The opening and the computing alike on this thread.
    with dask.config.set(scheduler="synchronous"):
        t_ours, p_ours = best(runs, lambda: orrimap_profile(files))
    if not np.allclose(p_ours, p_numpy, rtol=1e-9, atol=0):
        print("error: the two mean SNR profiles differ:", p_ours, p_numpy, file=sys.stderr)
        sys.exit(1)
    ratio = t_ours / t_numpy
    print(f"{'in one process':<36}{'s':>8}")
    print(f"{'numpy, vectorised moments':<36}{t_numpy:>8.2f}")
    print(f"{'orrimap: open_mfdataset, one thread':<36}{t_ours:>8.2f}   ratio {ratio:.3f} (target <= 0.200: "
          f"{'met' if ratio <= 0.2 else 'NOT met'})")

    import distributed
    cluster_times = {}
    for workers in (1, 2):
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None, silence_logs=40) as cluster, \
                distributed.Client(cluster):
            orrimap_profile(files[:workers * 2])  # the workers import what they need
            cluster_times[workers], profile = best(runs, lambda: orrimap_profile(files))
        if not np.allclose(profile, p_numpy, rtol=1e-9, atol=0):
            print("error: the cluster's profile differs", file=sys.stderr)
            sys.exit(1)
        print(f"{f'orrimap on {workers} Dask worker(s)':<36}{cluster_times[workers]:>8.2f}")
    print(f"speed-up from one worker to two: {cluster_times[1] / cluster_times[2]:.2f}")


if __name__ == "__main__":
    main()
