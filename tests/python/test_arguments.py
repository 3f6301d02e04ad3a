"""The arguments every way into a file takes (load, the xarray backend, open_campaign): a path
holding a NUL is refused, as open refuses it, and nsets and nhts are needed, since a spectrum file
does not record them."""
import os
import pathlib

import numpy as np
import pytest
import xarray as xr

import orrimap
from conftest import POINTS, write_spectrum


def load(path, **dims):
    return orrimap.load(path, **dims)


def open_with_engine(path, **dims):
    return xr.open_dataset(path, engine="orrimap", **dims)


def open_campaign(path, **dims):
    return orrimap.open_campaign([path], **dims).isel(time=0)


OPENERS = {"load": load, "engine": open_with_engine, "campaign": open_campaign}
KINDS = {"str": os.fsdecode, "bytes": os.fsencode, "PathLike": pathlib.PurePosixPath}


@pytest.fixture
def cut_short(tmp_path):
    """'a.tl' followed by a NUL and more: a name the system would end at the NUL, where a file
    a.tl is."""
    write_spectrum(tmp_path / "a.tl", np.ones(2 * POINTS))
    return str(tmp_path / "a.tl") + "\0x"


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("opener", OPENERS)
def test_a_path_with_a_nul_opens_no_file_cut_at_it(cut_short, opener, kind):
    with pytest.raises(ValueError, match="^embedded null byte$"):
        OPENERS[opener](KINDS[kind](cut_short), nsets=1, nhts=2)
    with pytest.raises(ValueError, match="^embedded null byte$"):
        open(KINDS[kind](cut_short))  # what Python itself says


@pytest.mark.parametrize("kind", KINDS)
def test_moments_takes_no_path(cut_short, kind):
    for name in (cut_short, cut_short[:-2]):
        with pytest.raises(TypeError, match=r"not a file's name: orrimap.moments\(orrimap.load"):
            orrimap.moments(KINDS[kind](name))


MISSING = [
    ("neither", {}, "neither is given"),
    ("nsets", {"nhts": 30}, "nsets is not given"),
    ("nhts", {"nsets": 10}, "nhts is not given"),
    ("nsets None", {"nsets": None, "nhts": 30}, "nsets is not given"),
]


@pytest.mark.parametrize("name, dims, which", MISSING, ids=[m[0] for m in MISSING])
@pytest.mark.parametrize("opener", OPENERS)
def test_nsets_and_nhts_are_needed(tmp_path, opener, name, dims, which):
    # A 10 x 30 file: read as 15 x 15 it would show its records under the wrong heights.
    path = write_spectrum(tmp_path / "ten_by_thirty.tl", np.ones(300 * POINTS))
    with pytest.raises(TypeError) as refused:
        OPENERS[opener](path, **dims)
    assert str(refused.value) == (f"nsets and nhts, the data sets and the heights of each, are needed ({which}): "
                                  "a spectrum file does not record its dimensions")


@pytest.mark.parametrize("value, accepted", [(2, True), (np.int16(2), True), (2.0, False), ("2", False)],
                         ids=["int", "numpy integer", "float", "text"])
@pytest.mark.parametrize("opener", OPENERS)
def test_dimensions_are_whole_numbers(tmp_path, opener, value, accepted):
    path = write_spectrum(tmp_path / "four.tl", np.ones(4 * POINTS))
    if accepted:
        assert OPENERS[opener](path, nsets=value, nhts=2).spectrum.shape[:2] == (2, 2)
        return
    with pytest.raises(TypeError, match="^nsets must be a whole number, not "):
        OPENERS[opener](path, nsets=value, nhts=2)


@pytest.mark.parametrize("opener", OPENERS)
def test_a_dimension_beyond_any_int_is_refused_by_the_load(tmp_path, opener):
    path = write_spectrum(tmp_path / "one.tl", np.ones(POINTS))
    with pytest.raises(orrimap.LoadError, match="^Error: NSET and NHTS must each lie in 1..50.$"):
        OPENERS[opener](path, nsets=2**64, nhts=1)
