#!/usr/bin/env bash
# corvane-sim as a user runs it: the help, the default flight, and bad input (one message naming
# the file and the place, exit status 2, nothing written).
set -u
sim=$1
source "$(dirname "$0")/../support/checks.sh"

# --help documents every option.
help=$("$sim" --help) || fail "--help exited with $?"
for option in SCENARIO --out --transcript --module --scale --help; do
  grep -q -- "$option" <<<"$help" || fail "--help does not mention $option"
done

# The default flight: its pictures and transcript where it says.
out=$("$sim" --out "$work/default" 2>"$work/stderr") || fail "the default flight exited with $?"
[ -s "$work/stderr" ] && fail "the default flight wrote to stderr off a terminal: $(cat "$work/stderr")"
pictures=("$work"/default/*.png)
[ "${#pictures[@]}" -ge 8 ] || fail "the default flight left ${#pictures[@]} pictures, not one per plot mode and orientation"
for picture in "${pictures[@]}"; do
  grep -qF "$picture" <<<"$out" || fail "the output does not name $picture"
  [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$picture is no PNG"
done
transcript="$work/default/transcript.jsonl"
grep -qF "$transcript" <<<"$out" || fail "the output does not name the transcript"
[ "$(grep -c '"event":"paint"' "$transcript")" -eq "${#pictures[@]}" ] || fail "not one paint object per picture"

# --scale N draws the picture N times the size of --scale 1; the default is 2.
png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
"$sim" --out "$work/scale1" --scale 1 >/dev/null || fail "--scale 1 exited with $?"
"$sim" --out "$work/scale3" --scale 3 >/dev/null || fail "--scale 3 exited with $?"
one=$(png_width "$work/scale1/001-mfd-climb-temperature.png")
[ "$(png_width "${pictures[0]}")" -eq $((2 * one)) ] || fail "the default scale is not 2"
[ "$(png_width "$work/scale3/001-mfd-climb-temperature.png")" -eq $((3 * one)) ] || fail "--scale 3 is not 3 times --scale 1"

# Bad input: status 2, one line naming the file and the place, and no output folder or transcript.
expect_refusal() {
  local what=$1 expected=$2
  shift 2
  local status=0
  "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq 2 ] || fail "$what: exit status $status, not 2"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$what: not one line on stderr: $(cat "$work/stderr")"
  grep -qF -- "$expected" "$work/stderr" || fail "$what: stderr lacks '$expected': $(cat "$work/stderr")"
  [ -e "$work/refused" ] && fail "$what: left $work/refused behind"
  [ -e "$work/refused.jsonl" ] && fail "$what: left a transcript behind"
  rm -rf "$work/refused" "$work/refused.jsonl"
}
printf '{\n  "duration": 10,\n  "vessels": [{"name": "A", "body": "Moon", "trajectory": [[0, 0]]}]\n}\n' >"$work/bad.json"
expect_refusal "a body that does not exist" "$work/bad.json: at /vessels/0/body: no body is named \"Moon\"" \
  "$sim" "$work/bad.json" --out "$work/refused" --transcript "$work/refused.jsonl"
printf '{"duration": 10,\n "vessels": [' >"$work/cut.json"
expect_refusal "a file cut short" "$work/cut.json: line 2" \
  "$sim" "$work/cut.json" --out "$work/refused" --transcript "$work/refused.jsonl"
expect_refusal "a scenario file that is not there" "$work/none.json: cannot open the scenario file" \
  "$sim" "$work/none.json" --out "$work/refused"
expect_refusal "a module that is not there" "$work/none.so: cannot load the module" \
  "$sim" --module "$work/none.so" --out "$work/refused" --transcript "$work/refused.jsonl"
expect_refusal "an unknown option" "--bogus" "$sim" --bogus --out "$work/refused"
for scale in 0 5 two; do
  expect_refusal "--scale $scale" "--scale" "$sim" --scale "$scale" --out "$work/refused"
done

finish "corvane-sim command line"
