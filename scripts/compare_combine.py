# The peer of "orrimap-cli convert --combine --to netcdf" for scripts/compare_combine: in one
# process, reads every file named (900 records, 50 data sets x 18 heights, of 256 big-endian
# values after the 128-byte header) with numpy, sorts them by their modification times (equal
# times in the order given), computes the moments with the moments' numpy peer
# (scripts/compare_moments.py) and writes the same variables with the netCDF4 module, chunked
# one file per chunk and compressed by shuffle and deflate as orrimap-cli does.
#
#   compare_combine.py [--level L] OUT.nc FILE...   writes OUT.nc
#   compare_combine.py --check OURS.nc THEIRS.nc     compares two such files variable by variable
import argparse
import datetime
import os
import sys

import netCDF4
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_moments as peer  # noqa: E402

NSETS, NHTS, POINTS = peer.NSETS, peer.NHTS, peer.POINTS
NO_POINT = -2147483647
PER_STEP_CHUNK = 1024
# The moments' variables: (name, column of compare_moments.moments, type, units, long_name).
MOMENTS = [
    ("noise_level", 0, "f8", None, "noise level"),
    ("noise_max", 1, "f8", None, "noise maximum"),
    ("snr", 9, "f8", "dB", "signal-to-noise ratio"),
    ("doppler_shift", 10, "f8", "1", "Doppler shift"),
    ("spectral_width", 11, "f8", "1", "spectral width"),
    ("signal_power", 8, "f8", None, "signal power"),
    ("skewness", 12, "f8", "1", "skewness"),
    ("kurtosis", 13, "f8", "1", "kurtosis"),
    ("peak_point", 4, "i4", None, "point of the peak"),
    ("left_point", 5, "i4", None, "first point of the signal region"),
    ("right_point", 6, "i4", None, "last point of the signal region (before the first when it wraps)"),
]
FLAGS = [(1, "no_signal"), (2, "too_narrow"), (4, "wraps_around"), (8, "negative_value"), (16, "noise_not_positive")]


