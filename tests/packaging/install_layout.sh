#!/usr/bin/env bash
# The add-on as `cmake --install` lays it out for the host's folder (see addon_checks.sh).
set -u
[ $# -eq 2 ] || { echo "usage: $0 BUILD-DIR LICENSE" >&2; exit 2; }
build=$1 license=$2
source "$(dirname "$0")/../support/checks.sh"
source "$(dirname "$0")/addon_checks.sh"
prefix=$work/host

cmake --install "$build" --prefix "$prefix" --component addon >/dev/null || fail "cmake --install failed"
rm -f "$build/install_manifest_addon.txt"  # cmake --install's list of what it wrote: not ours to leave
check_addon_folder "$prefix" "$license"

finish "install layout"
