"""A campaign on a Dask cluster of two worker processes: open_mfdataset over 20 files, and open_campaign over the
same files."""
import numpy as np
import pytest
import xarray as xr

import orrimap
import orrimap.xarray_backend as backend

distributed = pytest.importorskip("distributed")

FILES = 20
NSETS, NHTS = 4, 5
QUANTITIES = ["snr", "noise_level", "doppler_shift", "spectral_width"]


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=40) as cluster, distributed.Client(cluster) as client:
        yield client


@pytest.fixture
def files(synth):
    return [synth(name=f"run{i:02}.tl", nsets=NSETS, nhts=NHTS, seed=i + 1) for i in range(FILES)]


def reads_on_workers(client):
    return sum(client.run(lambda: backend.reads.value).values())


def test_open_mfdataset_on_a_local_cluster(client, files, cli, tmp_path):
    (tmp_path / "nc").mkdir()
    cli("convert", *files, "--nsets", NSETS, "--nhts", NHTS, "--to", "netcdf", "-o", tmp_path / "nc")
    written = xr.concat([xr.open_dataset(tmp_path / "nc" / f"run{i:02}.nc", engine="netcdf4") for i in range(FILES)],
                        dim="time")

    reads_here, reads_there = backend.reads.value, reads_on_workers(client)
    campaign = xr.open_mfdataset(files, engine="orrimap", combine="nested", concat_dim="time", parallel=True,
                                 nsets=NSETS, nhts=NHTS)
    assert campaign.snr.chunks[0] == (1,) * FILES
    means = campaign[QUANTITIES].mean("time").compute()
    assert backend.reads.value == reads_here
    assert reads_on_workers(client) - reads_there >= FILES
    for name in QUANTITIES:
        np.testing.assert_allclose(means[name], written[name].mean("time"), rtol=1e-12, err_msg=name)


@pytest.mark.parametrize("files_per_chunk", [1, 3])
def test_open_campaign_on_a_local_cluster(client, files, files_per_chunk):
    reads_here, reads_there = backend.reads.value, reads_on_workers(client)
    campaign = orrimap.open_campaign(files, nsets=NSETS, nhts=NHTS, files_per_chunk=files_per_chunk)
    means = campaign[QUANTITIES].mean("time").compute()
    # Each file's moment variables read once on the workers, for all four quantities; none here.
    assert backend.reads.value == reads_here
    assert reads_on_workers(client) - reads_there == FILES
    alone = xr.concat([xr.open_dataset(f, engine="orrimap", nsets=NSETS, nhts=NHTS)[QUANTITIES] for f in files],
                      dim="time").mean("time").compute(scheduler="synchronous")
    xr.testing.assert_allclose(means, alone, rtol=1e-12)
