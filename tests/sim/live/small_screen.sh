#!/usr/bin/env bash
# corvane-sim --live on a screen too small for its window at the scale asked: two displays at
# --scale 2 want 1664 pixels, the screen has 1280. The window must open inside the screen at the
# largest scale that fits (1), keep every display pixel for pixel as it is resized larger, show
# the whole picture scaled down in a window smaller than scale 1, and go to scale 2 when the user
# makes room for it. The status line keeps the frame time with a focus name of 29 characters, and
# with one display left (a narrower status line) shortens a name of 64, longer than a line, with
# an ellipsis; a session let go before the end says so.
# Usage: small_screen.sh BUILD_DIR (run under xvfb-run, DISPLAY set, a screen of 1280x1024).
set -u
build=$(cd "${1:?usage: small_screen.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/checks.sh"
sim=$build/corvane-sim
compare=$build/tests/sim/live/live_glass_compare
cd "$work" && mkdir small

"$sim" --live "$here/small-screen.json" --live-script "$here/small-screen-steps.json" --scale 2 \
  --out live --record session.jsonl >live.out 2>live.err || fail "the live session exited with $?: $(cat live.err)"
cat live.out
[ -s live.err ] && fail "the live session wrote to stderr: $(cat live.err)"
grep -qF "small-screen.json until t = 22 s of 40 s, ended early: 2 pictures" live.out ||
  fail "the session ended early does not say so: $(head -n 1 live.out)"

fact() { grep -o "\"$2\":[^,}]*" "$1.json" | head -n 1 | cut -d: -f2- | tr -d '"'; }
# `place FILE NAME FIELD`: a field of one of the sidecar's places ("window", "screen", "picture").
place() { grep -o "\"$2\":{[^}]*}" "$1.json" | grep -o "\"$3\":-\?[0-9]*" | cut -d: -f2; }

# Opened inside the screen, at scale 1.
shot=small/00-opened.png
[ "$(fact $shot scale)" -eq 1 ] || fail "opened at scale $(fact $shot scale), not the 1 that fits"
x=$(place $shot window x) y=$(place $shot window y) w=$(place $shot window width) h=$(place $shot window height)
sw=$(place $shot screen width) sh=$(place $shot screen height)
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
  fail "the window at ($x, $y), ${w}x$h, is not inside the ${sw}x$sh screen"
grep -qF 'Focus: Twenty-nine characters, long!' $shot.json && grep -qF 'frame ' $shot.json ||
  fail "the status lost the name of 29 characters or the frame time: $(grep -o '"status":[^]]*]' $shot.json)"
# A name longer than the narrower status line of one display gives way, the frame time stays.
shot=small/05-long-name.png
status=$(grep -o '"status":[^]]*]' $shot.json)
grep -qF 'Focus: A vessel with' <<<"$status" && grep -qF '…' <<<"$status" && grep -qF 'frame ' <<<"$status" ||
  fail "the name of 64 characters is not shortened for the frame time: $status"
for shot in small/*.png; do
  [ "$(fact $shot own_size)" = true ] || continue
  "$compare" --status-fits "$shot" >/dev/null || fail "$("$compare" --status-fits "$shot")"
done

# Pixel for pixel at scale 1, in its own window and in a larger one; at scale 2 once there is room.
"$sim" session.jsonl --scale 1 --out one >/dev/null 2>replay.err || fail "the replay exited with $?: $(cat replay.err)"
"$sim" session.jsonl --scale 2 --out two >/dev/null 2>>replay.err || fail "the replay at scale 2 exited with $?: $(cat replay.err)"
cmp -s live/transcript.jsonl one/transcript.jsonl || fail "the replay's transcript differs"
for shot in small/01-pictures.png small/02-larger.png; do
  [ "$(fact $shot scale)" -eq 1 ] || fail "$shot: scale $(fact $shot scale), not 1"
  "$compare" $shot "left=$(ls one/*-left-*.png)" "right=$(ls one/*-right-*.png)" || fail "$shot: the glass differs from the pictures at scale 1"
done
[ "$(place small/02-larger.png window width)" -eq 1270 ] || fail "the window did not keep the user's size"
shot=small/03-smaller.png
[ "$(fact $shot own_size)" = false ] && [ "$(place $shot picture width)" -le 600 ] && [ "$(place $shot picture height)" -le 300 ] ||
  fail "in a 600x300 window the picture is not scaled down to fit: $(grep -o '"picture":{[^}]*}' $shot.json)"
shot=small/04-scale-2.png
[ "$(fact $shot scale)" -eq 2 ] || fail "given room, the window went to scale $(fact $shot scale), not 2"
"$compare" $shot "left=$(ls two/*-left-*.png)" "right=$(ls two/*-right-*.png)" || fail "$shot: the glass differs from the pictures at scale 2"

if [ -n "${CORVANE_LIVE_SHOTS:-}" ]; then mkdir -p "$CORVANE_LIVE_SHOTS" && cp small/*.png "$CORVANE_LIVE_SHOTS"/; fi
finish "live window on a small screen"
