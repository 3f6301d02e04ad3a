"""What the Python tests share: spectrum files built from their values, and orrimap-cli."""
import os
import subprocess

import numpy as np
import pytest

HEADER_BYTES = 128
POINTS = 256


def run_cli(*args):
    """Runs the orrimap-cli of this build (ORRIMAP_CLI) and returns its standard output."""
    return subprocess.run([os.environ["ORRIMAP_CLI"], *map(str, args)], check=True, capture_output=True).stdout


@pytest.fixture
def cli():
    return run_cli


# The synthetic day's first file: 10 x 30 records where each cleaning step changes moments (ground
# clutter, interference lines, records of two peaks, noise-only gates).
SCENE_NSETS, SCENE_NHTS = 10, 30


@pytest.fixture(scope="session")
def scene(tmp_path_factory):
    path = tmp_path_factory.mktemp("scene") / "scene.tl"
    run_cli("synth", "--scene", "-o", path)
    return path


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


# Records of several peaks: two data sets of five heights over a flat noise of 1, four lines that
# move 2 points a height, their order of strength changing with height (the echo by continuity is
# not always the strongest), and one gate of noise alone.
PEAKS_NSETS, PEAKS_NHTS = 2, 5


def several_peaks():
    x = np.arange(POINTS)
    records = np.ones((PEAKS_NSETS, PEAKS_NHTS, POINTS), dtype=np.float32)
    for s in range(PEAKS_NSETS):
        for h in range(PEAKS_NHTS):
            if (s, h) == (1, 2):
                continue
            for centre, amplitude in ((40, 40 - 6 * h), (100, 25 + 4 * h), (160, 20), (220, 10 + s)):
                line = amplitude * np.exp(-0.5 * ((x - centre - 2 * h) / 2.0) ** 2)
                records[s, h] += np.where(line > 0.01, line, 0)
    return records


@pytest.fixture
def peaks_file(tmp_path):
    return write_spectrum(tmp_path / "peaks.tl", several_peaks())