def utc(seconds):
    return datetime.datetime.fromtimestamp(int(seconds), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def write(out, names, level):
    files = sorted(((os.stat(n).st_mtime_ns / 1e9, i, os.path.abspath(n)) for i, n in enumerate(names)))
    nc = netCDF4.Dataset(out, "w", format="NETCDF4")
    nc.createDimension("time", None)
    nc.createDimension("set", NSETS)
    nc.createDimension("height", NHTS)
    nc.createDimension("point", POINTS)
    compressed = dict(zlib=level > 0, shuffle=level > 0, complevel=max(level, 1))

    def per_step(name, dtype, dims, chunks, fill=None, **attrs):
        v = nc.createVariable(name, dtype, dims, chunksizes=chunks, fill_value=fill, **compressed)
        v.setncatts(attrs)
        return v

    time = per_step("time", "f8", ("time",), (PER_STEP_CHUNK,), standard_name="time", long_name="time of the file",
                    units="seconds since 1970-01-01 00:00:00", calendar="standard")
    for name, values, long_name in (("set", np.arange(1, NSETS + 1), "data set"),
                                    ("height", np.arange(1, NHTS + 1), "height within the data set")):
        v = nc.createVariable(name, "i4", (name,))
        v.long_name = long_name
        v[:] = values
    point = nc.createVariable("point", "f4", ("point",))
    point.long_name = "frequency"
    point[:] = np.arange(1, POINTS + 1) - 128.0
    file_names = nc.createVariable("file", str, ("time",), chunksizes=(PER_STEP_CHUNK,))
    file_names.long_name = "spectrum file"
    minimum = per_step("minimum", "f4", ("time",), (PER_STEP_CHUNK,), long_name="lowest value of the file")
    maximum = per_step("maximum", "f4", ("time",), (PER_STEP_CHUNK,), long_name="highest value of the file")
    second = per_step("second_lowest", "f4", ("time",), (PER_STEP_CHUNK,), fill=np.float32(np.nan),
                      long_name="second-lowest value of the file")
    spectrum = per_step("spectrum", "f4", ("time", "set", "height", "point"), (1, NSETS, NHTS, POINTS),
                        long_name="spectrum")
    record = ("time", "set", "height")
    chunk = (1, NSETS, NHTS)
    moments = []
    for name, column, dtype, units, long_name in MOMENTS:
        fill = np.float64(np.nan) if dtype == "f8" else np.int32(NO_POINT)
        v = per_step(name, dtype, record, chunk, fill=fill, long_name=long_name)
        if units:
            v.units = units
        moments.append((v, column, dtype))
    flags = per_step("moment_flags", "u1", record, chunk, long_name="moment flags")
    flags.flag_masks = np.array([m for m, _ in FLAGS], dtype="u1")
    flags.flag_meanings = " ".join(n for _, n in FLAGS)
    folder = os.path.dirname(files[0][2]) + "/"
    nc.setncatts({"Conventions": "CF-1.8", "title": f"Spectra of {folder}, {utc(files[0][0])} to {utc(files[-1][0])}",
                  "history": f"{utc(datetime.datetime.now().timestamp())} numpy and netCDF4 of {len(files)} files",
                  "source": f"{len(files)} spectrum files", "NSETS": np.int32(NSETS), "NHTS": np.int32(NHTS),
                  "averages": np.int32(1), "min_width": np.int32(3), "point_step": 1.0})

    for t, (seconds, _, name) in enumerate(files):
        values = np.fromfile(name, dtype=">f4", count=peer.RECORDS * POINTS, offset=128).astype(np.float32)
        values = values.reshape(peer.RECORDS, POINTS)
        m = peer.moments(values)
        time[t] = seconds
        file_names[t] = name
        low = values.min()
        minimum[t] = low
        maximum[t] = values.max()
        above = values[(values > low) & (values < np.float32(1e38))]
        second[t] = above.min() if above.size else np.nan
        spectrum[t] = values.reshape(NSETS, NHTS, POINTS)
        for v, column, dtype in moments:
            q = m[:, column]
            if dtype == "i4":
                q = np.where(np.isnan(q), NO_POINT, q).astype(np.int32)
            v[t] = q.reshape(NSETS, NHTS)
        flags[t] = m[:, 14].astype(np.uint8).reshape(NSETS, NHTS)
    nc.close()


def check(ours_name, theirs_name):
    ours, theirs = netCDF4.Dataset(ours_name), netCDF4.Dataset(theirs_name)
    for nc in (ours, theirs):
        nc.set_auto_mask(False)
    failed = 0
    if set(ours.variables) != set(theirs.variables):
        print(f"error: the variables differ: {sorted(set(ours.variables) ^ set(theirs.variables))}", file=sys.stderr)
        return 1
    print(f"{ours_name} against {theirs_name}: {len(ours.variables)} variables, "
          f"agreement asked {peer.RELATIVE:g} relative ({peer.ABSOLUTE:g} absolute near 0) of the moments")
    for name in ours.variables:
        a, b = ours[name], theirs[name]
        if a.dimensions != b.dimensions or a.dtype != b.dtype or a.chunking() != b.chunking():
            print(f"  {name:<16} DIFFERS in its dimensions, type or chunks")
            failed += 1
            continue
        x, y = a[:], b[:]
        if a.dtype == str or name in ("time", "set", "height", "point", "spectrum", "minimum", "maximum",
                                      "second_lowest") or x.dtype.kind in "iu":
            same = np.array_equal(x, y, equal_nan=x.dtype.kind == "f")
            print(f"  {name:<16} {'equal' if same else 'DIFFERS'}")
            failed += not same
            continue
        both = np.isnan(x) == np.isnan(y)
        scale = np.maximum(np.abs(x), np.abs(y))
        close = np.isnan(x) | (np.abs(x - y) <= np.maximum(peer.RELATIVE * scale, peer.ABSOLUTE))
        worst = np.nanmax(np.where(scale > 0, np.abs(x - y) / scale, 0.0))
        ok = bool(both.all() and close.all())
        print(f"  {name:<16} largest relative difference {worst:.2e}  {'agree' if ok else 'DIFFER'}")
        failed += not ok
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("out")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.check:
        sys.exit(check(args.out, args.files[0]))
    write(args.out, args.files, args.level)


if __name__ == "__main__":
    main()
