#!/usr/bin/env bash
# Reads the import and export tables of a Microsoft-ABI CorvaneMFD.dll and fails when they differ
# from what the released hosts need: the imports exactly as the expected list in the repository
# (a changed declaration shows as a one-line diff), every import from Orbiter.exe among the host's
# exports (Orbiter-<arch>.def), nothing from any DLL but Orbiter.exe, KERNEL32, GDI32 and msvcrt,
# and exactly the module's entry points exported, under the image name CorvaneMFD.dll.
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 LLVM-READOBJ LLVM-OBJDUMP CorvaneMFD.dll EXPECTED-IMPORTS HOST-DEF" >&2
  exit 2
fi
readobj=$1 objdump=$2 module=$3 expected=$4 host_def=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

imports=$("$readobj" --coff-imports "$module" | awk '/^  Name:/ {dll=$2} /^  Symbol:/ {print dll, $2}' | LC_ALL=C sort)
if ! difference=$(diff <(grep -v '^#' "$expected" | LC_ALL=C sort) <(echo "$imports")); then
  fail "imports of $module differ from $expected ('<' expected only, '>' imported only):
$difference"
fi

dlls=$(awk '{print $1}' <<<"$imports" | sort -u | tr '\n' ' ')
[ "$dlls" = "GDI32.dll KERNEL32.dll Orbiter.exe msvcrt.dll " ] || fail "imports from: $dlls"

host_exports=$(awk 'on && NF {print $1} /^EXPORTS/ {on=1}' "$host_def" | LC_ALL=C sort)
missing=$(comm -23 <(awk '$1 == "Orbiter.exe" {print $2}' <<<"$imports") <(echo "$host_exports"))
[ -z "$missing" ] || fail "the host exports none of: $missing"

exports=$("$readobj" --coff-exports "$module" | awk '/^  Name: ./ {print $2}' | LC_ALL=C sort | tr '\n' ' ')
[ "$exports" = "ExitModule GetModuleVersion InitModule ModuleDate opcPostStep opcTimestep " ] ||
  fail "exports of $module: $exports"
image=$("$objdump" -p "$module" | awk '/^ DLL name:/ && !seen {print $3; seen=1}')
[ "$image" = CorvaneMFD.dll ] || fail "image name of $module: $image"
echo "imports as listed in $(basename "$expected"); exports: $exports"
