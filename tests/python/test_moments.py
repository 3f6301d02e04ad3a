"""orrimap.moments: the numbers of orrimap-cli with the same settings, every peak's too, shaped as
the records, computed without the interpreter's lock."""
import csv
import io
import threading

import numpy as np
import pytest
import xarray as xr

import orrimap
from conftest import PEAKS_NHTS, PEAKS_NSETS, POINTS, SCENE_NHTS, SCENE_NSETS

# The columns of every record with every step off; the defaults add the count of peaks and the
# unfolded shift.
COLUMNS = ["noise_level", "noise_max", "noise_std", "noise_points", "peak_point", "left_point", "right_point",
           "signal_points", "signal_power", "snr", "doppler_shift", "spectral_width", "skewness", "kurtosis",
           "moment_flags"]
DEFAULT_COLUMNS = COLUMNS + ["peak_count", "unfolded_shift"]
INTERFERENCE_REMOVED = 64

# A widely used radar toolkit's Hildebrand-Sekhon test spectrum: 27 noise points, mean 9.712963,
# maximum 11.67; repeated 8 times to 256 points its first peak's region is points 18-22.
ORACLE = [11.089, 10.386, 11.081, 9.696, 9.21, 11.103, 9.425, 10.222, 8.393, 11.67, 9.632, 10.096, 9.807, 10.374,
          8.065, 8.682, 10.164, 320.206, 480.898, 640.818, 490.483, 318.578, 9.682, 10.035, 9.134, 8.554, 9.274,
          9.463, 9.501, 10.036, 9.211, 8.265]


def test_the_oracle_spectrum():
    # The published numbers are those of the noise and the region alone: every step off.
    m = orrimap.moments(np.tile(np.float32(ORACLE), 8), plain=True)
    assert list(m) == COLUMNS
    assert m["noise_points"] == 27 * 8
    assert m["noise_level"] == pytest.approx(9.712963, abs=1e-6)
    assert m["noise_max"] == pytest.approx(11.67, abs=1e-5)
    assert (m["peak_point"], m["left_point"], m["right_point"], m["signal_points"]) == (20, 18, 22, 5)
    assert m["signal_power"] == pytest.approx(2202.418, abs=1e-3)
    assert m["spectral_width"] == pytest.approx(1.247835, abs=1e-6)
    assert m["moment_flags"] == 0


def test_types_and_what_is_not_defined():
    flat = np.ones((2, POINTS), dtype=np.float32)
    m = orrimap.moments(flat)
    assert list(m) == DEFAULT_COLUMNS
    assert {name: m[name].dtype for name in ("moment_flags", "noise_points", "signal_points", "peak_point")} == {
        "moment_flags": np.uint16, "noise_points": np.int32, "signal_points": np.int32, "peak_point": np.float64}
    # No signal: the points and the moments are not defined, never 0.
    for name in ("peak_point", "left_point", "right_point", "signal_power", "snr", "doppler_shift"):
        assert np.isnan(m[name]).all(), name
    np.testing.assert_array_equal(m["moment_flags"], [1, 1])
    np.testing.assert_array_equal(m["signal_points"], [0, 0])


@pytest.mark.parametrize("averages, min_width, point_step, unit", [(1, 3, 1.0, ""), (8, 2, 0.25, "m s-1")])
def test_the_same_numbers_as_the_command_line(synth, cli, tmp_path, averages, min_width, point_step, unit):
    path = synth(nsets=5, nhts=6, seed=3)
    netcdf = tmp_path / "run.nc"
    cli("convert", path, "--nsets", 5, "--nhts", 6, "--to", "netcdf", "--averages", averages, "--min-width", min_width,
        "--point-step", point_step, *(["--point-unit", unit] if unit else []), "-o", netcdf)
    m = orrimap.moments(orrimap.load(path, 5, 6), averages=averages, min_width=min_width, point_step=point_step)
    with xr.open_dataset(netcdf, engine="netcdf4") as written:
        for mine, theirs in [("noise_level", "noise_level"), ("noise_max", "noise_max"), ("snr", "snr"),
                             ("doppler_shift", "doppler_shift"), ("spectral_width", "spectral_width"),
                             ("signal_power", "signal_power"), ("skewness", "skewness"), ("kurtosis", "kurtosis"),
                             ("peak_point", "peak_point"), ("left_point", "left_point"),
                             ("right_point", "right_point"), ("moment_flags", "moment_flags")]:
            assert m[mine].shape == (5, 6)
            np.testing.assert_array_equal(m[mine], written[theirs].values, err_msg=mine)


def csv_rows(text):
    return list(csv.DictReader(io.StringIO(text.decode())))


def cell(value):
    """A value as orrimap-cli's CSV writes it: as C's %.9g, empty where it is not defined."""
    return "" if np.isnan(value) else "%.9g" % value


