"""Spectrum files of the ORRIMAP viewer in Python.

A spectrum file is an optional 128-byte header block followed by records of 256 big-endian
float32 values; the file carries no dimensions, so you say how many data sets (nsets) and
heights per data set (nhts) to read: both are needed. Records, points, data sets and heights
are numbered from 1. A path is a str, bytes or os.PathLike; one holding a NUL is refused
(ValueError), as open refuses it.

load(path, nsets, nhts)
    The first nsets x nhts records, loaded as the viewer loads them: .spectrum (a read-only
    float32 array (nsets, nhts, 256) over the loaded values), .minimum, .maximum,
    .second_lowest, .records_in_file, .negative_values. A file the viewer refuses raises
    LoadError with the viewer's message.
moments(values_or_loaded, *, averages=1, min_width=3, point_step=1.0, clutter=12, interference=True,
        min_noise_points=32, max_peaks=3, continuity=True, plain=False, peaks=False)
    The spectral moments of every record as orrimap-cli moments computes them with the same
    settings, as a dict of numpy arrays: the cleaning steps on unless turned off, plain=True every
    one off (the single-peak moments; not with a step's argument). With peaks=True also every
    peak's quantities (peak_snr, ...) on a last axis of max_peaks and echo_index, the echo's place
    on it from 0 (-1: no peak).

With xarray installed, xarray.open_dataset(path, engine="orrimap", nsets=..., nhts=...) opens a
spectrum file as the data set orrimap-cli convert --to netcdf writes with the same settings (the
peaks' variables among them), with the file's time (orrimap.xarray_backend).

open_campaign(paths, *, nsets, nhts, time="mtime", combine="nested", files_per_chunk=1, ...)
    With xarray and Dask: many files (a glob pattern or a list) as one data set along time, lazily,
    the one xarray.open_mfdataset(paths, engine="orrimap", combine=combine, concat_dim="time")
    gives with the same settings (those of the backend), built without a data set per file: each
    file's moments computed once for all its variables when one is read, a file refused by its size
    at opening and by its values when read, either naming it (orrimap.campaign).
"""
from orrimap._orrimap import LoadedSpectra, LoadError, __version__, load, moments

__all__ = ["LoadError", "LoadedSpectra", "__version__", "load", "moments", "open_campaign"]

# Named where they are used from.
LoadError.__module__ = LoadedSpectra.__module__ = __name__


def __getattr__(name):
    # open_campaign needs xarray and Dask, which the rest of the module does without: imported when
    # first asked for.
    if name == "open_campaign":
        from orrimap.campaign import open_campaign

        return open_campaign
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
