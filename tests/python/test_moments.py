"""orrimap.moments: the numbers of orrimap-cli, shaped as the records, computed without the
interpreter's lock."""
import threading

import numpy as np
import pytest
import xarray as xr

import orrimap
from conftest import POINTS, write_spectrum

COLUMNS = ["noise_level", "noise_max", "noise_std", "noise_points", "peak_point", "left_point", "right_point",
           "signal_points", "signal_power", "snr", "doppler_shift", "spectral_width", "skewness", "kurtosis",
           "moment_flags"]

# A widely used radar toolkit's Hildebrand-Sekhon test spectrum: 27 noise points, mean 9.712963,
# maximum 11.67; repeated 8 times to 256 points its first peak's region is points 18-22.
ORACLE = [11.089, 10.386, 11.081, 9.696, 9.21, 11.103, 9.425, 10.222, 8.393, 11.67, 9.632, 10.096, 9.807, 10.374,
          8.065, 8.682, 10.164, 320.206, 480.898, 640.818, 490.483, 318.578, 9.682, 10.035, 9.134, 8.554, 9.274,
          9.463, 9.501, 10.036, 9.211, 8.265]


def test_the_oracle_spectrum():
    m = orrimap.moments(np.tile(np.float32(ORACLE), 8))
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


def test_loaded_and_values_agree_and_shapes_follow_the_values(synth):
    loaded = orrimap.load(synth(nsets=2, nhts=3), 2, 3)
    from_loaded = orrimap.moments(loaded)
    from_values = orrimap.moments(loaded.spectrum.reshape(6, POINTS))
    from_doubles = orrimap.moments(loaded.spectrum.astype(np.float64))
    one = orrimap.moments(loaded.spectrum[1, 2])
    for name in COLUMNS:
        np.testing.assert_array_equal(from_values[name].reshape(2, 3), from_loaded[name], err_msg=name)
        np.testing.assert_array_equal(from_doubles[name], from_loaded[name], err_msg=name)
        assert one[name].shape == ()
        np.testing.assert_array_equal(one[name], from_loaded[name][1, 2], err_msg=name)


@pytest.mark.parametrize("values, options, error", [
    (np.ones(255), {}, ValueError),
    (np.ones((3, 128)), {}, ValueError),
    (np.float32(1.0), {}, ValueError),
    (np.full(POINTS, np.nan), {}, ValueError),
    (np.ones(POINTS), {"averages": 0}, ValueError),
    (np.ones(POINTS), {"min_width": 0}, ValueError),
    (np.ones(POINTS), {"point_step": 0.0}, ValueError),
    (np.ones(POINTS), {"point_step": float("inf")}, ValueError),
    ("not values", {}, TypeError),
], ids=["255 points", "128 points", "a scalar", "a NaN", "averages 0", "min_width 0", "point_step 0",
        "point_step inf", "a text"])
def test_refused_arguments(values, options, error):
    with pytest.raises(error):
        orrimap.moments(values, **options)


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
