"""A campaign of spectrum files as one xarray data set along time: orrimap.open_campaign(paths, nsets=..., nhts=...).

The data set is the one xarray.open_mfdataset(paths, engine="orrimap", combine="nested", concat_dim="time") gives
for the same files and settings (its dimensions, coordinates, variables, attributes and values), built without a
data set per file: opening checks every file as the load would refuse it by its size and takes its time, and
describes the first file alone (its attributes are the campaign's, as open_mfdataset takes the first file's). Each
variable is a Dask array of one chunk per file (or per files_per_chunk files) on a graph of its own making: one
task per chunk computes every moment variable of its files (each file loaded once, its moments computed once,
through the cache the backend's data sets share: orrimap.file_cache), and each variable takes its chunk from that
task; the spectrum is read by a task of its own per chunk. Reading one variable of the campaign costs about the
moments of each file once, and the per-file work of xarray's opening and combining is not there.

The graph holds only the files' names and settings, so the data set pickles small and its tasks run on the workers
of a Dask cluster; the moments are computed with the interpreter's lock let go, so Dask's threads compute chunks
side by side.
"""
import glob
import operator
import os

import numpy as np
from dask.array import Array
from dask.base import tokenize
from dask.highlevelgraph import HighLevelGraph
from xarray import Dataset, Variable, conventions

from orrimap import LoadError, _orrimap
from orrimap import xarray_backend as backend
from orrimap.file_cache import file_identity

_COMBINE = ("nested", "by_coords")


def open_campaign(paths, *, nsets=None, nhts=None, time="mtime", combine="nested", moments=True, averages=1,
                  min_width=3, point_step=1.0, point_unit="", clutter=None, interference=None, min_noise_points=None,
                  max_peaks=None, continuity=None, plain=False, drop_variables=None, mask_and_scale=True,
                  decode_times=True, files_per_chunk=1):
    """The spectrum files `paths` as one data set along a dimension time, lazily.

    paths: a glob pattern (str; its matches sorted by name, as open_mfdataset sorts them) or a sequence of paths
    (str, bytes or os.PathLike). combine="nested" keeps their order, "by_coords" sorts them by time (files of the
    same time in the order given). The other arguments are those of the xarray backend (engine="orrimap"): nsets
    and nhts (needed), time ("mtime" or "name:FORMAT"), moments, point_unit and the settings of the moments, and
    drop_variables, mask_and_scale and decode_times as xarray takes them; the result equals open_mfdataset's with
    combine=combine and concat_dim="time" for the same arguments. files_per_chunk: the files of one chunk of
    every variable along time, and of one task; 1 (the chunks of open_mfdataset) costs the least to read a few
    files of the campaign, more cuts the tasks Dask schedules: on a cluster, where a task costs a millisecond or
    more, 10 or so.

    Checked at opening, before any values are read: the settings, nsets and nhts (TypeError, ValueError, or
    LoadError with the viewer's message), then each file in turn: a name without a time of the pattern is a
    ValueError naming the file, a file the load would refuse by its size (there is none, an unexpected size, fewer
    records than nsets x nhts) a LoadError "PATH: the viewer's message"; no files at all an OSError. The first
    file is loaded for the campaign's attributes. A file refused later, when its values are read (a NaN among
    them, a file written anew since), raises LoadError "PATH: the viewer's message" from the computation.
    """
    settings = backend.checked_settings(averages=averages, min_width=min_width, point_step=point_step,
                                        clutter=clutter, interference=interference,
                                        min_noise_points=min_noise_points, max_peaks=max_peaks,
                                        continuity=continuity, plain=plain)
    point_unit = str(point_unit)
    files_per_chunk = operator.index(files_per_chunk)
    if files_per_chunk < 1:
        raise ValueError(f"files_per_chunk must be 1 or more, not {files_per_chunk}")
    if combine not in _COMBINE:
        raise ValueError(f"combine must be one of {', '.join(map(repr, _COMBINE))}, not {combine!r}")
    names = _file_names(paths)
    times = _orrimap.campaign_times(names, nsets, nhts, time)
    if not names:
        raise OSError("no files to open")
    if combine == "by_coords":
        order = np.argsort(times, kind="stable")
        names, times = [names[i] for i in order], times[order]

    description = _orrimap.describe(names[0], nsets, nhts, settings, point_unit, time)
    first = backend.described_request(names[0], description, point_unit, settings)
    encoded = backend.encoded_variables(description, first, moments)
    template = backend.decoded_data_set(dict(encoded), description["attributes"], names[0],
                                        drop_variables=drop_variables, mask_and_scale=mask_and_scale,
                                        decode_times=decode_times)
    requests = [first] + [backend.FileRequest(name, first.nsets, first.nhts, point_unit, **settings)
                          for name in names[1:]]
    moment_names = {v["name"] for v in description["variables"] if v["moment"]}
    # The names of the tasks: the files as they are now (as one text: quicker to hash than 300 tuples), and how
    # they are read.
    identities = repr([file_identity(name) for name in names])
    token = tokenize(names, identities, first, mask_and_scale, decode_times, files_per_chunk)
    files = _FileLayer(requests, files_per_chunk, token)

    variables = {}
    for name, variable in template.variables.items():
        if name == "time":
            variables[name] = Variable(variable.dims, times.view("datetime64[ns]"), variable.attrs, variable.encoding)
        elif name in template.coords:
            variables[name] = variable
        else:
            chunk = _Chunk(name, encoded[name], variable, mask_and_scale, decode_times)
            data = files.moment_array(chunk) if name in moment_names else files.read_array(chunk)
            variables[name] = Variable(("time",) + variable.dims, data, variable.attrs, variable.encoding)
    campaign = Dataset(variables, attrs=template.attrs)
    auxiliary = [name for name in template.coords if name not in template.dims]
    if auxiliary:
        campaign = campaign.set_coords(auxiliary)
    campaign.encoding["source"] = names[0]
    return campaign


