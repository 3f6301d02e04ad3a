"""The moment variables of the spectrum files read last, for the xarray backend.

The moments of a file's records are what its moment variables (snr, noise_level, peak_snr, ...)
are made of: the first of them asked for loads the file and computes the moments once, with every
moment variable of the file made from them at once, and the others are taken from here. A file is
known by its name and every setting it is read with (the moments' settings stated whole, so that
plain=True and each step turned off by hand are one key), and by its size, modification and change
times and identity (device, inode), so that a file written anew since is read anew. The cache holds
some tens of megabytes (MEGABYTES): over more files than that, the ones read longest ago give way,
and are read again when asked for again.

One cache per process: the lazy variables of every data set opened in it share it, across
threads (a file asked for by two threads at once is read by one of them, the other waits for
it). What a data set pickles is only where its file is and how to read it; a Dask worker fills a
cache of its own.
"""
import os
import threading
from collections import OrderedDict

# The moment variables of 900 records (the most the viewer loads) take some 270 kB with the
# default three peaks per record (85 kB with one, 560 kB with eight): about 240 of those files fit.
MEGABYTES = 64


class _Entry:
    """The moment variables of one file, or the read of them in progress (values None)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.values = None
        self.nbytes = 0


def file_identity(path):
    """What tells a file from the same name written anew; None when there is no file to ask."""
    try:
        s = os.stat(path)
    except OSError:
        return None
    return (s.st_dev, s.st_ino, s.st_size, s.st_mtime_ns, s.st_ctime_ns)


class FileCache:
    """The moment variables of the files read last, within a budget of bytes."""

    def __init__(self, read, budget):
        self._read = read  # request -> {name: numpy array}, all moment variables of the file
        self._lock = threading.Lock()
        self._entries = OrderedDict()
        self._bytes = 0
        self.budget = budget
        self.computations = 0  # files loaded and their moments computed, in this process

    def moment_values(self, request):
        """{name: values} of every moment variable of the file `request` names. The arrays are
        shared: read-only."""
        identity = file_identity(request.path)
        if identity is None:
            return self._compute(request)  # the load says why there is no file
        key = (request, identity)
        with self._lock:
            entry = self._entries.get(key)
            if entry is None:
                entry = self._entries[key] = _Entry()
            else:
                self._entries.move_to_end(key)
        with entry.lock:
            if entry.values is not None:
                return entry.values
            try:
                values = self._compute(request)
            except BaseException:
                self._forget(key, entry)
                raise
            if file_identity(request.path) != identity:
                # Written while it was read: these values are of neither version for sure.
                self._forget(key, entry)
                return values
            entry.values = values
            entry.nbytes = sum(v.nbytes for v in values.values())
            self._keep(key, entry)
            return values

    def clear(self):
        with self._lock:
            self._entries.clear()
            self._bytes = 0

    def __len__(self):
        with self._lock:
            return sum(1 for e in self._entries.values() if e.values is not None)

    def _compute(self, request):
        values = self._read(request)
        for v in values.values():
            v.setflags(write=False)
        with self._lock:
            self.computations += 1
        return values

    def _forget(self, key, entry):
        with self._lock:
            if self._entries.get(key) is entry:
                del self._entries[key]

    def _keep(self, key, entry):
        with self._lock:
            if self._entries.get(key) is not entry:
                return  # cleared meanwhile
            self._bytes += entry.nbytes
            # The oldest give way, but never the one just read, nor one still being read. Only as
            # many are looked at as give way: a step through an OrderedDict hashes its key again.
            excess = self._bytes - self.budget
            leaving = []
            for key, old in self._entries.items():
                if excess <= 0:
                    break
                if old is entry or old.values is None:
                    continue
                leaving.append(key)
                excess -= old.nbytes
            for key in leaving:
                self._bytes -= self._entries.pop(key).nbytes
