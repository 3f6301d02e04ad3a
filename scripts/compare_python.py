# A campaign in Python, two ways, in one process each time: the mean SNR profile (over the files
# and the data sets, for each height) of FILES spectrum files of 50 x 18 records
#   orrimap  xarray.open_mfdataset(engine="orrimap", parallel=True) and the mean of its snr, run
#            by Dask's scheduler in this process on one thread: with the moments' defaults (every
#            cleaning step on, three peaks per record) and with plain=True (every step off);
#   numpy    each file read with numpy, the moments of its records computed vectorised over the
#            records (sorted prefix sums for the noise, the region by masks: the single-peak
#            definitions, which plain=True computes), and the mean;
# beside each, xarray's own part of the first: the same open_mfdataset and mean over an engine that
# hands out one file's data set (of those settings) already in memory, reading nothing. Then one
# file: its snr read against every moment variable read (the moments computed once for all of
# them), each from a data set opened anew with nothing kept from before. Then the orrimap way, with
# the defaults, on a LocalCluster of one worker process and of two. Prints the times (best of
# RUNS), the ratios against the peer and the speed-up; fails when the plain profile differs from
# numpy's, or a cluster's profile from the one-thread profile of the same settings.
#   compare_python.py FOLDER_OF_FILES [RUNS]
import glob
import os
import sys
import time

import dask
import numpy as np
import xarray as xr

import orrimap  # noqa: F401  (the module of the build, on PYTHONPATH)
import orrimap.xarray_backend as backend
from xarray.backends import BackendEntrypoint

# The moments' numpy peer, the same vectorised form that scripts/compare_moments.py times.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_moments import moments as numpy_moments  # noqa: E402

NSETS, NHTS, POINTS = 50, 18, 256
SNR_DB = 9  # the column of snr among the 15 moments
HEADER = 128
TARGET = 0.1


def numpy_profile(files):
    snr = np.empty((len(files), NSETS, NHTS))
    for i, name in enumerate(files):
        values = np.fromfile(name, dtype=">f4", count=NSETS * NHTS * POINTS, offset=HEADER)
        snr[i] = numpy_moments(values.reshape(-1, POINTS))[:, SNR_DB].reshape(NSETS, NHTS)
    return np.nanmean(snr, axis=(0, 1))


def orrimap_profile(files, engine="orrimap", **settings):
    campaign = xr.open_mfdataset(files, engine=engine, combine="nested", concat_dim="time", parallel=True,
                                 nsets=NSETS, nhts=NHTS, **settings)
    return campaign.snr.mean(("time", "set")).compute().values


class InMemory(BackendEntrypoint):
    """Every file's data set is that of the first, loaded before: what is left is xarray's."""

    loaded = None

    def open_dataset(self, filename_or_obj, *, drop_variables=None, nsets=None, nhts=None, **settings):
        return InMemory.loaded.copy()


def read_each_file(names, variables):
    """Opens each file of `names` and reads `variables` (all moment variables when None), nothing
    kept from before."""
    backend.cache.clear()
    for name in names:
        ds = xr.open_dataset(name, engine="orrimap", nsets=NSETS, nhts=NHTS)
        for v in [v for v in ds.data_vars if v != "spectrum"] if variables is None else variables:
            ds[v].values


def best(runs, job):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = job()
        times.append(time.perf_counter() - start)
    return min(times), result


# The settings the campaign is timed with.
SETTINGS = {"defaults": {}, "plain": {"plain": True}}


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    files = sorted(glob.glob(os.path.join(folder, "*.tl")))
    print(f"{len(files)} files of {NSETS} x {NHTS} records; best of {runs} runs; load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")

    t_numpy, p_numpy = best(runs, lambda: numpy_profile(files))
    print(f"{'in one process':<44}{'s':>8}")
    print(f"{'numpy, vectorised single-peak moments':<44}{t_numpy:>8.2f}")
    profiles = {}
    # The opening and the computing alike on this thread.
    with dask.config.set(scheduler="synchronous"):
        for name, settings in SETTINGS.items():
            t_ours, profiles[name] = best(runs, lambda: orrimap_profile(files, **settings))
            InMemory.loaded = xr.open_dataset(files[0], engine="orrimap", nsets=NSETS, nhts=NHTS, **settings).load()
            t_xarray, _ = best(runs, lambda: orrimap_profile(files, InMemory))
            ratio = t_ours / t_numpy
            print(f"{f'orrimap, {name}: open_mfdataset, one thread':<44}{t_ours:>8.2f}   ratio {ratio:.3f} "
                  f"(target <= {TARGET}: {'met' if ratio <= TARGET else 'NOT met'})")
            print(f"{'  of which xarray with no file read':<44}{t_xarray:>8.2f}   ratio {t_xarray / t_numpy:.3f}")
    # The peer computes the single-peak definitions: the plain profile is the one to agree with it.
    if not np.allclose(profiles["plain"], p_numpy, rtol=1e-9, atol=0):
        print("error: the plain and the numpy mean SNR profiles differ:", profiles["plain"], p_numpy,
              file=sys.stderr)
        sys.exit(1)
    print(f"the defaults' mean SNR profile against the plain one: "
          f"{np.max(np.abs(profiles['defaults'] - profiles['plain'])):.3g} dB apart at most")

    # Each file on its own: the mean time of one over the first 100, best of 5 * RUNS.
    some = files[:100]
    moment_count = len([v for v in xr.open_dataset(some[0], engine="orrimap", nsets=NSETS, nhts=NHTS).data_vars
                        if v != "spectrum"])
    start = backend.cache.computations
    t_open, t_one, t_all = (best(5 * runs, lambda: read_each_file(some, variables))[0] / len(some)
                            for variables in ([], ["snr"], None))
    computations = (backend.cache.computations - start) / (2 * 5 * runs * len(some))
    print(f"one file opened: {t_open * 1e3:.2f} ms; then its snr read: {(t_one - t_open) * 1e3:.2f} ms, all "
          f"{moment_count} moment variables: {(t_all - t_open) * 1e3:.2f} ms ({(t_all - t_open) / (t_one - t_open):.2f} "
          f"x); the moments computed {computations:g} time(s) per file read")

    import distributed
    cluster_times = {}
    for workers in (1, 2):
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None, silence_logs=40) as cluster, \
                distributed.Client(cluster):
            orrimap_profile(files[:workers * 2])  # the workers import what they need
            cluster_times[workers], profile = best(runs, lambda: orrimap_profile(files))
        if not np.array_equal(profile, profiles["defaults"]):
            print("error: the cluster's profile differs from the one thread's", file=sys.stderr)
            sys.exit(1)
        print(f"{f'orrimap, defaults, on {workers} Dask worker(s)':<44}{cluster_times[workers]:>8.2f}")
    print(f"speed-up from one worker to two: {cluster_times[1] / cluster_times[2]:.2f}")


if __name__ == "__main__":
    main()
