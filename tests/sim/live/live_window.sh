#!/usr/bin/env bash
# corvane-sim --live in a real window under Xvfb: the test hook feeds the window SDL events (the
# pointer over a button, a press and a release, a click on each of the left display's buttons,
# the command keys on the right display, Shift+keys, the help, a target name refused and then
# confirmed, one box cancelled, a pause, a minimise) and reads back what the window shows. The
# module must have seen each command, the recorded session must fly again to the same transcript,
# each display's glass in the window must equal, pixel for pixel, the picture of the same paint
# drawn without a window, and what a pilot must see must be there: the lit and the sunk button,
# the display with the keys framed, the refused name in its box, the status text inside the
# window, the title; paused or minimised, the window waits instead of polling. Without a display,
# --live says so in one line and exits 2.
# Usage: live_window.sh BUILD_DIR (run under xvfb-run, DISPLAY set, a screen of 1920x1080).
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
for option in --live --refresh --record Tab F12 Ctrl+Q Esc Shift+key "left Shift" "right Shift" "shows or hides the help" resized; do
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
grep -q "ended early" live.out && fail "a session let go at the end of the flight says it ended early: $(head -1 live.out)"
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
expect_line "the name refused" '"event":"answer","text":"Nobody","input_box":"Target Vessel - empty for Self","kept_open":true,"result":false' $transcript
expect_line "the box confirmed" '"event":"answer","text":"Sounder","input_box":"Target Vessel - empty for Self","result":true' $transcript
expect_line "the box cancelled" '"event":"answer","text":null,"input_box":"Target Vessel - empty for Self","result":null' $transcript
expect_line "left Shift+M to the first display" '"event":"key","display":"left","key":50' session.jsonl
[ "$(grep -c '"event":"key","display":"right","key":19' session.jsonl)" -eq 2 ] || fail "R and right Shift+R did not both reach the second display"
grep -qE '"key":(59|41)[,}]' session.jsonl && fail "a host's own key (F1, \`) reached a display: $(grep -E '"key":(59|41)[,}]' session.jsonl)"
expect_line "the focus moved at its time" '{"t":20.0,"event":"focus","vessel":"Lander"' session.jsonl
# The script holds the flight while it works: its commands come at the times it waited for.
expect_line "the first press at 30 s" '{"t":30.0,"event":"button","display":"left","button":1,' session.jsonl
expect_line "the pictures at 60 s" '{"t":60.0,"event":"paint","display":"right"}' session.jsonl
[ "$(grep -c '"event":"paint"' session.jsonl)" -eq 2 ] || fail "F12 did not record one paint per display"

# The recorded session flies again to the same transcript.
"$sim" session.jsonl --out replay >/dev/null 2>replay.err || fail "the replay exited with $?: $(cat replay.err)"
cmp -s "$transcript" replay/transcript.jsonl || fail "the replay's transcript differs: $(diff "$transcript" replay/transcript.jsonl | head -5)"

