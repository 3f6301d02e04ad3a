"""orrimap.open_campaign: the data set of open_mfdataset over the backend, built without a data set per file; lazy,
each file's moments computed once for all its variables, its refusals naming the file, picklable."""
import os
import pickle

import dask
import numpy as np
import pytest
import xarray as xr

import orrimap
import orrimap.xarray_backend as backend
from conftest import HEADER_BYTES, PEAKS_NHTS, PEAKS_NSETS, several_peaks, write_spectrum

NSETS, NHTS = 4, 5
DAY_NS = 1798761600 * 10**9  # 2027-01-01 00:00:00 UTC
MINUTE_NS = 60 * 10**9
# The minutes into the day of three files, listed in neither the order of their modification times nor that of
# the times in their names.
MODIFIED = (20, 0, 10)
NAMED = ("p_20270101_001000.tl", "p_20270101_002000.tl", "p_20270101_000000.tl")


@pytest.fixture
def synth_files(synth):
    """Three synthetic files of 4 x 5 records, modified in another order than their names'."""
    paths = []
    for i, minutes in enumerate(MODIFIED):
        paths.append(synth(name=f"run{i}.tl", nsets=NSETS, nhts=NHTS, seed=i + 1))
        os.utime(paths[-1], ns=(DAY_NS + minutes * MINUTE_NS,) * 2)
    return paths


@pytest.fixture
def peaks_files(tmp_path):
    """Three files of records of several peaks, the peaks elsewhere in each, the times in their names."""
    return [write_spectrum(tmp_path / name, np.roll(several_peaks(), 37 * i, axis=-1)) for i, name in enumerate(NAMED)]


@pytest.fixture
def computations():
    """The files loaded and their moments computed since the test began, the cache empty."""
    backend.cache.clear()
    start = backend.cache.computations
    return lambda: backend.cache.computations - start


def open_mfdataset(paths, nsets, nhts, combine="nested", files_per_chunk=None, **arguments):
    nested = {"concat_dim": "time"} if combine == "nested" else {}
    return xr.open_mfdataset(paths, engine="orrimap", combine=combine, parallel=True, nsets=nsets, nhts=nhts,
                             **nested, **arguments)


def assert_identical_but_when_described(campaign, combined):
    # The history's time stamp is when the first file was described, to the second.
    assert campaign.attrs["history"][20:] == combined.attrs["history"][20:]
    xr.testing.assert_identical(campaign, combined.assign_attrs(history=campaign.attrs["history"]))
    # What to_netcdf writes them back as (repr: a fill of NaN is not equal to itself).
    for name, variable in campaign.variables.items():
        assert repr(variable.encoding) == repr(combined[name].encoding), name


CASES = [
    # name, files, the arguments of open_campaign (open_mfdataset's but files_per_chunk)
    ("defaults", "synth", {}),
    ("plain", "synth", {"plain": True}),
    ("every step otherwise, five peaks", "peaks",
     {"clutter": 3, "interference": False, "min_noise_points": 100, "max_peaks": 5, "continuity": False}),
    ("eight peaks, a point step and its unit", "peaks", {"max_peaks": 8, "point_step": 0.25, "point_unit": "m s-1"}),
    ("the spectrum alone", "synth", {"moments": False}),
    ("not decoded", "peaks", {"mask_and_scale": False}),
    ("some variables dropped", "peaks", {"drop_variables": ["spectrum", "peak_snr", "echo_peak"]}),
    ("sorted by modification time", "synth", {"combine": "by_coords"}),
    ("sorted by the names' times, two files a chunk", "peaks",
     {"combine": "by_coords", "time": "name:%Y%m%d_%H%M%S", "files_per_chunk": 2}),
    ("three files a chunk", "synth", {"files_per_chunk": 3}),
]