def _file_names(paths):
    """The absolute names of the files `paths` gives."""
    if isinstance(paths, str):
        return [os.path.abspath(name) for name in sorted(glob.glob(os.path.expanduser(paths)))]
    if isinstance(paths, (bytes, os.PathLike)):
        paths = [paths]
    return [os.path.abspath(os.fspath(path)) for path in paths]


def _named(request, failure):
    """A LoadError of the file `request` names, with its name before the viewer's message."""
    return LoadError(f"{os.fsdecode(request.path)}: {failure}")


def file_moments(requests):
    """[{name: values}] of every moment variable of each file `requests` name, from the cache (read-only)."""
    values = []
    for request in requests:
        try:
            values.append(backend.read_moment_variables(request))
        except LoadError as failure:
            raise _named(request, failure) from None
    return values


class _Chunk:
    """A variable's values of some files as their chunk of the campaign: each file's on a first dimension time,
    decoded as xarray decodes the file's data set, and a copy (never the cache's own arrays)."""

    def __init__(self, name, encoded, decoded, mask_and_scale, decode_times):
        self.name = name
        self.dtype = decoded.dtype
        self.shape = decoded.shape
        # Decoding keeps most variables' values as they are: the same type, at most NaN masked by NaN.
        self.decoding = None
        if _decoding_changes(encoded, decoded):
            self.decoding = (encoded.dims, dict(encoded.attrs), mask_and_scale, decode_times)

    def __call__(self, files):
        """The chunk, from [{name: values}] of its files."""
        return self._stacked([values[self.name] for values in files])

    def read(self, requests):
        """The chunk, read from the files `requests` name."""
        values = []
        for request in requests:
            try:
                values.append(backend.read_variable(request, self.name, moment=False))
            except LoadError as failure:
                raise _named(request, failure) from None
        return self._stacked(values)

    def _stacked(self, files):
        chunk = np.empty((len(files),) + self.shape, dtype=self.dtype)
        for i, values in enumerate(files):
            if self.decoding is not None:
                dims, attributes, mask_and_scale, decode_times = self.decoding
                values = conventions.decode_cf_variable(self.name, Variable(dims, values, dict(attributes)),
                                                        mask_and_scale=mask_and_scale,
                                                        decode_times=decode_times).values
            chunk[i] = values
        return chunk


def _decoding_changes(encoded, decoded):
    """Whether xarray's decoding changes the values of the variable `encoded` into those of `decoded`."""
    if decoded.dtype != encoded.dtype or set(decoded.encoding) - {"dtype", "_FillValue"}:
        return True
    fill = decoded.encoding.get("_FillValue")
    return fill is not None and not (isinstance(fill, (float, np.floating)) and np.isnan(fill))


class _FileLayer:
    """The tasks of the campaign's files, `files_per_chunk` files a task, and the Dask arrays of its variables
    over them, a chunk of each per task."""

    def __init__(self, requests, files_per_chunk, token):
        self.groups = [requests[i:i + files_per_chunk] for i in range(0, len(requests), files_per_chunk)]
        self.token = token
        self.name = f"orrimap-moments-{token}"
        # Every moment variable of each file of a task, the moments of each computed once.
        self.layer = {(self.name, i): (file_moments, group) for i, group in enumerate(self.groups)}

    def moment_array(self, chunk):
        """The moment variable of `chunk`, its chunks taken from the files' tasks."""
        name = self._array_name(chunk)
        layer = {(name, i) + (0,) * len(chunk.shape): (chunk, (self.name, i)) for i in range(len(self.groups))}
        graph = HighLevelGraph({self.name: self.layer, name: layer}, {self.name: set(), name: {self.name}})
        return self._array(graph, name, chunk)

    def read_array(self, chunk):
        """The variable of `chunk` that no moments make (the spectrum), each chunk read by a task of its own."""
        name = self._array_name(chunk)
        layer = {(name, i) + (0,) * len(chunk.shape): (chunk.read, group) for i, group in enumerate(self.groups)}
        return self._array(HighLevelGraph({name: layer}, {name: set()}), name, chunk)

    def _array_name(self, chunk):
        return f"orrimap-{chunk.name}-{self.token}"

    def _array(self, graph, name, chunk):
        chunks = (tuple(len(group) for group in self.groups),) + tuple((n,) for n in chunk.shape)
        return Array(graph, name, chunks, meta=np.empty((0,) * (1 + len(chunk.shape)), dtype=chunk.dtype))