# name, orrimap.moments' settings, orrimap-cli's options
SETTINGS = [
    ("defaults", {}, []),
    ("plain", {"plain": True}, ["--plain"]),
    ("clutter off", {"clutter": 0}, ["--clutter", 0]),
    ("interference off", {"interference": False}, ["--interference", "off"]),
    ("at least 250 noise points", {"min_noise_points": 250}, ["--min-noise-points", 250]),
    ("one peak", {"max_peaks": 1}, ["--max-peaks", 1]),
    ("continuity off", {"continuity": False}, ["--continuity", "off"]),
    ("all at once", {"averages": 32, "min_width": 4, "point_step": 0.5, "clutter": 5, "min_noise_points": 64,
                     "max_peaks": 5, "interference": np.True_},
     ["--averages", 32, "--min-width", 4, "--point-step", 0.5, "--clutter", 5, "--min-noise-points", 64,
      "--max-peaks", 5, "--interference", "on"]),
]


@pytest.mark.parametrize("name, settings, options", SETTINGS, ids=[s[0] for s in SETTINGS])
def test_each_setting_gives_the_numbers_of_the_command_line(scene, cli, name, settings, options):
    def printed(*options):
        return cli("moments", scene, "--nsets", SCENE_NSETS, "--nhts", SCENE_NHTS, "--format", "csv", *options)

    text = printed(*options)
    if options:  # the file shows the setting: it changes the command line's numbers
        assert text != printed()
    rows = csv_rows(text)
    m = orrimap.moments(orrimap.load(scene, SCENE_NSETS, SCENE_NHTS), **settings)
    assert list(m) == list(rows[0])[4:]
    for column, values in m.items():
        assert values.shape == (SCENE_NSETS, SCENE_NHTS)
        assert [cell(v) for v in values.ravel()] == [row[column] for row in rows], column


@pytest.mark.parametrize("settings, options, slots", [
    ({}, [], 3),
    ({"max_peaks": 2, "continuity": False}, ["--max-peaks", 2, "--continuity", "off"], 2),
    ({"max_peaks": 8}, ["--max-peaks", 8], 8),
    ({"plain": True}, ["--plain"], 1),
], ids=["defaults", "two, the strongest the echo", "eight", "plain"])
def test_the_peaks_are_the_rows_of_moments_peaks(peaks_file, cli, settings, options, slots):
    rows = csv_rows(cli("moments", peaks_file, "--nsets", PEAKS_NSETS, "--nhts", PEAKS_NHTS, "--peaks", "--format",
                        "csv", *options))
    quantities = list(rows[0])[6:]  # after file, record, set, height, peak, echo
    m = orrimap.moments(orrimap.load(peaks_file, PEAKS_NSETS, PEAKS_NHTS), peaks=True, **settings)
    assert [name for name in m if m[name].ndim == 3] == ["peak_" + q for q in quantities]
    assert m["echo_index"].dtype == np.int32
    for record in range(1, PEAKS_NSETS * PEAKS_NHTS + 1):
        s, h = divmod(record - 1, PEAKS_NHTS)
        found = [row for row in rows if int(row["record"]) == record]
        assert [int(row["peak"]) for row in found] == list(range(1, len(found) + 1))
        for q in quantities:
            values = m["peak_" + q][s, h]
            assert values.shape == (slots,)
            assert [cell(v) for v in values[:len(found)]] == [row[q] for row in found], (record, q)
            # The slots after the record's peaks hold none.
            empty = values[len(found):]
            assert (np.isnan(empty) if values.dtype == np.float64 else empty == 0).all(), (record, q)
        echo = [int(row["peak"]) - 1 for row in found if row["echo"] == "1"]
        assert m["echo_index"][s, h] == (echo[0] if echo else -1), record
    # The echo's quantities are those of the peak at echo_index.
    has = m["echo_index"] >= 0
    echo_snr = np.take_along_axis(m["peak_snr"], np.maximum(m["echo_index"], 0)[..., None], -1)[..., 0]
    np.testing.assert_array_equal(echo_snr[has], m["snr"][has])
    assert np.isnan(m["snr"][~has]).all()
    if not settings:  # the fixture shows every case: the echo first, second and third, and none
        assert set(m["echo_index"].ravel()) == {-1, 0, 1, 2}


def test_loaded_and_values_agree_and_shapes_follow_the_values(scene):
    loaded = orrimap.load(scene, SCENE_NSETS, SCENE_NHTS)
    from_loaded = orrimap.moments(loaded, peaks=True)
    from_values = orrimap.moments(np.array(loaded.spectrum), peaks=True)
    from_doubles = orrimap.moments(loaded.spectrum.astype(np.float64), peaks=True)
    for name, values in from_loaded.items():
        np.testing.assert_array_equal(from_values[name], values, err_msg=name)
        np.testing.assert_array_equal(from_doubles[name], values, err_msg=name)
    # The dimension before the points is the heights of a profile: records alone, each a profile
    # of one height, have no interference lines, which need three heights.
    assert (from_loaded["moment_flags"] & INTERFERENCE_REMOVED).any()
    alone = orrimap.moments(loaded.spectrum.reshape(-1, 1, POINTS), peaks=True)
    assert alone["snr"].shape == (SCENE_NSETS * SCENE_NHTS, 1)
    assert alone["peak_snr"].shape == (SCENE_NSETS * SCENE_NHTS, 1, 3)
    assert not (alone["moment_flags"] & INTERFERENCE_REMOVED).any()
    # One record alone is a profile of itself; with every step off, its moments are the loaded ones.
    plain = orrimap.moments(loaded, plain=True)
    one = orrimap.moments(loaded.spectrum[1, 2], plain=True, peaks=True)
    assert one["peak_snr"].shape == (1,)
    for name in COLUMNS:
        assert one[name].shape == ()
        np.testing.assert_array_equal(one[name], plain[name][1, 2], err_msg=name)


