#!/usr/bin/env bash
# corvane-sim as a user runs it: the help, the default flight, bad input (one message naming the
# file and the place, exit status 2, nothing written), and outputs that never destroy anything.
set -u
sim=$1
source "$(dirname "$0")/../support/checks.sh"

# --help documents every option.
help=$("$sim" --help) || fail "--help exited with $?"
for option in SCENARIO --out --transcript --module --scale --help; do
  grep -q -- "$option" <<<"$help" || fail "--help does not mention $option"
done
for status in 0 1 2; do
  grep -qE "^  $status  " <<<"$help" || fail "--help does not explain exit status $status"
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
# A mode the module did not register is found once it is loaded, before anything is written.
printf '{"duration": 10, "vessels": [{"name": "A", "body": null}],\n "events": [{"t": 0, "event": "open", "display": "mfd", "mode": "Probe"}]}\n' >"$work/mode.json"
expect_refusal "a mode the module did not register" \
  "$work/mode.json: at /events/0/mode: the module registered no mode \"Probe\"; its mode is \"Corvane\"" \
  "$sim" "$work/mode.json" --out "$work/refused" --transcript "$work/refused.jsonl"
printf '{"duration": 10,\n "vessels": [' >"$work/cut.json"
expect_refusal "a file cut short" "$work/cut.json: line 2" \
  "$sim" "$work/cut.json" --out "$work/refused" --transcript "$work/refused.jsonl"
expect_refusal "a scenario file that is not there" \
  "$work/none.json: cannot read the scenario file: No such file or directory" \
  "$sim" "$work/none.json" --out "$work/refused"
mkdir "$work/folder.json"
expect_refusal "a scenario that is a folder" "$work/folder.json: cannot read the scenario file: it is a folder" \
  "$sim" "$work/folder.json" --out "$work/refused"
expect_refusal "a scenario that is a device" "/dev/zero: cannot read the scenario file: it is a device" \
  "$sim" /dev/zero --out "$work/refused"
mkfifo "$work/pipe.json"
expect_refusal "a scenario that is a named pipe" "$work/pipe.json: cannot read the scenario file: it is a named pipe" \
  timeout 20 "$sim" "$work/pipe.json" --out "$work/refused"
truncate -s 65M "$work/huge.json"
expect_refusal "a scenario larger than 64 MiB" "$work/huge.json: cannot read the scenario file: it holds 68157440 bytes" \
  "$sim" "$work/huge.json" --out "$work/refused"
rm -f "$work/huge.json"
printf '{"duration": 10, "vessels": [], "duration": 20}\n' >"$work/twice.json"
expect_refusal "a key given twice" "$work/twice.json: at /: the key \"duration\" is given twice" \
  "$sim" "$work/twice.json" --out "$work/refused" --transcript "$work/refused.jsonl"
# An unreadable scenario: root reads anything, so as root the check runs as nobody.
chmod o+x "$work"
mkdir -m 755 "$work/locked"
cp "$work/bad.json" "$work/locked/secret.json"
chmod 000 "$work/locked/secret.json"
as_user=()
# An instrumented build writes its counters beside its objects, which nobody may not write to: they
# go to a folder of their own, so that the one line the case expects is all it prints.
if [ "$(id -u)" -eq 0 ]; then
  mkdir -m 777 "$work/counters-of-nobody"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env GCOV_PREFIX="$work/counters-of-nobody")
fi
if "${as_user[@]}" "$sim" --help >/dev/null 2>&1; then
  expect_refusal "an unreadable scenario" "$work/locked/secret.json: cannot read the scenario file: Permission denied" \
    "${as_user[@]}" "$sim" "$work/locked/secret.json" --out "$work/refused"
else
  echo "note: corvane-sim cannot run as nobody here; the unreadable-scenario check is left out"
fi
expect_refusal "a module that is not there" "$work/none.so: cannot load the module" \
  "$sim" --module "$work/none.so" --out "$work/refused" --transcript "$work/refused.jsonl"
expect_refusal "an unknown option" "--bogus" "$sim" --bogus --out "$work/refused"
for scale in 0 5 two; do
  expect_refusal "--scale $scale" "--scale" "$sim" --scale "$scale" --out "$work/refused"
done

