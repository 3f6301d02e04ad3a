"""A campaign in xarray: each file's time by the rule of orrimap-cli's --time, the files set
along it by open_mfdataset, sorted by it, and the README's plot."""
import csv
import io
import os
import re

import matplotlib
import numpy as np
import pytest
import xarray as xr

import orrimap
from conftest import POINTS, write_spectrum

matplotlib.use("Agg")

DAY_NS = 1798761600 * 10**9  # 2027-01-01 00:00:00 UTC
NSETS, NHTS = 2, 3

# Three files whose names and modification times put them in two other orders than the list's.
# name, minutes into the day in the name, modification time after DAY_NS in ns
FILES = [
    ("b_20270101_002000.tl", 20, 5 * 60 * 10**9 + 123456789),
    ("a_20270101_000000.tl", 0, 15 * 60 * 10**9 + 1),
    ("c_20270101_001000.tl", 10, 0),
]


@pytest.fixture
def campaign(tmp_path):
    paths = []
    for i, (name, _, modified) in enumerate(FILES):
        values = np.full(NSETS * NHTS * POINTS, 1.0 + i, dtype=np.float32)
        values[::POINTS] = 100.0 * (i + 1)  # a peak per record, so that each file's snr differs
        path = write_spectrum(tmp_path / name, values)
        os.utime(path, ns=(DAY_NS + modified, DAY_NS + modified))
        paths.append(path)
    return paths


def cli_times(cli, paths, rule):
    """{file: time} as orrimap-cli moments --time prints them."""
    text = cli("moments", *paths, "--nsets", NSETS, "--nhts", NHTS, "--time", rule, "--format", "csv").decode()
    return {row["file"]: np.datetime64(row["time"].rstrip("Z"), "ns") for row in csv.DictReader(io.StringIO(text))}


@pytest.mark.parametrize("rule", ["mtime", "name:%Y%m%d_%H%M%S"])
def test_the_times_of_the_command_line(campaign, cli, rule):
    theirs = cli_times(cli, campaign, rule)
    for path in campaign:
        with xr.open_dataset(path, engine="orrimap", nsets=NSETS, nhts=NHTS, time=rule) as ds:
            assert ds.time.dtype == np.dtype("datetime64[ns]")
            assert ds.time.dims == ("time",)
            assert ds.time.values[0] == theirs[str(path)], path
            assert ds.time.attrs == {"standard_name": "time", "long_name": "time of the file"}
            assert ds.snr.dims == ("set", "height")


def test_the_default_is_the_modification_time_to_the_nanosecond(campaign):
    with xr.open_dataset(campaign[0], engine="orrimap", nsets=NSETS, nhts=NHTS) as ds:
        assert ds.time.values[0] == np.datetime64(DAY_NS + FILES[0][2], "ns")


@pytest.mark.parametrize("rule, order", [("mtime", [2, 0, 1]), ("name:%Y%m%d_%H%M%S", [1, 2, 0])])
def test_open_mfdataset_sets_the_files_along_time_and_sorts_them(campaign, rule, order):
    options = dict(engine="orrimap", nsets=NSETS, nhts=NHTS, time=rule)
    alone = [xr.open_dataset(p, **options).load() for p in campaign]
    nested = xr.open_mfdataset(campaign, combine="nested", concat_dim="time", **options)
    np.testing.assert_array_equal(nested.time.values, [a.time.values[0] for a in alone])
    by_time = xr.open_mfdataset(campaign, combine="by_coords", **options)
    assert by_time.snr.dims == ("time", "set", "height")
    np.testing.assert_array_equal(by_time.time.values, [alone[i].time.values[0] for i in order])
    assert np.all(np.diff(by_time.time.values) > np.timedelta64(0))
    for step, i in enumerate(order):
        np.testing.assert_array_equal(by_time.snr.isel(time=step).values, alone[i].snr.values)
        np.testing.assert_array_equal(by_time.spectrum.isel(time=step).values, alone[i].spectrum.values)

    # The README's plot: one data set's section over the campaign's time.
    by_time.snr.sel(set=1).plot(x="time")
    matplotlib.pyplot.close("all")


def test_a_name_without_a_time_is_refused_naming_the_file(campaign, tmp_path):
    timeless = write_spectrum(tmp_path / "noon.tl", np.ones(NSETS * NHTS * POINTS))
    with pytest.raises(ValueError) as refused:
        xr.open_mfdataset([campaign[0], timeless], engine="orrimap", nsets=NSETS, nhts=NHTS,
                          time="name:%Y%m%d_%H%M%S", combine="by_coords")
    assert str(refused.value) == f"{timeless}: the name does not hold a time of the form %Y%m%d_%H%M%S"


def test_a_name_without_a_time_is_refused_before_the_load(tmp_path):
    # No file at all: the name's rule speaks first, as with the command line.
    with pytest.raises(ValueError, match="the name does not hold a time"):
        xr.open_dataset(tmp_path / "missing.tl", engine="orrimap", nsets=1, nhts=1, time="name:%Y%m%d")
    with pytest.raises(orrimap.LoadError, match="^Error: The file does not exist.$"):
        xr.open_dataset(tmp_path / "missing.tl", engine="orrimap", nsets=1, nhts=1)


@pytest.mark.parametrize("rule, message", [
    ("order", "^time='order' numbers the files of a campaign"),
    ("name:", "^time: name: needs a pattern"),
    ("name:%Y%b", "^time: an unknown conversion %b"),
    ("utc", "^time: 'utc' is none of mtime, order, name:FORMAT$"),
])
def test_refused_rules(campaign, rule, message):
    with pytest.raises(ValueError, match=message):
        xr.open_dataset(campaign[0], engine="orrimap", nsets=NSETS, nhts=NHTS, time=rule)


def test_a_time_beyond_datetime64_is_refused_naming_the_file(tmp_path):
    path = write_spectrum(tmp_path / "run_29991231.tl", np.ones(POINTS))
    with pytest.raises(ValueError, match="^" + re.escape(f"{path}: its time lies outside the years that datetime64")):
        xr.open_dataset(path, engine="orrimap", nsets=1, nhts=1, time="name:%Y%m%d")
