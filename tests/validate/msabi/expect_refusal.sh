#!/usr/bin/env bash
# Runs corvane-validate where it must refuse to run at all, and checks the exit status and that
# what it printed says why.
# usage: expect_refusal.sh STATUS PATTERN VALIDATOR [ARGUMENTS...]
set -euo pipefail
expected=$1 pattern=$2; shift 2
status=0
output=$("$@" 2>&1) || status=$?
printf '%s\n' "$output"
[ "$status" -eq "$expected" ] || { echo "FAIL: exit status $status, expected $expected" >&2; exit 1; }
grep -Eq -- "$pattern" <<<"$output" || { echo "FAIL: nothing printed matches: $pattern" >&2; exit 1; }
