# A campaign in Python, three ways, in one process each time: the mean SNR profile (over the files
# and the data sets, for each height) of FILES spectrum files of 50 x 18 records
#   orrimap  xarray.open_mfdataset(engine="orrimap", parallel=True) and the mean of its snr, run
#            by Dask's scheduler in this process on one thread: with the moments' defaults (every
#            cleaning step on, three peaks per record) and with plain=True (every step off);
#   opener   orrimap.open_campaign over the same files with the same settings, the same mean, on
#            the same one thread: one file a chunk (open_mfdataset's chunks), and with the defaults
#            ten files a chunk too;
#   numpy    each file read with numpy, the moments of its records computed vectorised over the
#            records (sorted prefix sums for the noise, the region by masks: the single-peak
#            definitions, which plain=True computes), and the mean;
# beside open_mfdataset, xarray's own part of it: the same open_mfdataset and mean over an engine
# that hands out one file's data set (of those settings) already in memory, reading nothing; then
# open_mfdataset with the defaults and xarray's options for many files (parallel=False,
# coords="minimal" with compat="override", join="override", data_vars="minimal", and the backend's
# drop_variables of all but snr), each said to give the profile of the defaults or not. Every run
# of ours is cold: the moments' cache is emptied before it, so that no run reuses another's
# moments. Then one file: its snr read against every moment variable read (the moments computed
# once for all of them), each from a data set opened anew with nothing kept from before, and one
# file's moment variables as the binding computes them (load, moments, arrays). Then, with the
# defaults, open_mfdataset and the opener (one file and ten files a chunk) on a LocalCluster of one
# worker process and of two. Prints the times (best of RUNS), the ratios against the peer and the
# target, and the speed-ups; fails when the plain profile differs from numpy's, the opener's from
# open_mfdataset's of the same settings, or a cluster's profile from the one-thread profile.
#   compare_python.py FOLDER_OF_FILES [RUNS]
import glob
import os
import sys
import time

import dask
import numpy as np
import xarray as xr

import orrimap  # the module of the build, on PYTHONPATH
import orrimap.xarray_backend as backend
from orrimap import _orrimap
from xarray.backends import BackendEntrypoint

# The moments' numpy peer, the same vectorised form that scripts/compare_moments.py times.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_moments import moments as numpy_moments  # noqa: E402

NSETS, NHTS, POINTS = 50, 18, 256
SNR_DB = 9  # the column of snr among the 15 moments
HEADER = 128
TARGET = 0.1
# Files a chunk of the opener's with more than one.
MANY_PER_CHUNK = 10


def numpy_profile(files):
    snr = np.empty((len(files), NSETS, NHTS))
    for i, name in enumerate(files):
        values = np.fromfile(name, dtype=">f4", count=NSETS * NHTS * POINTS, offset=HEADER)
        snr[i] = numpy_moments(values.reshape(-1, POINTS))[:, SNR_DB].reshape(NSETS, NHTS)
    return np.nanmean(snr, axis=(0, 1))


def mean_profile(campaign):
    return campaign.snr.mean([d for d in ("time", "set") if d in campaign.snr.dims]).compute().values


def orrimap_profile(files, engine="orrimap", **options):
    options = {"combine": "nested", "concat_dim": "time", "parallel": True, **options}
    return mean_profile(xr.open_mfdataset(files, engine=engine, nsets=NSETS, nhts=NHTS, **options))


def opener_profile(files, **settings):
    return mean_profile(orrimap.open_campaign(files, nsets=NSETS, nhts=NHTS, **settings))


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


def empty_cache():
    """Empties the moments' cache of this process (and, sent by Client.run, of a worker's)."""
    import orrimap.xarray_backend

    orrimap.xarray_backend.cache.clear()


def best(runs, job, client=None):
    """The shortest of `runs` runs of `job`, each cold (the cache emptied before it, here and on the
    workers of `client`), and the result of the last."""
    times = []
    for _ in range(runs):
        empty_cache()
        if client is not None:
            client.run(empty_cache)
        start = time.perf_counter()
        result = job()
        times.append(time.perf_counter() - start)
    return min(times), result


def row(label, seconds, peer=None):
    text = f"{label:<58}{seconds:>8.2f}"
    if peer is not None:
        ratio = seconds / peer
        text += f"   ratio {ratio:.3f} (target <= {TARGET}: {'met' if ratio <= TARGET else 'NOT met'})"
    print(text)


def fail(message, *values):
    print("error:", message, *values, file=sys.stderr)
    sys.exit(1)


