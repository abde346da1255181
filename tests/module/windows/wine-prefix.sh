#!/usr/bin/env bash
# Makes (or brings up to date) the Wine prefix named by WINEPREFIX, so the tests after it start
# at once. Fails, never skips, when Wine cannot start a Windows program.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: WINEPREFIX=DIR $0 WINE" >&2; exit 2; }
wine=$1
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
"$wine" wineboot.exe --init
wineserver --wait
"$wine" cmd.exe /c exit 0 || { echo "FAIL: Wine cannot run a Windows program in $WINEPREFIX" >&2; exit 1; }
echo "Wine prefix ready: $WINEPREFIX"
