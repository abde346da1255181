#!/usr/bin/env bash
# The leftover check passes a run that leaves nothing, and fails one that leaves a file in the
# temporary folder or makes one in the tree, naming it; either way it removes its own state.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
check=$here/leftovers.sh
mkdir -p "$work/tree/src" "$work/tree/build"
touch "$work/tree/src/kept.cpp"

run() {
  status=0
  "$check" "$@" "$work/state" "$work/tree" >"$work/out" 2>&1 || status=$?
}

run setup
[ "$status" -eq 0 ] && [ -d "$work/state/tmp" ] || fail "setup: status $status: $(cat "$work/out")"
touch "$work/tree/build/made-by-the-build.o"  # the build folder is not the tree's
run check
[ "$status" -eq 0 ] || fail "a clean run failed: $(cat "$work/out")"
[ -e "$work/state" ] && fail "a clean check left its state"

run setup
mkdir "$work/state/tmp/corvane-sim-123"
touch "$work/state/tmp/corvane-sim-123/picture.png" "$work/tree/src/stray.png"
touch "$work/tree/src/Written.cpp" "$work/tree/src/CMakeLists.txt"  # by hand, meanwhile
run check
[ "$status" -ne 0 ] || fail "leftovers passed"
grep -qF "./corvane-sim-123/picture.png" "$work/out" || fail "the temporary leftover is not named: $(cat "$work/out")"
grep -qF "./src/stray.png" "$work/out" || fail "the file made in the tree is not named: $(cat "$work/out")"
grep -qF "kept.cpp" "$work/out" && fail "a file that was there before is named: $(cat "$work/out")"
grep -qE "Written.cpp|CMakeLists.txt" "$work/out" && fail "a source written meanwhile is named: $(cat "$work/out")"
[ -e "$work/state" ] && fail "a failed check left its state"

run check
[ "$status" -ne 0 ] || fail "a check without its setup passed"

finish "leftover check"