REFUSED = [
    # name, values (None: a record of ones), settings, error, message (a regular expression)
    ("255 points", np.ones(255), {}, ValueError, "last dimension must be the 256 points"),
    ("128 points", np.ones((3, 128)), {}, ValueError, "last dimension must be the 256 points"),
    ("a scalar", np.float32(1.0), {}, ValueError, "last dimension"),
    ("a NaN", np.full(POINTS, np.nan), {}, ValueError, "NaN"),
    ("a text", "not values", {}, TypeError, "not a file's name"),
    ("averages 0", None, {"averages": 0}, ValueError, "^averages must be 1 or more, not 0$"),
    ("min_width 0", None, {"min_width": 0}, ValueError, "^min_width must be 1 or more, not 0$"),
    ("point_step 0", None, {"point_step": 0.0}, ValueError, "^point_step must be a finite number above 0, not 0.0$"),
    ("point_step inf", None, {"point_step": float("inf")}, ValueError, "^point_step must be a finite number"),
    ("point_step a text", None, {"point_step": "1"}, TypeError, "^point_step must be a number, not str$"),
    ("clutter -1", None, {"clutter": -1}, ValueError, r"^clutter must be from 0 \(off\) to 127, not -1$"),
    ("clutter 128", None, {"clutter": 128}, ValueError, r"^clutter must be from 0 \(off\) to 127, not 128$"),
    ("clutter 2.5", None, {"clutter": 2.5}, TypeError, "^clutter must be a whole number, not float$"),
    ("min_noise_points 257", None, {"min_noise_points": 257}, ValueError,
     r"^min_noise_points must be from 0 to 256 \(0 or 1: no minimum\), not 257$"),
    ("min_noise_points -1", None, {"min_noise_points": -1}, ValueError, "^min_noise_points must be from 0 to 256"),
    ("max_peaks 0", None, {"max_peaks": 0}, ValueError, "^max_peaks must be from 1 to 8, not 0$"),
    ("max_peaks 9", None, {"max_peaks": 9}, ValueError, "^max_peaks must be from 1 to 8, not 9$"),
    ("max_peaks beyond any int", None, {"max_peaks": 2**64}, ValueError,
     "^max_peaks must be from 1 to 8, not 18446744073709551616$"),
    ("interference 'off'", None, {"interference": "off"}, TypeError,
     "^interference must be True or False, not str$"),
    ("continuity 0", None, {"continuity": 0}, TypeError, "^continuity must be True or False, not int$"),
    ("peaks 'yes'", None, {"peaks": "yes"}, TypeError, "^peaks must be True or False, not str$"),
    ("plain with a step", None, {"plain": True, "clutter": 12}, ValueError,
     "^plain=True turns every cleaning step off and cannot be given with clutter$"),
    ("plain with steps at their off values", None, {"plain": True, "max_peaks": 1, "continuity": False}, ValueError,
     "cannot be given with max_peaks, continuity$"),
]


@pytest.mark.parametrize("name, values, settings, error, message", REFUSED, ids=[r[0] for r in REFUSED])
def test_refused_arguments(name, values, settings, error, message):
    with pytest.raises(error, match=message):
        orrimap.moments(np.ones(POINTS) if values is None else values, **settings)


@pytest.mark.parametrize("settings", [
    {"clutter": 0}, {"clutter": 127}, {"min_noise_points": 0}, {"min_noise_points": 256}, {"max_peaks": 1},
    {"max_peaks": 8}, {"plain": False, "clutter": 3}, {"plain": True, "averages": 4, "min_width": 2},
    {"max_peaks": np.int64(2), "continuity": np.False_},
], ids=["clutter 0", "clutter 127", "min_noise_points 0", "min_noise_points 256", "max_peaks 1", "max_peaks 8",
        "plain False with a step", "plain with the others", "numpy's numbers"])
def test_the_ends_of_every_range_are_taken(settings):
    assert orrimap.moments(np.ones(POINTS), **settings)["moment_flags"] == 1


def test_the_lock_is_let_go_while_computing():
    # Some 20,000 records: while one thread computes their moments, this one keeps running.
    records = np.tile(np.float32(ORACLE), (20000, 8))
    started = threading.Event()

    def compute():
        started.set()
        orrimap.moments(records)

    worker = threading.Thread(target=compute)
    worker.start()
    started.wait()
    steps = 0
    while worker.is_alive():
        steps += 1
    worker.join()
    assert steps > 1000
