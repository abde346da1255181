#!/usr/bin/env bash
# Runs corvane-validate with --out and checks that every picture its report names is a PNG in
# that folder, that at least one was written, and that nothing else is left there (no temporary
# file of a picture). The folder is a temporary one, removed again.
# usage: expect_pictures.sh VALIDATOR MODULE [OPTIONS...]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
"$@" --out "$work/out" >"$work/report.txt" 2>&1 || { cat "$work/report.txt"; echo "FAIL: the run failed" >&2; exit 1; }
cat "$work/report.txt"
fail() { echo "FAIL: $*" >&2; exit 1; }
named=$(sed -n 's/^ *picture //p' "$work/report.txt" | sort)
[ -n "$named" ] || fail "the report names no picture"
while read -r picture; do
  case "$picture" in "$work/out/"*) ;; *) fail "$picture is outside --out" ;; esac
  [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "$picture is no PNG"
done <<<"$named"
left=$(find "$work/out" -type f | sort)
[ "$left" = "$named" ] || fail "the folder holds other files than the pictures named: $left"
