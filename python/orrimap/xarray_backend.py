"""Spectrum files as xarray data sets: xarray.open_dataset(path, engine="orrimap", nsets=..., nhts=...).

The data set is the one orrimap-cli convert --to netcdf writes, taken from the same description
of it (its dimensions, coordinates, variables, attributes): dimensions set, height and point;
the spectrum on (set, height, point) and the spectral moments of each record on (set, height),
with several peaks (max_peaks above 1, the default 3) a dimension peak and every peak's moments on
(set, height, peak) and echo_peak; the settings of the moments those of orrimap-cli (the cleaning
steps on unless turned off, plain=True every one off); decoded as xarray decodes that file (NaN
where a moment or a point is not defined). Beside them,
the file's time (by the rule of orrimap-cli's --time: its modification time or a time in its
name, UTC) as the coordinate of a dimension time of one step, along which xarray.open_mfdataset
sets the files (combine="nested", concat_dim="time") or sorts them (combine="by_coords").

Opening loads the file once and computes no moments: what the load finds (minimum, maximum,
second lowest value) are attributes, and a file the viewer refuses raises orrimap.LoadError at
once. The variables' values are not kept by the data set: each is read when it is asked for
(.values, .load(), .compute()); the first moment variable asked for loads the file and computes
its moments once for all of them (orrimap.file_cache). So a data set holds only where its file is
and how to read it, and pickles as that, which lets xarray.open_mfdataset(..., parallel=True)
run its files on the workers of a Dask cluster. For hundreds of files, orrimap.open_campaign gives
the data set of open_mfdataset without xarray's work on a data set per file.
"""
import os
import threading
from dataclasses import dataclass

import numpy as np
from xarray import Dataset, Variable, conventions
from xarray.backends import BackendArray, BackendEntrypoint
from xarray.core import indexing

from orrimap import _orrimap
from orrimap.file_cache import MEGABYTES, FileCache

_EXTENSION = ".tl"


@dataclass(frozen=True)
class FileRequest:
    """A spectrum file and how it is read: all a lazy variable keeps, and the key of its moments in
    the cache. The settings of the moments are stated whole (orrimap._orrimap.moment_settings), so
    that one computation has one key however its settings were given."""

    path: str  # or bytes, absolute
    nsets: int
    nhts: int
    point_unit: str
    averages: int
    min_width: int
    point_step: float
    clutter: int
    interference: bool
    min_noise_points: int
    max_peaks: int
    continuity: bool

    def settings(self):
        """The settings of the moments, {name: value}."""
        return {name: getattr(self, name) for name in _SETTINGS}

    def values(self, names):
        """{name: values} of the variables `names`, read now."""
        return _orrimap.variable_values(self.path, self.nsets, self.nhts, self.settings(), self.point_unit,
                                        list(names))

    def moment_values(self):
        """{name: values} of every moment variable, read now: one load, the moments computed once."""
        return _orrimap.moment_values(self.path, self.nsets, self.nhts, self.settings(), self.point_unit)


# The names of the settings of the moments, as the module states them.
_SETTINGS = tuple(_orrimap.moment_settings({}))


class ReadCount:
    """How many times values of the variables were read from files in this process."""

    def __init__(self):
        self._lock = threading.Lock()
        self.value = 0

    def add(self):
        with self._lock:
            self.value += 1


reads = ReadCount()


# The moment variables of the files read last in this process; cache.computations counts the
# files loaded and their moments computed for them.
cache = FileCache(lambda request: request.moment_values(), MEGABYTES * 2**20)


def read_variable(request, name, moment):
    """The values of the variable `name` of the file `request` names: a moment variable from the
    cache (read with the others of its file when not there), the spectrum from the file now."""
    if moment:
        return read_moment_variables(request)[name]
    reads.add()
    return request.values([name])[name]


def read_moment_variables(request):
    """{name: values} of every moment variable of the file `request` names, from the cache (read
    with the others of its file when not there): the cache's arrays, shared and read-only."""
    reads.add()
    return cache.moment_values(request)


class SpectrumVariableArray(BackendArray):
    """One variable of a spectrum file, read when indexed."""

    def __init__(self, request, name, shape, dtype, moment):
        self.request = request
        self.name = name
        self.shape = shape
        self.dtype = np.dtype(dtype)
        self.moment = moment

    def __getitem__(self, key):
        return indexing.explicit_indexing_adapter(key, self.shape, indexing.IndexingSupport.BASIC,
                                                  self._read)

    def _read(self, key):
        values = read_variable(self.request, self.name, self.moment)[key]
        # A moment variable's values are the cache's, shared: what is handed on is a copy.
        return np.array(values) if self.moment else values