# Outputs that exist and are not regular files are written in place, never replaced.
"$sim" --out "$work/to-null" --transcript /dev/null >/dev/null || fail "--transcript /dev/null exited with $?"
[ -c /dev/null ] || fail "/dev/null is no longer a device"
mkfifo "$work/transcript.fifo"
# Each reader gives up after a minute, so that a run that never opens the FIFO fails, not hangs.
timeout 60 cat "$work/transcript.fifo" >"$work/from-fifo" &
reader=$!
timeout 60 "$sim" --out "$work/to-fifo" --transcript "$work/transcript.fifo" >/dev/null || fail "--transcript FIFO exited with $?"
wait "$reader" || fail "the FIFO's reader got no end of the transcript within 60 s"
[ -p "$work/transcript.fifo" ] || fail "the FIFO was replaced"
[ "$(grep -c '"event":"paint"' "$work/from-fifo")" -eq "${#pictures[@]}" ] || fail "the FIFO's reader did not get the transcript"
ls -a "$work" | grep -q 'transcript.fifo.' && fail "a temporary file was left beside the FIFO"
mkdir "$work/fifo-pictures"
mkfifo "$work/fifo-pictures/003-mfd-temperature.png"
timeout 60 cat "$work/fifo-pictures/003-mfd-temperature.png" >"$work/picture-from-fifo" &
reader=$!
timeout 60 "$sim" --out "$work/fifo-pictures" >/dev/null || fail "a picture FIFO: exit status $?"
wait "$reader" || fail "the picture FIFO's reader got no end of the picture within 60 s"
[ -p "$work/fifo-pictures/003-mfd-temperature.png" ] || fail "the picture FIFO was replaced"
[ "$(head -c 8 "$work/picture-from-fifo" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the picture FIFO's reader got no PNG"
"$sim" --out "$work/to-stdout" --transcript /dev/stdout >"$work/stdout.jsonl" || fail "--transcript /dev/stdout exited with $?"
grep -q '"event":"load"' "$work/stdout.jsonl" || fail "--transcript /dev/stdout did not reach standard output"

# Refused before the flight: exit 2, one line, nothing written.
expect_refusal "a transcript that is a folder" "$work/default: cannot write the transcript: is a folder" \
  "$sim" --out "$work/refused" --transcript "$work/default"
echo "keep me" >"$work/a-file"
expect_refusal "a picture folder that is a file" "$work/a-file: cannot hold the pictures: not a folder" \
  "$sim" --out "$work/a-file" --transcript "$work/refused.jsonl"
expect_refusal "a transcript inside a file" "$work/a-file/t.jsonl: cannot write the transcript: Not a directory" \
  "$sim" --out "$work/refused" --transcript "$work/a-file/t.jsonl"
[ "$(cat "$work/a-file")" = "keep me" ] || fail "the file in the way was changed"
long=$(printf 'p%.0s' $(seq 260))
printf '{"duration": 1, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "mfd"}, {"t": 1, "event": "paint", "display": "mfd", "picture": "%s"}]}\n' "$long" >"$work/long-name.json"
expect_refusal "a picture name too long for a folder" "cannot write the picture: the file name is 272 bytes long" \
  "$sim" "$work/long-name.json" --out "$work/refused" --transcript "$work/refused.jsonl"

# A picture name of exactly 255 bytes is taken; it is checked with the time of the step that
# paints it (3 s for a paint due at 2.5 s), not the time the event gives.
display=$(printf 'd%.0s' $(seq 244))
printf '{"duration": 5, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "%s", "width": 8, "height": 8}, {"t": 2.5, "event": "paint", "display": "%s"}]}\n' "$display" "$display" >"$work/longest-name.json"
"$sim" "$work/longest-name.json" --out "$work/longest" --scale 1 >/dev/null || fail "a 255-byte picture name: exit status $?"
[ -e "$work/longest/001-$display-t3.png" ] || fail "the 255-byte picture is missing: $(ls "$work/longest")"

# A write that fails on the way names the file and the system's reason, takes back what the run
# wrote and keeps what was there before.
if [ -c /dev/full ]; then
  expect_refusal "a transcript on a full device" "/dev/full: cannot write the transcript: No space left on device" \
    "$sim" --out "$work/refused" --transcript /dev/full
  [ -c /dev/full ] || fail "/dev/full is no longer a device"
fi
mkdir "$work/kept"
echo "the last run" >"$work/kept/transcript.jsonl"
status=0
(trap '' XFSZ; ulimit -f 16; exec "$sim" --out "$work/kept/new" --transcript "$work/kept/transcript.jsonl") \
  >/dev/null 2>"$work/stderr" || status=$?
[ "$status" -eq 2 ] || fail "a write past the file size limit: exit status $status, not 2"
grep -qF "$work/kept/new/001-mfd-climb-temperature.png: cannot write the picture: File too large" "$work/stderr" ||
  fail "a write past the file size limit: $(cat "$work/stderr")"
[ "$(ls -A "$work/kept")" = "transcript.jsonl" ] || fail "a failed run left behind: $(ls -A "$work/kept")"
[ "$(cat "$work/kept/transcript.jsonl")" = "the last run" ] || fail "a failed run changed the last transcript"

# Picture names sort in paint order however many there are.
{
  printf '{"duration": 1, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "d", "width": 8, "height": 8}'
  for n in $(seq 1000); do printf ', {"t": 1, "event": "paint", "display": "d", "picture": "n%d"}' "$n"; done
  printf ']}\n'
} >"$work/many.json"
"$sim" "$work/many.json" --out "$work/many" --scale 1 >/dev/null || fail "1000 paints exited with $?"
[ "$(ls "$work/many" | grep -c '\.png$')" -eq 1000 ] || fail "not 1000 pictures for 1000 paints"
[ -e "$work/many/0001-d-n1.png" ] && [ -e "$work/many/1000-d-n1000.png" ] || fail "1000 pictures are not numbered 0001 to 1000"
[ "$(ls "$work/many" | grep '\.png$' | sed 's/.*-n//; s/\.png//' | tr '\n' ' ')" = "$(seq 1000 | tr '\n' ' ')" ] ||
  fail "1000 pictures do not sort in paint order"

finish "corvane-sim command line"
