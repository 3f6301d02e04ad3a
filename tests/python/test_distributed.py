"""A campaign on a Dask cluster: open_mfdataset over 20 files, run by two worker processes."""
import numpy as np
import pytest
import xarray as xr

import orrimap.xarray_backend as backend

distributed = pytest.importorskip("distributed")

FILES = 20
NSETS, NHTS = 4, 5


def test_open_mfdataset_on_a_local_cluster(synth, cli, tmp_path):
    files = [synth(name=f"run{i:02}.tl", nsets=NSETS, nhts=NHTS, seed=i + 1) for i in range(FILES)]
    (tmp_path / "nc").mkdir()
    cli("convert", *files, "--nsets", NSETS, "--nhts", NHTS, "--to", "netcdf", "-o", tmp_path / "nc")
    written = xr.concat([xr.open_dataset(tmp_path / "nc" / f"run{i:02}.nc", engine="netcdf4") for i in range(FILES)],
                        dim="time")

    reads_here = backend.reads.value
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=40) as cluster, distributed.Client(cluster) as client:
        campaign = xr.open_mfdataset(files, engine="orrimap", combine="nested", concat_dim="time", parallel=True,
                                     nsets=NSETS, nhts=NHTS)
        assert campaign.snr.chunks[0] == (1,) * FILES
        means = campaign[["snr", "noise_level", "doppler_shift", "spectral_width"]].mean("time").compute()
        reads_on_workers = sum(client.run(lambda: backend.reads.value).values())
    assert backend.reads.value == reads_here
    assert reads_on_workers >= FILES
    for name, theirs in [("snr", "snr"), ("noise_level", "noise_level"), ("doppler_shift", "doppler_shift"),
                         ("spectral_width", "spectral_width")]:
        np.testing.assert_allclose(means[name], written[theirs].mean("time"), rtol=1e-12, err_msg=name)