def _can_open(filename_or_obj):
    try:
        name = os.fspath(filename_or_obj)
    except TypeError:
        return False
    if isinstance(name, bytes):
        name = os.fsdecode(name)
    return name.lower().endswith(_EXTENSION)


class OrrimapBackendEntrypoint(BackendEntrypoint):
    """Spectrum files (*.tl) of the ORRIMAP viewer.

    nsets, nhts: the data sets and heights to read, needed: a spectrum file does not record them.
    time: the file's time, UTC, by the rule of orrimap-cli's --time: "mtime" (its modification
    time) or "name:FORMAT" (a strftime pattern found in its name, e.g. "name:%Y%m%d_%H%M%S").
    moments: with the spectral moments of each record (True) or the spectrum alone.
    averages, min_width, point_step, point_unit: the settings of the moments, as orrimap-cli
    takes them (point_unit: the unit of point_step, that of the Doppler shift and the width).
    clutter (12), interference (True), min_noise_points (32), max_peaks (3), continuity (True):
    the cleaning steps, as orrimap.moments takes them (None: the default); plain=True turns every
    step off and cannot be given with one of them. With max_peaks above 1 the data set has a
    dimension peak and every peak's variables (peak_snr, ...) and echo_peak, as the NetCDF file.
    """

    description = "Spectrum files (*.tl) of the ORRIMAP viewer"
    url = "https://orrimap.example.org"
    open_dataset_parameters = ("filename_or_obj", "drop_variables", "nsets", "nhts", "time", "moments",
                               "averages", "min_width", "point_step", "point_unit", "clutter", "interference",
                               "min_noise_points", "max_peaks", "continuity", "plain", "mask_and_scale",
                               "decode_times")

    def guess_can_open(self, filename_or_obj):
        return _can_open(filename_or_obj)

    def open_dataset(self, filename_or_obj, *, drop_variables=None, nsets=None, nhts=None, time="mtime",
                     moments=True, averages=1, min_width=3, point_step=1.0, point_unit="", clutter=None,
                     interference=None, min_noise_points=None, max_peaks=None, continuity=None, plain=False,
                     mask_and_scale=True, decode_times=True):
        path = os.path.abspath(os.fspath(filename_or_obj))
        # Checked before the file is read.
        settings = checked_settings(averages=averages, min_width=min_width, point_step=point_step, clutter=clutter,
                                    interference=interference, min_noise_points=min_noise_points,
                                    max_peaks=max_peaks, continuity=continuity, plain=plain)
        point_unit = str(point_unit)
        description = _orrimap.describe(path, nsets, nhts, settings, point_unit, time)
        request = described_request(path, description, point_unit, settings)
        return decoded_data_set(encoded_variables(description, request, moments), description["attributes"], path,
                                drop_variables=drop_variables, mask_and_scale=mask_and_scale,
                                decode_times=decode_times)


def checked_settings(**given):
    """The settings of the moments stated whole ({name: value}, as FileRequest holds them), each checked;
    a step given as None keeps its default."""
    return _orrimap.moment_settings(given)


def described_request(path, description, point_unit, settings):
    """The request of the file at `path` (absolute) as `description` (_orrimap.describe) found it."""
    dimensions = description["dimensions"]
    return FileRequest(path, dimensions["set"], dimensions["height"], point_unit, **settings)


def encoded_variables(description, request, moments):
    """{name: xarray.Variable} of a described file as the file has them, before xarray decodes them:
    the coordinates with their values, every other variable read from the file `request` names when
    indexed; the moment variables only with `moments`."""
    dimensions = description["dimensions"]
    variables = {}
    for v in description["variables"]:
        if v["moment"] and not moments:
            continue
        if v["values"] is not None:
            data = v["values"]
        else:
            shape = tuple(dimensions[d] for d in v["dimensions"])
            data = indexing.LazilyIndexedArray(
                SpectrumVariableArray(request, v["name"], shape, v["dtype"], v["moment"]))
        variables[v["name"]] = Variable(v["dimensions"], data, v["attributes"])
    return variables


def decoded_data_set(variables, attributes, path, *, drop_variables, mask_and_scale, decode_times):
    """The data set of a file's `variables` (encoded_variables) and global `attributes`, decoded as
    xarray decodes a NetCDF file, the coordinates the CF attributes name set as coordinates."""
    variables, attributes, coordinates = conventions.decode_cf_variables(
        variables, attributes, mask_and_scale=mask_and_scale, decode_times=decode_times,
        drop_variables=drop_variables)
    data_set = Dataset(variables, attrs=attributes)
    auxiliary = coordinates.intersection(variables)
    if auxiliary:  # set_coords copies the data set even for none
        data_set = data_set.set_coords(auxiliary)
    data_set.encoding["source"] = path
    return data_set