@pytest.mark.parametrize("name, files, arguments", CASES, ids=[c[0] for c in CASES])
def test_the_data_set_of_open_mfdataset(request, name, files, arguments):
    paths = request.getfixturevalue(f"{files}_files")
    dims = (NSETS, NHTS) if files == "synth" else (PEAKS_NSETS, PEAKS_NHTS)
    campaign = orrimap.open_campaign(paths, nsets=dims[0], nhts=dims[1], **arguments)
    combined = open_mfdataset(paths, *dims, **arguments)
    assert_identical_but_when_described(campaign, combined)
    # The first file's name (which open_mfdataset's combine="by_coords" leaves out).
    assert campaign.encoding == {"source": str(campaign.attrs["source_file"])}
    if arguments.get("combine") == "by_coords":
        assert not np.array_equal(campaign.time.values, xr.open_mfdataset(
            paths, engine="orrimap", combine="nested", concat_dim="time", nsets=dims[0], nhts=dims[1],
            time=arguments.get("time", "mtime")).time.values)
    per_chunk = arguments.get("files_per_chunk", 1)
    for name, variable in campaign.data_vars.items():
        if per_chunk == 1:
            assert variable.chunks == combined[name].chunks, name
        else:
            assert variable.chunks[0] == (per_chunk,) * (3 // per_chunk) + (3 % per_chunk,) * (3 % per_chunk > 0)


def test_opening_reads_no_values_and_a_file_is_computed_once_for_all_its_variables(synth_files, computations,
                                                                                   monkeypatch):
    reads = backend.reads.value
    campaign = orrimap.open_campaign(synth_files, nsets=NSETS, nhts=NHTS)
    assert (backend.reads.value - reads, computations()) == (0, 0)
    # Every variable at once: one read of each file's moment variables, one of its spectrum, even with a cache
    # that keeps nothing.
    monkeypatch.setattr(backend.cache, "budget", 0)
    with dask.config.set(scheduler="threads", num_workers=3):
        loaded = campaign.load()
    assert (backend.reads.value - reads, computations()) == (2 * len(synth_files), len(synth_files))
    for step, path in enumerate(synth_files):
        alone = xr.open_dataset(path, engine="orrimap", nsets=NSETS, nhts=NHTS)
        np.testing.assert_array_equal(loaded.snr[step], alone.snr)
        np.testing.assert_array_equal(loaded.spectrum[step], alone.spectrum)


def test_values_handed_out_are_copies(synth_files, computations):
    campaign = orrimap.open_campaign(synth_files[:1], nsets=NSETS, nhts=NHTS)
    snr = campaign.snr.values
    kept = snr.copy()
    snr[...] = 0
    np.testing.assert_array_equal(campaign.snr.values, kept)
    assert computations() == 1


def test_the_order_of_the_list_a_glob_sorted_by_name_or_one_path(synth_files, tmp_path):
    dims = dict(nsets=NSETS, nhts=NHTS)
    times = [xr.open_dataset(p, engine="orrimap", **dims).time.values[0] for p in synth_files]
    backwards = orrimap.open_campaign(synth_files[::-1], **dims)
    np.testing.assert_array_equal(backwards.time.values, times[::-1])
    assert backwards.attrs["source_file"] == str(synth_files[-1])  # the first file's, as open_mfdataset's
    globbed = orrimap.open_campaign(str(tmp_path / "run*.tl"), **dims)
    np.testing.assert_array_equal(globbed.time.values, times)
    one = orrimap.open_campaign(synth_files[1], **dims)
    np.testing.assert_array_equal(one.time.values, times[1:2])


# A file the load refuses by its size: no file, an unexpected size, fewer records than asked for, a folder.
REFUSED_BY_SIZE = [("no such file", None), ("1000 bytes", 1000), ("fewer records", 2 * 1024 + HEADER_BYTES),
                   ("a folder", "folder")]


@pytest.mark.parametrize("name, size", REFUSED_BY_SIZE, ids=[r[0] for r in REFUSED_BY_SIZE])
def test_a_file_the_load_refuses_by_its_size_is_refused_at_opening_naming_it(synth_files, tmp_path, name, size):
    refused = tmp_path / "refused.tl"
    if size == "folder":
        refused.mkdir()
    elif size is not None:
        refused.write_bytes(b"\0" * size)
    with pytest.raises(orrimap.LoadError) as theirs:
        orrimap.load(refused, nsets=NSETS, nhts=NHTS)
    with pytest.raises(orrimap.LoadError) as ours:
        orrimap.open_campaign([synth_files[0], refused, synth_files[1]], nsets=NSETS, nhts=NHTS)
    assert str(ours.value) == f"{refused}: {theirs.value}"


ARGUMENTS_REFUSED = [
    # name, arguments, what is raised, its message: each before any file is looked at
    ("a setting out of its range", {"max_peaks": 9}, ValueError, "^max_peaks must be from 1 to 8, not 9$"),
    ("nsets beyond the viewer's", {"nsets": 51}, orrimap.LoadError, "^Error: NSET and NHTS must each lie in 1..50.$"),
    ("time='order'", {"time": "order"}, ValueError, "^time='order' is no time of a file: give time='mtime'"),
    ("a rule of no time", {"time": "name:"}, ValueError, "^time: name: needs a pattern"),
    ("another combine", {"combine": "by_time"}, ValueError,
     "^combine must be one of 'nested', 'by_coords', not 'by_time'$"),
    ("no file a chunk", {"files_per_chunk": 0}, ValueError, "^files_per_chunk must be 1 or more, not 0$"),
    ("a name without a time", {"time": "name:%Y%m%d"}, ValueError,
     "^.*missing.tl: the name does not hold a time of the form %Y%m%d$"),
]


@pytest.mark.parametrize("name, arguments, error, message", ARGUMENTS_REFUSED, ids=[a[0] for a in ARGUMENTS_REFUSED])
def test_refused_arguments(tmp_path, name, arguments, error, message):
    with pytest.raises(error, match=message):
        orrimap.open_campaign([tmp_path / "missing.tl"], **{"nsets": 1, "nhts": 1, **arguments})


def test_no_files_to_open(tmp_path):
    for paths in ([], str(tmp_path / "*.tl")):
        with pytest.raises(OSError, match="^no files to open$"):
            orrimap.open_campaign(paths, nsets=1, nhts=1)


def test_a_file_refused_when_read_is_named_by_the_computation(synth_files, computations):
    campaign = orrimap.open_campaign(synth_files, nsets=NSETS, nhts=NHTS)
    # The same size, a NaN among the values.
    spoilt = bytearray(synth_files[1].read_bytes())
    spoilt[HEADER_BYTES + 40:HEADER_BYTES + 44] = bytes.fromhex("7FC00000")
    synth_files[1].write_bytes(spoilt)
    for variable in ("snr", "spectrum"):
        with pytest.raises(orrimap.LoadError) as refused:
            campaign[variable].values
        assert str(refused.value) == f"{synth_files[1]}: Error: Data convert error."


def test_a_pickled_campaign_holds_its_files_not_their_values(synth):
    paths = [synth(name=f"big{i}.tl", nsets=50, nhts=18, seed=i) for i in range(3)]
    campaign = orrimap.open_campaign(paths, nsets=50, nhts=18)
    reads = backend.reads.value
    pickled = pickle.dumps(campaign)
    assert backend.reads.value == reads
    assert len(pickled) < campaign.spectrum.nbytes / 20
    xr.testing.assert_identical(pickle.loads(pickled).load(), campaign.load())
