#!/usr/bin/env bash
# The add-on as `cmake --install` lays it out for the host's folder: the pilot's guide and its
# picture in Doc/, nothing in Modules/Plugin/ but CorvaneMFD.dll, and no Linux binary anywhere.
set -u
build=$1
source "$(dirname "$0")/../support/checks.sh"
prefix=$work

cmake --install "$build" --prefix "$prefix" --component addon >/dev/null || fail "cmake --install failed"
rm -f "$build/install_manifest_addon.txt"  # cmake --install's list of what it wrote: not ours to leave
[ -s "$prefix/Doc/CorvaneMFD.md" ] || fail "no Doc/CorvaneMFD.md"
for picture in $(grep -o '([A-Za-z0-9_.-]*\.png)' "$prefix/Doc/CorvaneMFD.md" | tr -d '()'); do
  [ -s "$prefix/Doc/$picture" ] || fail "the guide shows $picture, which is not installed beside it"
done
grep -q "Modules/Plugin/CorvaneMFD.dll" "$prefix/Doc/CorvaneMFD.md" || fail "the guide does not say where the DLL goes"
if [ -d "$prefix/Modules/Plugin" ]; then
  others=$(find "$prefix/Modules/Plugin" -mindepth 1 ! -name CorvaneMFD.dll)
  [ -z "$others" ] || fail "Modules/Plugin holds more than CorvaneMFD.dll: $others"
fi
so=$(find "$prefix" -name '*.so*')
[ -z "$so" ] || fail "a Linux binary was installed: $so"
unexpected=$(cd "$prefix" && find . -type f ! -path './Doc/CorvaneMFD.*' ! -path ./Modules/Plugin/CorvaneMFD.dll)
[ -z "$unexpected" ] || fail "files outside the add-on's layout: $unexpected"

finish "install layout"
