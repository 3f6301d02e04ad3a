"""The moments of a file computed once for all its moment variables and shared by the data sets
of that file in the process; the cache that holds them: its key, its budget, its threads."""
import collections
import os
import threading

import numpy as np
import pytest
import xarray as xr

import orrimap
import orrimap.xarray_backend as backend
from conftest import POINTS, write_spectrum
from orrimap.file_cache import FileCache

# Every moment variable with the default settings: each record's echo, then every peak's.
PEAK_QUANTITIES = ["peak_point", "left_point", "right_point", "signal_points", "signal_power", "snr", "doppler_shift",
                   "spectral_width", "skewness", "kurtosis"]
MOMENT_VARIABLES = (["noise_level", "noise_max", "noise_std", "noise_points", *PEAK_QUANTITIES, "moment_flags",
                     "peak_count", "unfolded_shift", "echo_peak"] + ["peak_" + q for q in PEAK_QUANTITIES])


@pytest.fixture
def computations():
    """The files loaded and their moments computed since the test began, the cache empty."""
    backend.cache.clear()
    start = backend.cache.computations
    return lambda: backend.cache.computations - start


def open_run(path, **settings):
    return xr.open_dataset(path, engine="orrimap", nsets=4, nhts=5, **settings)


def test_every_moment_variable_of_a_file_from_one_computation(synth, computations):
    path = synth(nsets=4, nhts=5)
    first = open_run(path)
    assert sorted(v for v in first.data_vars if v != "spectrum") == sorted(MOMENT_VARIABLES)
    assert computations() == 0  # opening computes none
    first.spectrum.values
    assert computations() == 0  # the spectrum needs none
    values = {name: first[name].values for name in MOMENT_VARIABLES}
    assert computations() == 1
    # Another data set of the same file and settings shares them.
    second = open_run(path).load()
    assert computations() == 1
    for name in MOMENT_VARIABLES:
        np.testing.assert_array_equal(second[name].values, values[name], err_msg=name)
    m = orrimap.moments(orrimap.load(path, nsets=4, nhts=5))
    np.testing.assert_array_equal(values["snr"], m["snr"])


def test_other_settings_and_a_file_written_anew_are_computed_anew(tmp_path, computations):
    path = write_spectrum(tmp_path / "run.tl", np.tile(np.float32([1.0] * 100 + [50.0] * 5 + [1.0] * 151), 20))
    os.utime(path, (1798761600, 1798761600))
    shift = open_run(path).doppler_shift.values
    np.testing.assert_array_equal(open_run(path, point_step=0.5).doppler_shift.values, shift * 0.5)
    assert computations() == 2
    # The same size, the peak elsewhere, and another modification time.
    write_spectrum(path, np.tile(np.float32([1.0] * 110 + [50.0] * 5 + [1.0] * 141), 20))
    os.utime(path, (1798761601, 1798761601))
    np.testing.assert_array_equal(open_run(path).doppler_shift.values, shift + 10)
    assert computations() == 3


# Each setting of the moments apart from the defaults; the same settings given in two ways.
OTHER_SETTINGS = [{"averages": 2}, {"min_width": 4}, {"point_step": 2.0}, {"point_unit": "m s-1"}, {"clutter": 0},
                  {"interference": False}, {"min_noise_points": 0}, {"max_peaks": 2}, {"continuity": False}]


def test_every_setting_is_part_of_the_key(synth, computations):
    path = synth(nsets=4, nhts=5)
    open_run(path).snr.values
    for i, settings in enumerate(OTHER_SETTINGS, start=2):
        open_run(path, **settings).snr.values
        assert computations() == i, settings
    # plain=True is every step off, however they are said; a default given is the default.
    open_run(path, plain=True).snr.values
    computed = computations()
    open_run(path, clutter=0, interference=False, min_noise_points=0, max_peaks=1, continuity=False).snr.values
    open_run(path, clutter=12, max_peaks=3, plain=False).snr.values
    assert computations() == computed


def test_writing_into_what_a_data_set_gives_changes_no_other(synth, computations):
    path = synth(nsets=4, nhts=5)
    snr = open_run(path).snr.values
    kept = snr.copy()
    snr[...] = 0
    loaded = open_run(path).load()
    loaded.snr[0, 0] = -1.0
    np.testing.assert_array_equal(open_run(path).snr.values, kept)
    assert computations() == 1


def test_a_file_refused_when_read_is_refused_at_every_read(tmp_path, computations):
    path = write_spectrum(tmp_path / "run.tl", np.ones(20 * POINTS))
    opened = open_run(path)
    path.write_bytes(b"\0" * 1000)
    for _ in range(2):
        with pytest.raises(orrimap.LoadError, match="^Error: Unexpected file size.$"):
            opened.snr.values
    assert len(backend.cache) == 0


Request = collections.namedtuple("Request", "path")


def files(tmp_path, count):
    paths = []
    for i in range(count):
        paths.append(tmp_path / f"f{i}")
        paths[-1].write_bytes(b"x")
    return [Request(str(p)) for p in paths]


def kilobyte(request):
    return {"v": np.zeros(1000, dtype=np.uint8)}


def test_the_cache_keeps_to_its_budget_the_oldest_giving_way(tmp_path):
    cache = FileCache(kilobyte, budget=3000)
    requests = files(tmp_path, 5)
    for r in requests:
        cache.moment_values(r)
    assert (len(cache), cache.computations) == (3, 5)
    for r in requests[2:]:
        cache.moment_values(r)
    assert cache.computations == 5
    cache.moment_values(requests[0])
    assert (len(cache), cache.computations) == (3, 6)
    # One file over the budget is still kept, alone.
    cache.budget = 500
    cache.moment_values(requests[1])
    assert len(cache) == 1
    cache.moment_values(requests[1])
    assert cache.computations == 7
    with pytest.raises(ValueError, match="read-only"):
        cache.moment_values(requests[1])["v"][0] = 1


def test_a_file_asked_for_by_two_threads_at_once_is_read_once(tmp_path):
    started, release = threading.Event(), threading.Event()

    def slow(request):
        started.set()
        release.wait(10)
        return kilobyte(request)

    cache = FileCache(slow, budget=10**6)
    request = files(tmp_path, 1)[0]
    results = []
    threads = [threading.Thread(target=lambda: results.append(cache.moment_values(request))) for _ in range(2)]
    threads[0].start()
    started.wait(10)
    threads[1].start()
    release.set()
    for t in threads:
        t.join()
    assert cache.computations == 1
    assert results[0] is results[1]


def test_a_failed_read_leaves_nothing_behind(tmp_path):
    failures = [RuntimeError("once")]

    def flaky(request):
        if failures:
            raise failures.pop()
        return kilobyte(request)

    cache = FileCache(flaky, budget=10**6)
    request = files(tmp_path, 1)[0]
    with pytest.raises(RuntimeError):
        cache.moment_values(request)
    assert len(cache) == 0
    cache.moment_values(request)
    assert (len(cache), cache.computations) == (1, 1)
