#!/usr/bin/env bash
# corvane-sim flying a module the released host would hang on: one line naming the simulation
# time, the display and what the host would have done, exit status 3, and nothing written.
set -u
sim=$1 module=$2
source "$(dirname "$0")/../support/checks.sh"

"$sim" --help | grep -qE "^  3  " || fail "--help does not explain exit status 3"
cat >"$work/venus.json" <<'JSON'
{"duration": 30,
 "bodies": [{"name": "Venus", "atmosphere": "none"}],
 "vessels": [{"name": "Lander", "body": "Venus", "trajectory": [[0, 0]]}],
 "focus": "Lander",
 "events": [{"t": 0, "event": "open", "display": "left"},
            {"t": 10, "event": "paint", "display": "left"}]}
JSON
status=0
"$sim" "$work/venus.json" --module "$module" --out "$work/out" >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" -eq 3 ] || fail "exit status $status, not 3: $(cat "$work/stderr")"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line on stderr: $(cat "$work/stderr")"
expected='corvane-sim: at t = 10 s on display "left": the host would hang: SetAutoRange(0, 1) over [9200000, 9200000]'
grep -qF -- "$expected" "$work/stderr" || fail "stderr lacks '$expected': $(cat "$work/stderr")"
[ -e "$work/out" ] && fail "the stopped flight left $work/out behind"
finish corvane_sim_host_fault
