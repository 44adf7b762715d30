#!/usr/bin/env bash
# Builds the library and the vemo tool (not the tests), builds the sample resource files from
# their descriptions in samples/, then does the main job on a copy of them: everything that
# applies to the demo device in English and in German (the first vemo device makes the copy's
# catalog, over the copy and its user/ folder), and a round trip of one sample through its
# description (vemo show --json, vemo build) back to the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)" --target vemo samples

vemo=build/vemo
device=80:01:2A:10:20:30:40:01  # the demo device of the sample user set
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R build/samples "$work/samples"
samples=$work/samples

echo "== vemo device $device (English)"
"$vemo" device "$samples" "$device" --lang enu
echo
echo "== vemo device $device (German)"
"$vemo" device "$samples" "$device" --lang deu
echo
echo "== round trip: vemo show --json STANDARD.TYP | vemo build - -o copy.typ"
"$vemo" show --json "$samples/STANDARD.TYP" | "$vemo" build - -o "$work/copy.typ"
cmp "$samples/STANDARD.TYP" "$work/copy.typ"
echo "STANDARD.TYP and its rebuilt copy are byte for byte the same"
