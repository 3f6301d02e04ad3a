# Shared by the scripts in this folder: package installation and the build.
# Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-svg-dev libqcustomplot-dev libqcustomplot2.1-qt6 libpng-dev libnetcdf-dev libhdf5-dev zlib1g-dev netcdf-bin
  fonts-liberation fonts-dejavu-core fonts-vlgothic
  help2man librsvg2-bin gzip
  pybind11-dev python3-pybind11 python3-dev)

# The one clang-format the tree follows (scripts/format, and scripts/test's check): Debian 12's.
FORMAT_PACKAGES=(clang-format-14)
# The locale data scripts/test makes a locale with a decimal comma from (de_DE.UTF-8), for the
# test that such a locale does not leak into the number formats; what the Python module's tests
# use (pytest; numpy, xarray, Dask and its distributed scheduler; netCDF4 to read convert's files;
# matplotlib for the README's plot of a campaign); CDO and NCO, which read, join and average a
# campaign's NetCDF file in the tests of convert --combine.
TEST_PACKAGES=(locales
  python3-numpy python3-xarray python3-dask python3-distributed python3-netcdf4 python3-pytest
  python3-matplotlib cdo nco)
# What scripts/test checks the installed desktop files with, and what scripts/package needs.
CHECK_PACKAGES=(desktop-file-utils appstream shared-mime-info)
PACKAGE_PACKAGES=(dpkg-dev file)
# The Windows build (scripts/windows): the cross compiler with POSIX threads, Wine to run its
# programs, and GoogleTest's sources to build for Windows (googletest, already among the above).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 googletest)
# The peers the comparisons time orrimap-cli against, the timer, and what the Python comparison
# runs on (xarray, Dask); what the campaign's picture is drawn with in Python (matplotlib); netCDF4
# writes the peer of convert --combine.
BENCH_PACKAGES=(python3-numpy python3-matplotlib gnuplot-nox hyperfine python3-xarray python3-dask
  python3-distributed python3-netcdf4)

say() { printf '==> %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "error: need root (or sudo) to run: $*" >&2; exit 1
  fi
}

# Installs the Debian packages named that are not installed yet.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    say "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# write_batch_files CLI COUNT: in the current folder, COUNT files of 900 records (50 data sets x
# 18 heights, with the header block) written by CLI's synth with the seeds 1..COUNT as f1.tl ...,
# two at a time, then all.txt listing them (sorted as text).
write_batch_files() {
  local cli="$1" count="$2"
  seq 1 "$count" | xargs -P 2 -I{} "$cli" synth --nsets 50 --nhts 18 --header --force --seed {} -o f{}.tl
  ls f*.tl | LC_ALL=C sort > all.txt
}

# spread_over_a_day LIST: gives the files LIST names (one per line, in the current folder) modification
# times spread evenly over 2027-01-01 UTC, in the list's order, the first at 00:00:00: a campaign day
# for the time rule's default (--time mtime).
spread_over_a_day() {
  local list="$1" count step i=0 name
  count="$(wc -l < "$list")"
  step=$((86400 / (count > 0 ? count : 1)))
  while IFS= read -r name; do
    touch -m -d "@$((1798761600 + i * step))" "$name"
    i=$((i + 1))
  done < "$list"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir="$1"; shift
  say "configuring $dir $*"
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  say "building $dir"
  cmake --build "$dir" -j "$JOBS"
}
