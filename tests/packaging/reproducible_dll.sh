#!/usr/bin/env bash
# CorvaneMFD.dll is the same bytes whoever builds it, wherever and whenever: this tier's DLL, the
# DLL built from the same sources in a folder of another name, and the DLL built from a copy of
# the sources in yet another folder, later, by another user in another time zone, are identical.
# None holds a path of the folders it was built in, or of a PDB, and ModuleDate is the sources'
# date, not the day of the build.
#
# TOOLCHAIN is the toolchain file relative to the source folder; the CMake arguments follow it.
set -u
[ $# -ge 3 ] || { echo "usage: $0 SOURCE-DIR TIER-DLL TOOLCHAIN [CMAKE-ARGUMENT...]" >&2; exit 2; }
source_dir=$1 tier_dll=$2 toolchain=$3
shift 3
source "$(dirname "$0")/../support/checks.sh"
source "$(dirname "$0")/source_tree.sh"

# The date the tier's DLL was built with: SOURCE_DATE_EPOCH of its configure step (the test is
# run with it, empty when unset), else the commit's in a checkout; the copy, which is no
# checkout, is handed it as SOURCE_DATE_EPOCH.
epoch=${SOURCE_DATE_EPOCH:-}
if [ -z "$epoch" ] &&
  [ "$(git -c safe.directory='*' -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source_dir" && pwd -P)" ]; then
  epoch=$(git -c safe.directory='*' -C "$source_dir" log -1 --format=%ct)
fi

cmake_arguments=("$@")
build_in() {  # build_in SOURCE BUILD: configures and builds the module alone
  cmake -S "$1" -B "$2" -G Ninja --toolchain "$1/$toolchain" -DCORVANE_TESTS=OFF "${cmake_arguments[@]}" \
    >"$2.log" 2>&1 && cmake --build "$2" --target CorvaneMFD -j 2 >>"$2.log" 2>&1 ||
    fail "the build in $2 failed: $(tail -n 20 "$2.log")"
}

first=$work/first
TZ=UTC build_in "$source_dir" "$first"
copy="$work/another machine/Corvane sources"
copy_source_tree "$source_dir" "$copy" || fail "cannot copy $source_dir"
sleep 2  # a later second on the clock than the first build's link
second=$work/second-build-$$
mkdir -p "$work/home"
# Another user, fourteen hours ahead of UTC (so on another day for most of it), no checkout.
TZ=Pacific/Kiritimati HOME=$work/home USER=pilot LOGNAME=pilot SOURCE_DATE_EPOCH=$epoch \
  build_in "$copy" "$second"

dll=Modules/Plugin/CorvaneMFD.dll
for built in "$first/$dll" "$second/$dll"; do
  [ -s "$built" ] || { fail "no $built"; finish "reproducible DLL"; }
done
differs() {  # differs A B: the first differing bytes of A and B, as offset and octal values
  cmp -l "$1" "$2" 2>&1 | head -n 8 | tr '\n' ';'
}
cmp -s "$first/$dll" "$second/$dll" ||
  fail "the DLLs of two folders and two times differ (size $(stat -c %s "$first/$dll") and $(stat -c %s "$second/$dll")): $(differs "$first/$dll" "$second/$dll")"
cmp -s "$first/$dll" "$tier_dll" ||
  fail "this tier's DLL differs from the one built again in another folder: $(differs "$tier_dll" "$first/$dll")"

for built in "$tier_dll" "$first/$dll" "$second/$dll"; do
  for folder in "$source_dir" "$(dirname "$(dirname "$(dirname "$tier_dll")")")" "$first" "$second" "$copy" "$work"; do
    ! grep -qaF "$folder" "$built" || fail "$built holds the path $folder"
    # As a tool makes a symbol of it (dlltool names an import library's symbols so).
    symbol=$(sed 's/[^A-Za-z0-9]/_/g' <<<"$folder")
    ! grep -qaF "$symbol" "$built" || fail "$built holds the path $folder as the name $symbol"
  done
  pdb=$(grep -aoiE '[^[:cntrl:]]{0,80}\.pdb' "$built" | head -n 3)
  [ -z "$pdb" ] || fail "$built names a PDB: $pdb"
done

if [ -n "$epoch" ]; then
  date_text=$(LC_ALL=C date -u -d "@$epoch" '+%b %e %Y')
  grep -qaF "$date_text" "$first/$dll" || fail "the DLL's ModuleDate is not the sources' date, $date_text"
fi

finish "reproducible DLL"
