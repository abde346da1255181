#!/usr/bin/env bash
# The zip a pilot unzips into the host's folder, as cpack makes it from a Microsoft-ABI build:
# CorvaneMFD-<version>-<arch>.zip holding this build's DLL (for the architecture the name says) in
# Modules/Plugin/, the guide with its picture, the licence and the sums (see addon_checks.sh).
set -u
[ $# -eq 5 ] || { echo "usage: $0 BUILD-DIR VERSION ARCH (x64|x86) BUILT-DLL LICENSE" >&2; exit 2; }
build=$1 version=$2 arch=$3 dll=$4 license=$5
source "$(dirname "$0")/../support/checks.sh"
source "$(dirname "$0")/addon_checks.sh"

zip=$work/CorvaneMFD-$version-$arch.zip
# cpack's install step lists what it wrote in the build folder: removed again if this run made it.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] && manifest=
trap 'rm -rf "$work" ${manifest:+"$manifest"}' EXIT
(cd "$build" && cpack -G ZIP -B "$work" >/dev/null) || fail "cpack failed"
[ -s "$zip" ] || { fail "cpack made no $(basename "$zip"): $(ls "$work")"; finish zip; }
mkdir -p "$work/host" && (cd "$work/host" && cmake -E tar xf "$zip") || fail "cannot unzip"
[ -e "$work/host/Modules/Plugin/CorvaneMFD.dll" ] || fail "$(basename "$zip") holds no Modules/Plugin/CorvaneMFD.dll"
check_addon_folder "$work/host" "$license"
cmp -s "$work/host/Modules/Plugin/CorvaneMFD.dll" "$dll" || fail "the zip's DLL is not this build's"

finish "$(basename "$zip")"
