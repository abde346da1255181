#!/usr/bin/env bash
# Runs corvane-validate with --out, expecting exit status STATUS, and checks the colours of the one
# picture the report names: each "X,Y=RRGGBB" given must be that colour in the picture (twice the
# display's size). The folder is a temporary one, removed again.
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
[ "${#named[@]}" -eq 1 ] || fail "the report names ${#named[@]} pictures, not one"
points=()
for item in $expected; do points+=("${item%%=*}"); done
"$probe" "${named[0]}" "${points[@]}" >"$work/colours.txt"
want=$(for item in $expected; do echo "${item%%=*} ${item#*=}"; done)
got=$(cat "$work/colours.txt")
[ "$got" = "$want" ] || fail "$(printf 'the picture has\n%s\nwhere it should have\n%s' "$got" "$want")"
