#!/usr/bin/env bash
# cpack in a build folder whose DLL no released host loads (any but build/msvc-x64 and
# build/msvc-x86) refuses, however it is asked: it fails, says in one line which presets make
# the packages, and writes no package, neither where it was told to nor in the build folder.
set -u
[ $# -eq 1 ] || { echo "usage: $0 BUILD-DIR" >&2; exit 2; }
build=$1
source "$(dirname "$0")/../support/checks.sh"

# How a user asks: plainly, for the zip by name, for another archive, into a folder of his own.
for arguments in "" "-G ZIP" "-G TGZ" "-G ZIP -B $work/out"; do
  # shellcheck disable=SC2086  # the arguments are words
  output=$(cd "$build" && cpack $arguments 2>&1)
  status=$?
  [ "$status" -ne 0 ] || fail "cpack $arguments succeeded"
  refusal=$(grep -c '^cpack: refused: .*msvc-x64 and msvc-x86' <<<"$output")
  [ "$refusal" -eq 1 ] || fail "cpack $arguments did not refuse in one line naming both presets: $output"
  [ "$(head -n 1 <<<"$output")" = "$(grep '^cpack: refused' <<<"$output")" ] ||
    fail "cpack $arguments does not begin with its refusal: $output"
  made=$(find "$work" "$build" -maxdepth 1 \( -name '*.zip' -o -name '*.tar*' -o -name _CPack_Packages \) | tr '\n' ' ')
  [ -z "$made" ] || fail "cpack $arguments wrote $made"
done
[ ! -e "$work/out" ] || [ -z "$(ls -A "$work/out")" ] || fail "cpack wrote into the folder it was given: $(ls -A "$work/out")"

finish "cpack refusal"
