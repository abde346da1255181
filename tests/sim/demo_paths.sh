#!/usr/bin/env bash
# scripts/demo flies in the folder it is started from: a scenario, --out and --transcript given as
# relative paths are taken from there, as is the default flight's out/default, and nothing lands
# in the repository.
# Usage: demo_paths.sh CORVANE_SIM
set -u
sim=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/../support/checks.sh"

mkdir -p "$work/scenarios" "$work/stand"
cp "$root/sim/scenarios/pause-and-clear.json" "$work/scenarios/flight.json"
before=$(cd "$root" && git status --porcelain --ignored -- out 2>/dev/null; ls -d out 2>/dev/null)
cd "$work/stand" || exit 1

demo() { CORVANE_DEMO_SIM=$sim bash "$root/scripts/demo" "$@" >"$work/out" 2>&1; }
demo ../scenarios/flight.json --out pictures --transcript ../flight.jsonl ||
  fail "the demo with relative paths exited with $?: $(tail -n 5 "$work/out")"
ls "$work"/stand/pictures/*.png >/dev/null 2>&1 || fail "no pictures in the folder the demo ran in: $(cat "$work/out")"
grep -q '"event":"paint"' "$work/flight.jsonl" 2>/dev/null ||
  fail "the transcript is not where its relative path points: $(cat "$work/out")"
grep -qF "$work/stand/pictures" "$work/out" || fail "the demo does not say where the pictures are: $(cat "$work/out")"

demo || fail "the default demo exited with $?: $(tail -n 5 "$work/out")"
[ -s "$work/stand/out/default/transcript.jsonl" ] || fail "the default flight is not in out/default here: $(cat "$work/out")"

# A scenario that is not there is named as given, from here.
demo missing.json && fail "a missing scenario flew"
grep -qF "missing.json" "$work/out" || fail "a missing scenario is not named: $(cat "$work/out")"

after=$(cd "$root" && git status --porcelain --ignored -- out 2>/dev/null; ls -d out 2>/dev/null)
[ "$before" = "$after" ] || fail "the demo wrote into the repository: $after"

finish "demo paths"
