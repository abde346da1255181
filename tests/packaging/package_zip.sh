#!/usr/bin/env bash
# The zip a pilot unzips into the host's folder, as cpack makes it from a Microsoft-ABI build:
# CorvaneMFD-<version>-<arch>.zip holding exactly Modules/Plugin/CorvaneMFD.dll (this build's, for
# the architecture the name says) and the pilot's guide with its picture in Doc/.
set -u
[ $# -eq 4 ] || { echo "usage: $0 BUILD-DIR VERSION ARCH (x64|x86) BUILT-DLL" >&2; exit 2; }
build=$1 version=$2 arch=$3 dll=$4
source "$(dirname "$0")/../support/checks.sh"

zip=$work/CorvaneMFD-$version-$arch.zip
(cd "$build" && cpack -G ZIP -B "$work" >/dev/null) || fail "cpack failed"
[ -s "$zip" ] || fail "cpack made no $(basename "$zip"): $(ls "$work")"
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "Doc/CorvaneMFD.md Doc/CorvaneMFD.png Modules/Plugin/CorvaneMFD.dll " ] ||
  fail "$(basename "$zip") holds: $listing"
mkdir -p "$work/unzipped" && (cd "$work/unzipped" && cmake -E tar xf "$zip") || fail "cannot unzip"
cmp -s "$work/unzipped/Modules/Plugin/CorvaneMFD.dll" "$dll" || fail "the zip's DLL is not this build's"

finish "$(basename "$zip")"
