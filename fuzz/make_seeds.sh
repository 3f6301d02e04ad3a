#!/usr/bin/env bash
# Writes the seed corpus of the harnesses (fuzz/corpus/) from the synthetic files of
# orrimap-cli synth, with the harnesses' leading bytes in front. Run again only to change the
# seeds: the files are kept in the tree.
#   fuzz/make_seeds.sh PATH/TO/orrimap-cli
set -euo pipefail
CLI="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
SP="$HERE/corpus/spectrum_path"
EN="$HERE/corpus/export_number"
rm -rf "$SP" "$EN"
mkdir -p "$SP" "$EN"

"$CLI" synth --nsets 1 --nhts 1 -o "$TMP/1x1"
"$CLI" synth --nsets 1 --nhts 2 --header --seed 2 -o "$TMP/1x2h"
"$CLI" synth --nsets 2 --nhts 1 --seed 7 -o "$TMP/2x1"

# Leading bytes: NSET - 1, NHTS - 1, then the set and height of a one-record export.
seed() { local name="$1" params="$2" file="$3"; { printf "$params"; cat "$file"; } > "$SP/$name"; }
seed one-record '\0\0\0\0' "$TMP/1x1"
seed header-two-heights '\0\1\0\1' "$TMP/1x2h"
head -c 1000 "$TMP/2x1" > "$TMP/short"
seed unexpected-size '\1\0\1\0' "$TMP/short"
# The same record with a negative value, and with a NaN further on.
cp "$TMP/1x1" "$TMP/negative"
printf '\277\200\0\0' | dd of="$TMP/negative" bs=1 seek=40 conv=notrunc status=none
seed negative-value '\0\0\0\0' "$TMP/negative"
cp "$TMP/negative" "$TMP/nan"
printf '\177\300\0\0' | dd of="$TMP/nan" bs=1 seek=400 conv=notrunc status=none
seed not-a-number '\0\0\0\0' "$TMP/nan"
# Records the moments treat apart: all zero (noise of level 0), and infinities of both signs.
head -c 1024 /dev/zero > "$TMP/zero"
seed all-zero '\0\0\7\3' "$TMP/zero"
cp "$TMP/1x1" "$TMP/infinite"
printf '\177\200\0\0' | dd of="$TMP/infinite" bs=1 seek=40 conv=notrunc status=none
printf '\377\200\0\0' | dd of="$TMP/infinite" bs=1 seek=400 conv=notrunc status=none
seed infinities '\0\0\0\0' "$TMP/infinite"

# Whole profiles for the steps of the moments: clutter, interference lines, echoes that fold.
python3 "$HERE/make_profile_seeds.py" "$SP"

# Ten bytes each, taken from the synthetic values: extended-precision numbers of many kinds.
for at in 0 100 514; do dd if="$TMP/2x1" of="$EN/at-$at" bs=1 skip="$at" count=10 status=none; done
