"""The xarray backend: the data set of convert --to netcdf, found through the entry point,
read lazily, picklable."""
import pathlib
import pickle

import numpy as np
import pytest
import xarray as xr

import orrimap
import orrimap.xarray_backend as backend
from conftest import POINTS, write_spectrum

# Who wrote the data set and when: the only attributes in which the two may differ.
PROVENANCE = ["history", "source"]


def convert(cli, path, netcdf, *options):
    cli("convert", path, "--to", "netcdf", *options, "-o", netcdf)
    return xr.open_dataset(netcdf, engine="netcdf4")


@pytest.mark.parametrize("dims, settings", [
    ((15, 15), {}),
    ((3, 7), {"averages": 8, "min_width": 2, "point_step": 0.25, "point_unit": "m s-1"}),
])
def test_the_data_set_of_convert(synth, cli, tmp_path, dims, settings):
    nsets, nhts = dims
    path = synth(nsets=nsets, nhts=nhts, seed=5)
    options = ["--nsets", nsets, "--nhts", nhts]
    for name, value in settings.items():
        options += ["--" + name.replace("_", "-"), value]
    with convert(cli, path, tmp_path / "run.nc", *options) as written:
        opened = xr.open_dataset(path, engine="orrimap", nsets=nsets, nhts=nhts, **settings)
        # The file's time is the backend's own, for open_mfdataset (test_file_time.py).
        xr.testing.assert_identical(opened.load().drop_vars("time").assign_attrs(
            {a: written.attrs[a] for a in PROVENANCE}), written)
        assert "orrimap 1.02 (Python)" in opened.attrs["source"]


def test_the_entry_point_and_the_extension(synth):
    assert isinstance(xr.backends.list_engines()["orrimap"], backend.OrrimapBackendEntrypoint)
    path = synth(name="run.tl", nsets=2, nhts=2)
    # No engine named: the extension chooses it.
    with xr.open_dataset(path, nsets=2, nhts=2) as opened:
        assert opened.spectrum.shape == (2, 2, POINTS)


@pytest.mark.parametrize("name, can_open", [
    ("run1.tl", True), ("RUN1.TL", True), (b"run1.tl", True), (pathlib.Path("data/run1.tl"), True),
    ("run1.nc", False), ("run1.tl.gz", False), ("tl", False), (17, False),
])
def test_guess_can_open(name, can_open):
    assert backend.OrrimapBackendEntrypoint().guess_can_open(name) == can_open


def test_without_the_moments(synth):
    with xr.open_dataset(synth(nsets=2, nhts=3), engine="orrimap", nsets=2, nhts=3, moments=False) as opened:
        assert set(opened.variables) == {"time", "set", "height", "point", "spectrum"}


def test_nothing_is_read_before_the_values_are_asked_for(tmp_path):
    path = write_spectrum(tmp_path / "late.tl", np.ones(2 * POINTS))
    reads = backend.reads.value
    opened = xr.open_dataset(path, engine="orrimap", nsets=1, nhts=2)
    assert backend.reads.value == reads
    # Values written after the opening are the ones the data set gives.
    write_spectrum(path, np.full(2 * POINTS, 7.0))
    np.testing.assert_array_equal(opened.spectrum.values, 7.0)
    assert backend.reads.value == reads + 1
    np.testing.assert_array_equal(opened.spectrum[0, 1, 10:12].values, [7.0, 7.0])


def test_a_refused_file_fails_at_opening(tmp_path):
    path = tmp_path / "short.tl"
    path.write_bytes(b"\0" * 1000)
    with pytest.raises(orrimap.LoadError, match="^Error: Unexpected file size.$"):
        xr.open_dataset(path, engine="orrimap", nsets=1, nhts=1)


def test_a_pickled_data_set_holds_where_its_file_is_not_its_values(synth):
    path = synth(nsets=50, nhts=18)
    opened = xr.open_dataset(path, engine="orrimap", nsets=50, nhts=18)
    reads = backend.reads.value
    pickled = pickle.dumps(opened)
    assert backend.reads.value == reads
    assert len(pickled) < opened.spectrum.nbytes / 20
    restored = pickle.loads(pickled)
    xr.testing.assert_identical(restored.load(), opened.load())
