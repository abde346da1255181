#!/usr/bin/env bash
# The lint tier's format check fails on a C++ file that is not formatted as .clang-format says and
# names it, names no formatted file, and passes once every file is formatted.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
command -v clang-format-14 >/dev/null || { echo "clang-format-14 is not installed: skipped"; exit 77; }

lint() { bash "$here/../../scripts/lint" --format-only "$work/tree" >"$work/out" 2>&1; }
mkdir -p "$work/tree/src"
cp "$here/../../.clang-format" "$work/tree/"
printf 'int Formatted() { return 1; }\n' >"$work/tree/src/Formatted.cpp"
printf 'int  Unformatted( ){return 1;}\n' >"$work/tree/src/Unformatted.h"

lint && fail "a tree with an unformatted file passed: $(cat "$work/out")"
grep -qF "not formatted: $work/tree/src/Unformatted.h" "$work/out" ||
  fail "the unformatted file is not named: $(cat "$work/out")"
grep -qF "Formatted.cpp" "$work/out" && fail "a formatted file was named: $(cat "$work/out")"
rm "$work/tree/src/Unformatted.h"
lint || fail "a formatted tree failed: $(cat "$work/out")"

finish "lint format check"
