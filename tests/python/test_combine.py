"""convert --combine as xarray sees it: one data set along time, decoded as datetime64, each step
the data set of its file, and the README's plot."""
import os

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
        assert list(ds.file.values) == [str(paths[2]), str(paths[0]), str(paths[1])]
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
