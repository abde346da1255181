#!/usr/bin/env bash
# corvane-sim flying a module that crashes, aborts, exits or never returns, at each place it
# calls into the module: exit status 3, one line naming what the host would have done and the
# call, and nothing of the run left: no picture, no transcript, no temporary file, no folder.
set -u
sim=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
module=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source "$(dirname "$0")/../support/checks.sh"

# A flight that reaches every place: the load, InitModule, steps past t = 10, a display opened,
# painted, pressed and closed.
cat >"$work/flight.json" <<'JSON'
{"duration": 30,
 "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
 "vessels": [{"name": "A", "body": "Earth", "trajectory": [[0, 1000]]}],
 "focus": "A",
 "events": [{"t": 0, "event": "open", "display": "left"},
            {"t": 12, "event": "paint", "display": "left"},
            {"t": 13, "event": "key", "display": "left", "key": 25},
            {"t": 14, "event": "close", "display": "left"},
            {"t": 20, "event": "open", "display": "left"},
            {"t": 21, "event": "paint", "display": "left"}]}
JSON
# For a thread of the module's that exits: a flight long past t = 10, 400 paints after it.
{
  printf '{"duration": 30, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "d", "width": 256, "height": 256}'
  for n in $(seq 400); do printf ', {"t": 11, "event": "paint", "display": "d", "picture": "n%d"}' "$n"; done
  printf ']}\n'
} >"$work/long.json"

# FAULT AT | the line after "corvane-sim: "
cases=(
  "segv load|the host would crash: a segmentation fault (SIGSEGV) in the module's load notification"
  "segv init|the host would crash: a segmentation fault (SIGSEGV) in InitModule"
  "segv step|the host would crash: a segmentation fault (SIGSEGV) in opcPostStep"
  "segv open|the host would crash: a segmentation fault (SIGSEGV) in the mode's handler (message 1, a display opened)"
  "segv paint|the host would crash: a segmentation fault (SIGSEGV) in Update (the display's paint)"
  "segv key|the host would crash: a segmentation fault (SIGSEGV) in ConsumeKeyBuffered"
  "segv close|the host would crash: a segmentation fault (SIGSEGV) in the display's destructor"
  "bus step|the host would crash: a bus error (SIGBUS) in opcPostStep"
  "ill paint|the host would crash: an illegal instruction (SIGILL) in Update (the display's paint)"
  "fpe open|the host would crash: an arithmetic fault (SIGFPE) in the mode's handler (message 1, a display opened)"
  "abort init|the host would crash: abort() (SIGABRT) in InitModule"
  "abort paint|the host would crash: abort() (SIGABRT) in Update (the display's paint)"
  "exit0 load|the host would crash: exit(0) in the module's load notification, which ends the simulator"
  "exit0 init|the host would crash: exit(0) in InitModule, which ends the simulator"
  "exit0 step|the host would crash: exit(0) in opcPostStep, which ends the simulator"
  "exit0 paint|the host would crash: exit(0) in Update (the display's paint), which ends the simulator"
  "exit7 key|the host would crash: exit(7) in ConsumeKeyBuffered, which ends the simulator"
  "thread-exit init|the host would crash: exit(0) in "
  "hang init|the host would hang: InitModule did not return within 0.5 s"
  "hang step|the host would hang: opcPostStep did not return within 0.5 s"
  "hang paint|the host would hang: Update (the display's paint) did not return within 0.5 s"
)
n=0
for row in "${cases[@]}"; do
  read -r fault at <<<"${row%%|*}"
  expected="corvane-sim: ${row#*|}"
  n=$((n + 1))
  dir="$work/case$n"
  mkdir "$dir"
  status=0
  flight=$work/flight.json
  [ "$fault" = thread-exit ] && flight=$work/long.json
  (cd "$dir" && CORVANE_FAULT=$fault CORVANE_FAULT_AT=$at timeout 60 "$sim" "$flight" \
    --module "$module" --out out --hang-after 0.5) >"$dir.stdout" 2>"$dir.stderr" || status=$?
  name="$fault at $at"
  [ "$status" -eq 3 ] || fail "$name: exit status $status, not 3: $(cat "$dir.stderr")"
  [ "$(wc -l <"$dir.stderr")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$dir.stderr")"
  case "$(cat "$dir.stderr")" in
    "$expected"*) ;;
    *) fail "$name: stderr is not '$expected…': $(cat "$dir.stderr")" ;;
  esac
  [ -s "$dir.stdout" ] && fail "$name: a summary was printed: $(cat "$dir.stdout")"
  left=$(find "$dir" -mindepth 1)
  [ -z "$left" ] && [ -z "$(find "$work" -maxdepth 1 -name '.*')" ] || fail "$name: left behind: $left"
done

# Without a fault the same flight is flown: the fixture itself is sound.
status=0
(cd "$work" && timeout 60 "$sim" flight.json --module "$module" --out ok >/dev/null 2>"$work/ok.stderr") || status=$?
[ "$status" -eq 0 ] || fail "the fixture's flight without a fault: exit status $status: $(cat "$work/ok.stderr")"
[ -s "$work/ok/transcript.jsonl" ] || fail "the fixture's flight wrote no transcript"

# --hang-after takes what --refresh takes.
status=0
"$sim" --hang-after 0 >/dev/null 2>"$work/bound.stderr" || status=$?
[ "$status" -eq 2 ] || fail "--hang-after 0: exit status $status, not 2"
grep -qF -- "--hang-after: " "$work/bound.stderr" || fail "--hang-after 0: $(cat "$work/bound.stderr")"
finish corvane_sim_hostile_module_faults
