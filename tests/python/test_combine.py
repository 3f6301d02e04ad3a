"""convert --combine as xarray sees it: one data set along time, decoded as datetime64, each step
the data set of its file, and the README's plot; and as CDO and NCO see it."""
import os
import subprocess

import matplotlib
import numpy as np
import xarray as xr

matplotlib.use("Agg")

DAY = 1798761600  # 2027-01-01 00:00:00 UTC


def test_one_data_set_along_time(synth, cli, tmp_path):
    paths = [synth(name=f"run{i}.tl", nsets=3, nhts=5, seed=i + 1) for i in range(3)]
    # Given in one order, written along the times: run2, run0, run1.
    for path, minutes in zip(paths, (10, 20, 0)):
        os.utime(path, (DAY + 60 * minutes, DAY + 60 * minutes))
    out = tmp_path / "day.nc"
    cli("convert", *paths, "--nsets", 3, "--nhts", 5, "--to", "netcdf", "--combine", "--height-start", 0.2,
        "--height-step", 0.1, "--height-unit", "km", "-o", out)
    with xr.open_dataset(out) as ds:
        assert ds.time.dtype == np.dtype("datetime64[ns]")
        np.testing.assert_array_equal(ds.time.values, np.array(["2027-01-01T00:00", "2027-01-01T00:10",
                                                                "2027-01-01T00:20"], dtype="datetime64[ns]"))
        # The names as texts, which CDO is told to leave alone.
        assert list(ds.file.values) == [str(paths[2]), str(paths[0]), str(paths[1])]
        assert ds.file.attrs["cdi"] == "ignore"
        assert ds.snr.dims == ("time", "set", "height")
        assert ds.spectrum.dims == ("time", "set", "height", "point")
        assert "physical_height" in ds.snr.coords
        assert ds.physical_height.attrs["units"] == "km"
        np.testing.assert_allclose(ds.physical_height.values, [0.2, 0.3, 0.4, 0.5, 0.6])
        # Each step is the data set of its own file, as the backend presents it.
        for step, path in enumerate((paths[2], paths[0], paths[1])):
            with xr.open_dataset(path, engine="orrimap", nsets=3, nhts=5) as alone:
                for name in ("spectrum", "snr", "doppler_shift", "moment_flags", "peak_point"):
                    np.testing.assert_array_equal(ds[name].isel(time=step).values, alone[name].values)
                assert ds.minimum.values[step] == alone.attrs["minimum"]

        # The README's plot: snr is (time, set, height), so one data set's section is 2-D.
        ds.snr.sel(set=1).plot(x="time")
        matplotlib.pyplot.savefig(tmp_path / "snr.png")
        matplotlib.pyplot.close("all")
    assert (tmp_path / "snr.png").stat().st_size > 0


def run(*args):
    """Runs a program of the analysis tools (CDO, NCO) and returns what it printed, both streams."""
    done = subprocess.run([*map(str, args)], capture_output=True, text=True)
    assert done.returncode == 0, f"{args[0]}: {done.stderr}"
    return done.stdout + done.stderr


def test_cdo_reads_without_a_warning_and_nco_joins_and_averages(synth, cli, tmp_path):
    paths = [synth(name=f"run{i}.tl", nsets=2, nhts=3, seed=i + 1) for i in range(3)]
    for i, path in enumerate(paths):
        os.utime(path, (DAY + 600 * i, DAY + 600 * i))
    first, second = tmp_path / "first.nc", tmp_path / "second.nc"
    for out, files in ((first, paths[:2]), (second, paths[2:])):
        cli("convert", *files, "--nsets", 2, "--nhts", 3, "--to", "netcdf", "--combine", "-o", out)

    # CDO: every quantity, the time axis, and not one warning (it reads no texts).
    shown = run("cdo", "sinfon", first)
    assert "warning" not in shown.lower(), shown
    for name in ("snr", "doppler_shift", "spectrum", "moment_flags"):
        assert name in shown
    assert "2 steps" in shown

    # NCO: the two files joined along time hold both files' times and names, and their mean
    # along time is the mean of the three files.
    joined, mean = tmp_path / "joined.nc", tmp_path / "mean.nc"
    run("ncrcat", first, second, joined)
    run("ncra", joined, mean)
    with xr.open_dataset(joined) as ds, xr.open_dataset(mean) as averaged:
        np.testing.assert_array_equal(
            ds.time.values, np.array(["2027-01-01T00:00", "2027-01-01T00:10", "2027-01-01T00:20"],
                                     dtype="datetime64[ns]"))
        assert list(ds.file.values) == [str(p) for p in paths]
        assert averaged.time.size == 1
        np.testing.assert_allclose(averaged.noise_level.values[0], ds.noise_level.mean("time").values,
                                   rtol=1e-12)