# The window shows each display's last paint exactly as its picture draws it.
compare=$build/tests/sim/live/live_glass_compare
left=$(ls replay/*-left-*.png | tail -n 1)
right=$(ls replay/*-right-*.png | tail -n 1)
"$compare" shots/23-pictures.png "left=$left" "right=$right" || fail "the window's glass differs from the pictures"

# What the snapshot's sidecar says: `fact FILE NAME` gives a number or string field, `box FILE
# NAME` an object's fields.
fact() { grep -o "\"$2\":[^,}]*" "$1.json" | head -n 1 | cut -d: -f2- | tr -d '"'; }
changed() { "$compare" --changed "$@" >/dev/null; }
# The button under the pointer is lit, held down it is sunk, and both go with the pointer.
changed shots/00-paused.png shots/01-left-PLT-hover.png left "button 1" || fail "the button under the pointer is not lit"
changed shots/01-left-PLT-hover.png shots/02-left-PLT-pressed.png left "button 1" || fail "the button held down does not look pressed"
changed shots/00-paused.png shots/03-left-PLT.png left "button 1" && fail "the button stays lit once the pointer has left"
changed shots/00-paused.png shots/01-left-PLT-hover.png left "button 2" && fail "hovering one button lit another"
# The display with the keys is framed: Tab moves the frame.
changed shots/10-confirmed.png shots/11-right-selected.png left rim || fail "Tab did not take the frame off the left display"
changed shots/10-confirmed.png shots/11-right-selected.png right rim || fail "Tab did not frame the right display"
changed shots/11-right-selected.png shots/12-right-M.png right rim && fail "the frame moved on a key"
# The refused name stays in the box, marked; the help stands over the displays.
[ "$(fact shots/08-refused.png refused)" = true ] && grep -qF '"box":{"text":"Nobody","refused":true}' shots/08-refused.png.json ||
  fail "the refused name is not in the box, marked: $(grep -o '"box":[^}]*}*' shots/08-refused.png.json)"
changed shots/07-left-TGT.png shots/08-refused.png left glass || fail "the refusal shows no sign"
[ "$(fact shots/09-typed.png refused)" = false ] || fail "the refusal's sign stays on a new name"
[ "$(fact shots/17-help.png help)" = true ] && changed shots/16-shift-keys.png shots/17-help.png left glass ||
  fail "H does not show the help"
# Paused, no time step reaches the module and the window waits; minimised, it paints nothing.
steps() { echo $(($(fact "$2" steps) - $(fact "$1" steps))); }
count() { echo $(($(fact "$2" "$3") - $(fact "$1" "$3"))); }
[ "$(count shots/20-idle-start.png shots/21-idle-paused.png steps)" -eq 0 ] || fail "time steps while paused"
woken=$(count shots/20-idle-start.png shots/21-idle-paused.png wakeups)
[ "$woken" -lt 16 ] || fail "paused for 2 s, the pilot woke $woken times (polling, not waiting)"
# As the host, paused, paints a display only when it asks for it: no refresh.
[ "$(count shots/20-idle-start.png shots/21-idle-paused.png module_paints)" -eq 0 ] || fail "paused, the displays were painted unasked"
# A refresh that paints what the window shows already draws no frame: at most the displays' first
# refresh after the last step, and the frame-time figure.
drawn=$(count shots/20-idle-start.png shots/21-idle-paused.png frames)
[ "$drawn" -le 4 ] || fail "paused for 2 s, the window was drawn $drawn times"
# From the moment the window is minimised (a frame due before the window manager's word arrives
# may still be drawn): nothing drawn, painted or polled for.
[ "$(count shots/22-idle-minimised-start.png shots/22-idle-minimised.png frames)" -eq 0 ] || fail "minimised, the window was drawn"
woken=$(count shots/22-idle-minimised-start.png shots/22-idle-minimised.png wakeups)
[ "$woken" -lt 16 ] || fail "minimised for 2 s, the pilot woke $woken times"
[ "$(count shots/22-idle-minimised-start.png shots/22-idle-minimised.png module_paints)" -eq 0 ] || fail "minimised, the displays were painted"
# The title names the scenario and its state.
[ "$(fact shots/00-paused.png title)" = "session.json - paused - Corvane (corvane-sim --live)" ] || fail "the title: $(fact shots/00-paused.png title)"
[ "$(fact shots/24-end.png title)" = "session.json - end of flight - Corvane (corvane-sim --live)" ] || fail "the title at the end: $(fact shots/24-end.png title)"
# The status lines show the end of the flight whole, and no text runs into the window's edge.
grep -qF '(end of flight)' shots/24-end.png.json || fail "the status does not say the flight has ended"
for shot in shots/*.png; do
  "$compare" --status-fits "$shot" >/dev/null || fail "$shot: $("$compare" --status-fits "$shot")"
done
# At 1920x1080 two displays fit at scale 2, inside the screen.
[ "$(fact shots/00-paused.png scale)" -eq 2 ] || fail "two displays opened at scale $(fact shots/00-paused.png scale), not 2"

# Each step's picture of the window is there, for a person to look at.
[ "$(ls shots/*.png | wc -l)" -eq 26 ] || fail "not every snapshot was written"
if [ -n "${CORVANE_LIVE_SHOTS:-}" ]; then mkdir -p "$CORVANE_LIVE_SHOTS" && cp shots/*.png "$CORVANE_LIVE_SHOTS"/; fi
finish "live window"
