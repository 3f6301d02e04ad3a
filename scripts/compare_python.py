# A campaign in Python, two ways, in one process each time: the mean SNR profile (over the files
# and the data sets, for each height) of FILES spectrum files of 50 x 18 records
#   orrimap  xarray.open_mfdataset(engine="orrimap", parallel=True) and the mean of its snr, run
#            by Dask's scheduler in this process on one thread;
#   numpy    each file read with numpy, the moments of its records computed vectorised over the
#            records (sorted prefix sums for the noise, the region by masks), and the mean;
# beside them, xarray's own part of the first: the same open_mfdataset and mean over an engine
# that hands out one file's data set already in memory, reading nothing. Then one file: its snr
# read against all 12 moment variables read (the moments computed once for all of them), each
# from a data set opened anew with nothing kept from before. Then the orrimap way on a
# LocalCluster of one worker process and of two. Prints the times (best of RUNS), the ratio
# against its target and the speed-up; fails when the profiles differ.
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


def orrimap_profile(files, engine="orrimap"):
    campaign = xr.open_mfdataset(files, engine=engine, combine="nested", concat_dim="time", parallel=True,
                                 nsets=NSETS, nhts=NHTS)
    return campaign.snr.mean(("time", "set")).compute().values


class InMemory(BackendEntrypoint):
    """Every file's data set is that of the first, loaded before: what is left is xarray's."""

    loaded = None

    def open_dataset(self, filename_or_obj, *, drop_variables=None, nsets=None, nhts=None):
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
        InMemory.loaded = xr.open_dataset(files[0], engine="orrimap", nsets=NSETS, nhts=NHTS).load()
        t_xarray, _ = best(runs, lambda: orrimap_profile(files, InMemory))
    if not np.allclose(p_ours, p_numpy, rtol=1e-9, atol=0):
        print("error: the two mean SNR profiles differ:", p_ours, p_numpy, file=sys.stderr)
        sys.exit(1)
    ratio = t_ours / t_numpy
    print(f"{'in one process':<36}{'s':>8}")
    print(f"{'numpy, vectorised moments':<36}{t_numpy:>8.2f}")
    print(f"{'orrimap: open_mfdataset, one thread':<36}{t_ours:>8.2f}   ratio {ratio:.3f} (target <= {TARGET}: "
          f"{'met' if ratio <= TARGET else 'NOT met'})")
    print(f"{'  of which xarray with no file read':<36}{t_xarray:>8.2f}   ratio {t_xarray / t_numpy:.3f}")

    # Each file on its own: the mean time of one over the first 100, best of 5 * RUNS.
    some = files[:100]
    start = backend.cache.computations
    t_open, t_one, t_all = (best(5 * runs, lambda: read_each_file(some, variables))[0] / len(some)
                            for variables in ([], ["snr"], None))
    computations = (backend.cache.computations - start) / (2 * 5 * runs * len(some))
    print(f"one file opened: {t_open * 1e3:.2f} ms; then its snr read: {(t_one - t_open) * 1e3:.2f} ms, all 12 "
          f"moment variables: {(t_all - t_open) * 1e3:.2f} ms ({(t_all - t_open) / (t_one - t_open):.2f} x); "
          f"the moments computed {computations:g} time(s) per file read")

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
