#!/usr/bin/env bash
# Installs the project, builds the example host against that alone, and runs it on the simulated machine.
set -euo pipefail
source=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
diff <(find "$work/prefix" -name '*.so' -printf '%f\n' -o -path '*/bin/*' -print | sort) \
     <(printf '%s\n' libkestplugin.so libmorvane.so libvek.so libvekx.so)

cmake -S "$source/examples/host" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/host"

# The two libraries that the platform provides.
mkdir "$work/platform"
cp "$build"/lib/lib{vmkmgmt,database}.so "$work/platform"
LD_LIBRARY_PATH=$work/platform "$work/host/list-drives" | tee "$work/drives"
[[ $(wc -l <"$work/drives") == 15 ]]
grep -qx 'SIMULA HDD600S10K (6): Dedicated hot spare' "$work/drives"
