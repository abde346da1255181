#!/usr/bin/env bash
# The flight tests clean up after themselves: given a temporary folder of their own, they leave it
# as empty as they found it.
set -u
tests=$1
source "$(dirname "$0")/../support/checks.sh"

mkdir "$work/tmp"
TMPDIR="$work/tmp" "$tests" --gtest_filter='FlownScenario.*:LivePilot.*' >"$work/log" 2>&1 ||
  fail "the flight tests failed: $(tail -n 20 "$work/log")"
grep -q '\[  PASSED  \]' "$work/log" || fail "no flight test ran: $(tail -n 5 "$work/log")"
left=$(cd "$work/tmp" && find . -mindepth 1 -maxdepth 2)
[ -z "$left" ] || fail "the flight tests left in the temporary folder: $left"

finish "flight tests leave nothing behind"
