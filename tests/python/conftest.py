"""What the Python tests share: spectrum files built from their values, and orrimap-cli."""
import os
import subprocess

import numpy as np
import pytest

HEADER_BYTES = 128
POINTS = 256


@pytest.fixture
def cli():
    """Runs the orrimap-cli of this build (ORRIMAP_CLI) and returns its standard output."""
    program = os.environ["ORRIMAP_CLI"]

    def run(*args):
        return subprocess.run([program, *map(str, args)], check=True, capture_output=True).stdout

    return run


def spectrum_bytes(values, header=False):
    """A spectrum file's bytes: records of 256 big-endian float32 values, optionally after a
    header block of 128 bytes."""
    body = np.asarray(values, dtype=">f4").tobytes()
    return (b"H" * HEADER_BYTES if header else b"") + body


def write_spectrum(path, values, header=False):
    path.write_bytes(spectrum_bytes(values, header))
    return path


@pytest.fixture
def synth(tmp_path, cli):
    """Writes a synthetic spectrum file with orrimap-cli synth and returns its path."""

    def make(name="run.tl", nsets=15, nhts=15, seed=1, header=True):
        path = tmp_path / name
        cli("synth", "--nsets", nsets, "--nhts", nhts, "--seed", seed, *(["--header"] if header else []),
            "--force", "-o", path)
        return path

    return make
