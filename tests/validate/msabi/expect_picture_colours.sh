#!/usr/bin/env bash
# Runs corvane-validate with --out, expecting exit status STATUS, and checks the colours of every
# picture the report names (one at least): each "X,Y=RRGGBB" given must be that colour in each
# picture (twice the display's size). The folder is a temporary one, removed again.
# usage: expect_picture_colours.sh STATUS PROBE "X,Y=RRGGBB ..." VALIDATOR MODULE [OPTIONS...]
set -euo pipefail
status=$1
probe=$2
expected=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
got_status=0
"$@" --out "$work/out" >"$work/report.txt" 2>&1 || got_status=$?
cat "$work/report.txt"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$got_status" -eq "$status" ] || fail "exit status $got_status, expected $status"
mapfile -t named < <(sed -n 's/^ *picture //p' "$work/report.txt")
[ "${#named[@]}" -gt 0 ] || fail "the report names no picture"
points=()
for item in $expected; do points+=("${item%%=*}"); done
want=$(for item in $expected; do echo "${item%%=*} ${item#*=}"; done)
for picture in "${named[@]}"; do
  got=$("$probe" "$picture" "${points[@]}")
  [ "$got" = "$want" ] ||
    fail "$(printf '%s has\n%s\nwhere it should have\n%s' "${picture##*/}" "$got" "$want")"
done
