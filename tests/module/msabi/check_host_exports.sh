#!/usr/bin/env bash
# The stand-in Orbiter.exe exports exactly the names of the host's definition file: what the
# released hosts export for a module, and nothing of its own.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 LLVM-OBJDUMP Orbiter.exe HOST-DEF" >&2; exit 2; }
objdump=$1 host=$2 def=$3
exported=$("$objdump" -p "$host" | awk '/^Export Table:/ {on=1} on && /^ +[0-9]+ +0x/ {print $3}' | LC_ALL=C sort)
listed=$(awk 'on && NF {print $1} /^EXPORTS/ {on=1}' "$def" | LC_ALL=C sort)
if ! difference=$(diff <(echo "$listed") <(echo "$exported")); then
  echo "FAIL: exports of $host differ from $def ('<' listed only, '>' exported only):" >&2
  echo "$difference" >&2
  exit 1
fi
echo "Orbiter.exe exports the $(echo "$listed" | wc -l) names of $(basename "$def")"