# The settings the campaign is timed with.
SETTINGS = {"defaults": {}, "plain": {"plain": True}}


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    files = sorted(glob.glob(os.path.join(folder, "*.tl")))
    print(f"{len(files)} files of {NSETS} x {NHTS} records; best of {runs} runs; load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")

    t_numpy, p_numpy = best(runs, lambda: numpy_profile(files))
    print(f"{'in one process, one thread':<58}{'s':>8}")
    row("numpy, vectorised single-peak moments", t_numpy)
    profiles, opener_times = {}, {}
    # The opening and the computing alike on this thread.
    with dask.config.set(scheduler="synchronous"):
        for name, settings in SETTINGS.items():
            t_ours, profiles[name] = best(runs, lambda: orrimap_profile(files, **settings))
            InMemory.loaded = xr.open_dataset(files[0], engine="orrimap", nsets=NSETS, nhts=NHTS, **settings).load()
            t_xarray, _ = best(runs, lambda: orrimap_profile(files, InMemory))
            opener_times[name], profile = best(runs, lambda: opener_profile(files, **settings))
            row(f"orrimap, {name}: open_mfdataset", t_ours, t_numpy)
            print(f"{'  of which xarray with no file read':<58}{t_xarray:>8.2f}   ratio {t_xarray / t_numpy:.3f}")
            row(f"orrimap, {name}: open_campaign", opener_times[name], t_numpy)
            # One file a chunk: the same reduction as open_mfdataset's, to the bit.
            if not np.array_equal(profile, profiles[name]):
                fail(f"the opener's and open_mfdataset's mean SNR profiles ({name}) differ:", profile, profiles[name])
        t_many, profile = best(runs, lambda: opener_profile(files, files_per_chunk=MANY_PER_CHUNK))
        row(f"orrimap, defaults: open_campaign, {MANY_PER_CHUNK} files a chunk", t_many, t_numpy)
        if not np.allclose(profile, profiles["defaults"], rtol=1e-12, atol=0):
            fail(f"the opener's profile of {MANY_PER_CHUNK} files a chunk differs:", profile, profiles["defaults"])
    # The peer computes the single-peak definitions: the plain profile is the one to agree with it.
    if not np.allclose(profiles["plain"], p_numpy, rtol=1e-9, atol=0):
        fail("the plain and the numpy mean SNR profiles differ:", profiles["plain"], p_numpy)
    print(f"the defaults' mean SNR profile against the plain one: "
          f"{np.max(np.abs(profiles['defaults'] - profiles['plain'])):.3g} dB apart at most")

    # open_mfdataset's options for many files, with the defaults.
    everything = xr.open_dataset(files[0], engine="orrimap", nsets=NSETS, nhts=NHTS).data_vars
    minimal = {"coords": "minimal", "compat": "override"}
    snr_alone = {"drop_variables": [v for v in everything if v != "snr"]}
    options = {
        "parallel=False": {"parallel": False},
        'coords="minimal", compat="override"': minimal,
        '  and join="override"': {**minimal, "join": "override"},
        '  and data_vars="minimal"': {**minimal, "data_vars": "minimal"},
        "drop_variables: all but snr": snr_alone,
        '  and coords="minimal", compat="override"': {**minimal, **snr_alone},
    }
    print("open_mfdataset with the defaults and xarray's options for many files, one thread:")
    with dask.config.set(scheduler="synchronous"):
        for label, given in options.items():
            t, profile = best(runs, lambda: orrimap_profile(files, **given))
            same = profile.shape == profiles["defaults"].shape and np.array_equal(profile, profiles["defaults"])
            print(f"{'  ' + label:<58}{t:>8.2f}   ratio {t / t_numpy:.3f}; "
                  f"{'the same profile' if same else 'NOT the profile of the files (the first file alone)'}")

    # Each file on its own: the mean time of one over the first 100, best of 5 * RUNS.
    some = files[:100]
    moment_count = len([v for v in xr.open_dataset(some[0], engine="orrimap", nsets=NSETS, nhts=NHTS).data_vars
                        if v != "spectrum"])
    start = backend.cache.computations
    t_open, t_one, t_all = (best(5 * runs, lambda: read_each_file(some, variables))[0] / len(some)
                            for variables in ([], ["snr"], None))
    computations = (backend.cache.computations - start) / (2 * 5 * runs * len(some))
    print(f"one file opened: {t_open * 1e3:.2f} ms; then its snr read: {(t_one - t_open) * 1e3:.2f} ms, all "
          f"{moment_count} moment variables: {(t_all - t_open) * 1e3:.2f} ms "
          f"({(t_all - t_open) / (t_one - t_open):.2f} x); the moments computed {computations:g} time(s) per file read")
    for name, settings in SETTINGS.items():
        given = _orrimap.moment_settings(settings)
        t_file, _ = best(5 * runs, lambda: [_orrimap.moment_values(f, NSETS, NHTS, given, "") for f in some])
        print(f"{name}: one file's moment variables in the binding (load, moments, arrays): "
              f"{t_file / len(some) * 1e3:.2f} ms; open_campaign: {opener_times[name] / len(files) * 1e3:.2f} ms "
              f"a file, all told")

    import distributed
    # Each way, and how near its profile must be to the one thread's: the same to the bit with one file a
    # chunk (the same reduction), to rounding with more.
    ways = {"open_mfdataset": (lambda: orrimap_profile(files), 0),
            "open_campaign": (lambda: opener_profile(files), 0),
            f"open_campaign, {MANY_PER_CHUNK} files a chunk":
            (lambda: opener_profile(files, files_per_chunk=MANY_PER_CHUNK), 1e-12)}
    cluster_times = {}
    print("with the defaults, on a LocalCluster of worker processes of one thread:")
    for workers in (1, 2):
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None, silence_logs=40) as cluster, \
                distributed.Client(cluster) as client:
            orrimap_profile(files[:workers * 2])  # the workers import what they need
            for way, (job, rtol) in ways.items():
                cluster_times[way, workers], profile = best(runs, job, client)
                if not np.allclose(profile, profiles["defaults"], rtol=rtol, atol=0):
                    fail(f"the cluster's profile ({way}) differs from the one thread's")
                row(f"  {way}, {workers} worker(s)", cluster_times[way, workers])
    for way in ways:
        print(f"speed-up from one worker to two, {way}: {cluster_times[way, 1] / cluster_times[way, 2]:.2f}")


if __name__ == "__main__":
    main()
