"""The xarray backend: the data set of convert --to netcdf, found through the entry point,
read lazily, picklable."""
import pathlib
import pickle

import numpy as np
import pytest
import xarray as xr

import orrimap
import orrimap.xarray_backend as backend
from conftest import PEAKS_NHTS, PEAKS_NSETS, POINTS, SCENE_NHTS, SCENE_NSETS, write_spectrum

# Who wrote the data set and when: the only attributes in which the two may differ.
PROVENANCE = ["history", "source"]


def convert(cli, path, netcdf, *options):
    cli("convert", path, "--to", "netcdf", *options, "-o", netcdf)
    return xr.open_dataset(netcdf, engine="netcdf4")


def cli_options(settings):
    """The options of orrimap-cli for the backend's settings."""
    options = []
    for name, value in settings.items():
        if name == "plain":
            options += ["--plain"] if value else []
        else:
            options += ["--" + name.replace("_", "-"), {True: "on", False: "off"}.get(value, value)]
    return options


CONVERTED = [
    # name, file, its data sets and heights, the settings
    ("defaults", "synth", (15, 15), {}),
    ("the point step", "synth", (3, 7), {"averages": 8, "min_width": 2, "point_step": 0.25, "point_unit": "m s-1"}),
    ("a day's scene", "scene", (SCENE_NSETS, SCENE_NHTS), {}),
    ("a day's scene, plain", "scene", (SCENE_NSETS, SCENE_NHTS), {"plain": True}),
    ("a day's scene, every step otherwise", "scene", (SCENE_NSETS, SCENE_NHTS),
     {"clutter": 3, "interference": False, "min_noise_points": 100, "max_peaks": 5, "continuity": False}),
    ("several peaks", "peaks", (PEAKS_NSETS, PEAKS_NHTS), {}),
    ("several peaks, eight of them", "peaks", (PEAKS_NSETS, PEAKS_NHTS), {"max_peaks": 8}),
]


@pytest.mark.parametrize("name, file, dims, settings", CONVERTED, ids=[c[0] for c in CONVERTED])
def test_the_data_set_of_convert(request, cli, tmp_path, name, file, dims, settings):
    nsets, nhts = dims
    path = {"synth": lambda: request.getfixturevalue("synth")(nsets=nsets, nhts=nhts, seed=5),
            "scene": lambda: request.getfixturevalue("scene"),
            "peaks": lambda: request.getfixturevalue("peaks_file")}[file]()
    with convert(cli, path, tmp_path / "run.nc", "--nsets", nsets, "--nhts", nhts, *cli_options(settings)) as written:
        opened = xr.open_dataset(path, engine="orrimap", nsets=nsets, nhts=nhts, **settings)
        # The file's time is the backend's own, for open_mfdataset (test_file_time.py).
        xr.testing.assert_identical(opened.load().drop_vars("time").assign_attrs(
            {a: written.attrs[a] for a in PROVENANCE}), written)
        assert "orrimap 1.02 (Python)" in opened.attrs["source"]
        # identical compares the values of attributes, not their types.
        for ds in (opened, written):
            assert ds.moment_flags.attrs["flag_masks"].dtype == np.uint16
        assert ("peak" in opened.dims) == (settings.get("max_peaks", 3) > 1 and not settings.get("plain"))


@pytest.mark.parametrize("settings, message", [
    ({"max_peaks": 9}, "^max_peaks must be from 1 to 8, not 9$"),
    ({"plain": True, "continuity": True},
     "^plain=True turns every cleaning step off and cannot be given with continuity$"),
    ({"min_noise_points": -1}, "^min_noise_points must be from 0 to 256"),
], ids=["max_peaks 9", "plain with a step", "min_noise_points -1"])
def test_settings_are_refused_before_the_file_is_read(tmp_path, settings, message):
    with pytest.raises(ValueError, match=message):
        xr.open_dataset(tmp_path / "missing.tl", engine="orrimap", nsets=1, nhts=1, **settings)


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
