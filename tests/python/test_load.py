"""orrimap.load: the values bit for bit, what the load finds, and every refusal."""
import gc
import os
import struct

import numpy as np
import pytest

import orrimap
from conftest import POINTS, spectrum_bytes, write_spectrum


def bits(*words):
    return np.array(words, dtype=np.uint32).view(np.float32)


def test_values_are_the_file_bytes_bit_for_bit(tmp_path):
    # Two records: words that a conversion through text or double would change.
    special = [0x3F800000, 0xC0200000, 0x80000000, 0x00000001, 0x007FFFFF, 0x7F7FFFFF, 0x7F800000,
               0xFF800000, 0x3DCCCCCD, 0x00000000]
    words = np.arange(2 * POINTS, dtype=np.uint32) * 0x01010101 % 0x7F000000
    words[:len(special)] = special
    for header in (False, True):
        path = tmp_path / f"bits{int(header)}.tl"
        path.write_bytes(spectrum_bytes(words.view(np.float32), header))
        loaded = orrimap.load(path, nsets=1, nhts=2)
        assert loaded.spectrum.dtype == np.float32
        assert loaded.spectrum.shape == (1, 2, POINTS)
        np.testing.assert_array_equal(loaded.spectrum.view(np.uint32).ravel(), words)


def test_records_are_sets_of_heights(tmp_path):
    # Record r holds the value r everywhere: set s, height h is record (s-1)*nhts + h.
    values = np.repeat(np.arange(1, 7, dtype=np.float32), POINTS)
    loaded = orrimap.load(write_spectrum(tmp_path / "r.tl", values), nsets=2, nhts=3)
    np.testing.assert_array_equal(loaded.spectrum[:, :, 0], [[1, 2, 3], [4, 5, 6]])


def test_values_equal_the_raw_export(synth, cli):
    path = synth(nsets=3, nhts=4)
    text = cli("export", path, "--nsets", 3, "--nhts", 4, "--region", "all", "--raw", "--no-force-min", "-o", "-")
    exported = np.array([float(x) for x in text.split()]).reshape(3, 4, POINTS)
    # The export writes six significant digits.
    np.testing.assert_allclose(orrimap.load(path, 3, 4).spectrum, exported, rtol=5e-6, atol=0)


def test_spectrum_is_a_read_only_view_of_the_records_that_keeps_them(tmp_path):
    loaded = orrimap.load(write_spectrum(tmp_path / "v.tl", np.ones(POINTS)), nsets=1, nhts=1)
    first, second = loaded.spectrum, loaded.spectrum
    assert np.shares_memory(first, second)
    with pytest.raises(ValueError):
        first[0, 0, 0] = 2.0
    del loaded
    gc.collect()
    assert first.sum() == POINTS


@pytest.mark.parametrize("name, values, minimum, maximum, second_lowest, negatives", [
    ("positive", [3.0, 1.0, 2.0], 1.0, 6.0, 2.0, 0),
    ("all equal: no second lowest", [5.0], 5.0, 5.0, None, 0),
    ("zeros then five and three", [0.0, 0.0, 5.0, 3.0], 0.0, 6.0, 3.0, 0),
    ("negatives counted, -0.0 is not one", [-2.5, -0.0, -1.0, 4.0], -2.5, 6.0, -1.0, 2),
])
def test_what_the_load_finds(tmp_path, name, values, minimum, maximum, second_lowest, negatives):
    # The rest of the record is 6.0 (5.0 in the all-equal case).
    fill = 5.0 if second_lowest is None else 6.0
    record = np.full(POINTS, fill, dtype=np.float32)
    record[:len(values)] = values
    loaded = orrimap.load(write_spectrum(tmp_path / "s.tl", record), nsets=1, nhts=1)
    assert (loaded.minimum, loaded.maximum, loaded.second_lowest, loaded.negative_values) == (
        minimum, maximum, second_lowest, negatives), name


def test_records_in_file_counts_the_whole_file(tmp_path):
    path = write_spectrum(tmp_path / "long.tl", np.ones(7 * POINTS), header=True)
    loaded = orrimap.load(path, nsets=1, nhts=2)
    assert loaded.records_in_file == 7
    assert loaded.file_name == str(path)


@pytest.mark.parametrize("kind", ["str", "bytes", "PathLike", "relative", "not UTF-8"])
def test_paths(tmp_path, monkeypatch, kind):
    name = b"sp\xe9ctre.tl" if kind == "not UTF-8" else b"run.tl"
    path = bytes(tmp_path) + b"/" + name
    with open(path, "wb") as f:
        f.write(spectrum_bytes(np.full(POINTS, 2.0)))
    monkeypatch.chdir(tmp_path)
    given = {"str": os.fsdecode(path), "bytes": path, "PathLike": tmp_path / "run.tl", "relative": "run.tl",
             "not UTF-8": path}[kind]
    assert orrimap.load(given, nsets=1, nhts=1).spectrum.max() == 2.0


def test_a_path_of_another_type_is_a_type_error():
    with pytest.raises(TypeError):
        orrimap.load(17)


REFUSALS = [
    # name, file bytes (None: no file), nsets, nhts, message
    ("no such file", None, 1, 1, "Error: The file does not exist."),
    ("a size of 1000 bytes", 1000, 1, 1, "Error: Unexpected file size."),
    ("k x 1024 + 127", 2 * 1024 + 127, 1, 1, "Error: Unexpected file size."),
    ("k x 1024 + 129", 2 * 1024 + 129, 1, 1, "Error: Unexpected file size."),
    ("fewer records than asked", 2 * 1024 + 128, 1, 3,
     "Error: Requested number of records exceeds file size. (must be NSets*NHts=3<=2)"),
    ("an empty file", 0, 1, 1, "Error: Requested number of records exceeds file size. (must be NSets*NHts=1<=0)"),
    ("more records than the viewer holds", 1024, 40, 40,
     "Error: Requested number of records exceeds the viewer's limit. (must be NSets*NHts=1600<=900)"),
    ("NSET 0", 1024, 0, 1, "Error: NSET and NHTS must each lie in 1..50."),
    ("NHTS 51", 1024, 1, 51, "Error: NSET and NHTS must each lie in 1..50."),
    ("a file too large to count", 65536 * 1024, 1, 1,
     "Error: The file is too large. (65536 records of 1024 bytes; at most 65535 can be counted)"),
]


@pytest.mark.parametrize("name, size, nsets, nhts, message", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals(tmp_path, name, size, nsets, nhts, message):
    path = tmp_path / "refused.tl"
    if size is not None:
        with open(path, "wb") as f:
            f.truncate(size)  # sparse: the large one costs nothing
    with pytest.raises(orrimap.LoadError) as refused:
        orrimap.load(path, nsets=nsets, nhts=nhts)
    assert str(refused.value) == message


def test_a_folder_is_no_file(tmp_path):
    (tmp_path / "folder.tl").mkdir()
    with pytest.raises(orrimap.LoadError, match="^Error: The file does not exist.$"):
        orrimap.load(tmp_path / "folder.tl", nsets=1, nhts=1)


def test_a_nan_is_refused_after_the_negative_values(tmp_path):
    record = np.ones(POINTS, dtype=np.float32)
    record[3] = -1.0
    record[7] = struct.unpack(">f", bytes.fromhex("7FC00000"))[0]
    with pytest.raises(orrimap.LoadError) as refused:
        orrimap.load(write_spectrum(tmp_path / "nan.tl", record), nsets=1, nhts=1)
    assert str(refused.value) == "Error: Data convert error."
