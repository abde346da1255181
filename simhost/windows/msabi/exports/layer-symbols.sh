#!/usr/bin/env bash
# The decorated names a library of the Microsoft-ABI layer defines, each with its undecorated form:
# "DECORATED<TAB>UNDECORATED" a line, for host-export-stubs to match the host's list against.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 LLVM-NM LLVM-UNDNAME LIBRARY OUT" >&2; exit 2; }
nm=$1 undname=$2 library=$3 out=$4
"$nm" --defined-only --extern-only --no-sort "$library" | awk 'NF >= 3 && $3 ~ /^[?]/ {print $3}' |
  LC_ALL=C sort -u | "$undname" | awk 'NR % 3 == 1 {name = $0} NR % 3 == 2 {print name "\t" $0}' >"$out.tmp"
mv "$out.tmp" "$out"
