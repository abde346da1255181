#!/usr/bin/env bash
# Runs corvane-validate and checks its exit status and one line of its report.
# usage: expect_validation.sh STATUS PATTERN VALIDATOR MODULE [OPTIONS...]
# PATTERN is an extended regular expression that some line of the report must match; "-" for
# none (a passing run must still end with no failed check). The JSON copy goes to a temporary
# folder that is removed again.
set -euo pipefail
expected=$1 pattern=$2; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$@" --json "$work/report.json" >"$work/report.txt" 2>&1 || status=$?
cat "$work/report.txt"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
if [ "$pattern" != "-" ]; then
  grep -Eq -- "$pattern" "$work/report.txt" || fail "no line of the report matches: $pattern"
fi
if [ "$expected" -eq 0 ]; then
  ! grep -q '^FAIL ' "$work/report.txt" || fail "a check failed with exit status 0"
fi
# The JSON copy says the same.
grep -q "\"status\": $status" "$work/report.json" || fail "the JSON copy has another status"
