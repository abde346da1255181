#!/usr/bin/env bash
# corvane-sim --live in a real window under Xvfb: the test hook feeds the window SDL events (a
# click on each of the left display's buttons, the command keys on the right display, a target
# box typed and confirmed, one cancelled) and reads back what the window shows. The module must
# have seen each command, the recorded session must fly again to the same transcript, and each
# display's glass in the window must equal, pixel for pixel, the picture of the same paint drawn
# without a window. Without a display, --live says so in one line and exits 2.
# Usage: live_window.sh BUILD_DIR (run under xvfb-run, DISPLAY set).
set -u
build=$(cd "${1:?usage: live_window.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/checks.sh"
sim=$build/corvane-sim
cd "$work" && mkdir shots

# Only --live needs SDL, and loads it: the program itself is not linked with it.
readelf -d "$sim" | grep -q 'NEEDED.*SDL' && fail "corvane-sim needs SDL to start: $(readelf -d "$sim" | grep SDL)"
readelf -d "$build/corvane-sim-window.so" | grep -q 'NEEDED.*libSDL2' || fail "the window library is not SDL's"
help=$("$sim" --help)
for option in --live --refresh --record Tab F12 Ctrl+Q Esc; do
  grep -qF -- "$option" <<<"$help" || fail "--help does not mention $option"
done

# No display: one line, exit 2, nothing written.
expect_no_window() {
  local what=$1 expected=$2 status=0
  shift 2
  env "$@" "$sim" --live "$here/session.json" --out "$work/refused" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq 2 ] || fail "$what: exit status $status, not 2"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$what: not one line on stderr: $(cat "$work/stderr")"
  grep -qF -- "$expected" "$work/stderr" || fail "$what: stderr lacks '$expected': $(cat "$work/stderr")"
  [ -e "$work/refused" ] && fail "$what: wrote $work/refused"
  rm -rf "$work/refused"
}
expect_no_window "no DISPLAY or WAYLAND_DISPLAY" "--live needs a display" \
  -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
expect_no_window "an X display that is not there" "--live cannot open a window" \
  -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999
status=0
"$sim" --live --record "$work/session.json" >/dev/null 2>"$work/stderr" || status=$?
[ "$status" -eq 2 ] && grep -qF ".jsonl" "$work/stderr" || fail "--record without .jsonl: status $status, $(cat "$work/stderr")"

# A session that never starts leaves a file at the record's name as it was.
echo precious >kept.jsonl
status=0
"$sim" --live "$here/session.json" --module "$work/none.so" --record kept.jsonl --out refused \
  >/dev/null 2>"$work/stderr" || status=$?
[ "$status" -eq 2 ] || fail "a module that is not there: exit status $status, not 2"
[ "$(cat kept.jsonl)" = precious ] || fail "a session that never started overwrote its record's file"

# The session, driven through the window.
"$sim" --live "$here/session.json" --live-script "$here/session-steps.json" --out live \
  --record session.jsonl >live.out 2>live.err || fail "the live session exited with $?: $(cat live.err)"
cat live.out
[ -s live.err ] && fail "the live session wrote to stderr: $(cat live.err)"
transcript=live/transcript.jsonl
[ -s "$transcript" ] && [ -s session.jsonl ] || { fail "no transcript or no session record"; finish "live window"; }

# The module saw each command, with the answers it gives to them.
expect_line() {
  grep -qF -- "$2" "$3" || fail "$1: $3 has no line with $2"
}
for button in 0 1 2 3 4; do
  expect_line "button $button" "\"event\":\"button\",\"display\":\"left\",\"button\":$button,\"flags\":1" session.jsonl
done
expect_line "TGT's box" '"button":0,"flags":1,"input_box":"Target Vessel - empty for Self","result":true' $transcript
for key in 50 19 25 38; do
  expect_line "key $key" "\"event\":\"key\",\"display\":\"right\",\"key\":$key,\"result\":true" $transcript
done
expect_line "key 20" '"event":"key","display":"right","key":20,"input_box":"Target Vessel - empty for Self","result":true' $transcript
expect_line "the box confirmed" '"event":"answer","text":"Sounder","input_box":"Target Vessel - empty for Self","result":true' $transcript
expect_line "the box cancelled" '"event":"answer","text":null,"input_box":"Target Vessel - empty for Self","result":null' $transcript
expect_line "the focus moved at its time" '{"t":20.0,"event":"focus","vessel":"Lander"' session.jsonl
# The script holds the flight while it works: its commands come at the times it waited for.
expect_line "the first click at 30 s" '{"t":30.0,"event":"button","display":"left","button":1,' session.jsonl
expect_line "the pictures at 60 s" '{"t":60.0,"event":"paint","display":"right"}' session.jsonl
[ "$(grep -c '"event":"paint"' session.jsonl)" -eq 2 ] || fail "F12 did not record one paint per display"

# The recorded session flies again to the same transcript.
"$sim" session.jsonl --out replay >/dev/null 2>replay.err || fail "the replay exited with $?: $(cat replay.err)"
cmp -s "$transcript" replay/transcript.jsonl || fail "the replay's transcript differs: $(diff "$transcript" replay/transcript.jsonl | head -5)"

# The window shows each display's last paint exactly as its picture draws it.
left=$(ls replay/*-left-*.png | tail -n 1)
right=$(ls replay/*-right-*.png | tail -n 1)
"$build/tests/sim/live/live_glass_compare" shots/15-pictures.png "left=$left" "right=$right" || fail "the window's glass differs from the pictures"

# Each step's picture of the window is there, for a person to look at.
[ "$(ls shots/*.png | wc -l)" -eq 16 ] || fail "not every snapshot was written"
if [ -n "${CORVANE_LIVE_SHOTS:-}" ]; then mkdir -p "$CORVANE_LIVE_SHOTS" && cp shots/*.png "$CORVANE_LIVE_SHOTS"/; fi
finish "live window"
