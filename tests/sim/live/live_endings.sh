#!/usr/bin/env bash
# How a corvane-sim --live session ends: Ctrl+Q from the keyboard while the X server is slow to
# read; and when neither Ctrl+Q nor a window manager ends it: another client destroys the window
# (`xdotool windowclose`, no window manager to ask first), the X server goes away, or a signal
# comes. Each ends the session as Ctrl+Q does: exit status 0, one line on
# stderr saying what ended it, the transcript and the session record written, nothing temporary
# left. A second signal stops at once, and then nothing of the session is left written.
# Each case has an X server of its own (Xvfb), since one case kills it.
# Usage: live_endings.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: live_endings.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/checks.sh"
sim=$build/corvane-sim
cd "$work" || exit 1

# start_x: an X server of its own in $xserver, its display in $display.
start_x() {
  exec {fd}<> <(:)
  # -noreset: an X server resets when its last client leaves, and a session started in that moment
  # finds no server ("x11 not available"); the cases of one server follow each other at once.
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xserver=$!
  local number=""
  read -r -t 30 number <&"$fd" || true
  exec {fd}>&-
  display=":$number"
  [ -n "$number" ] || { fail "Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
}
stop_x() { kill "$xserver" 2>/dev/null; wait "$xserver" 2>/dev/null; }
window_shown() { DISPLAY=$display xdotool search --name "corvane-sim --live" >"$work/window" 2>/dev/null; }

# live NAME: the session, in the background ($pid), with SIGINT acted on as a terminal's Ctrl+C;
# $preload, when set, preloaded into it.
preload=""
live() {
  DISPLAY=$display env --default-signal=INT ${preload:+LD_PRELOAD="$preload"} "$sim" --live "$here/session.json" --out "$1" \
    --record "$1.jsonl" >"$1.stdout" 2>"$1.stderr" &
  pid=$!
  wait_for window_shown || fail "$1: no window in 60 s"
  sleep 1  # under way: the session has carried its first events
}
finished() {
  status=0
  wait "$pid" 2>/dev/null || status=$?
}
ended_as_ctrl_q() {
  local name=$1 expected=$2
  [ "$status" -eq 0 ] || fail "$name: exit status $status, not 0: $(cat "$name.stderr")"
  [ "$(wc -l <"$name.stderr")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$name.stderr")"
  grep -qF "corvane-sim: $expected" "$name.stderr" && grep -qF ": the session ended as Ctrl+Q ends it" "$name.stderr" ||
    fail "$name: stderr: $(cat "$name.stderr")"
  grep -q '"event":"open"' "$name/transcript.jsonl" 2>/dev/null || fail "$name: no transcript"
  grep -q '"event":"open"' "$name.jsonl" 2>/dev/null || fail "$name: no session record"
  "$sim" "$name.jsonl" --out "$name-again" >/dev/null 2>&1 || fail "$name: the record does not fly again"
}
no_temporaries() {
  local left
  left=$(find "$work" -name '.*.??????')
  [ -z "$left" ] || fail "$1: temporary files left: $left"
}

if ! command -v xdotool >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "note: xdotool or Xvfb missing; the live endings are left out"
  finish "live endings"
fi

start_x && {
  live closed
  DISPLAY=$display xdotool windowclose "$(head -1 "$work/window")"
  finished
  ended_as_ctrl_q closed "the window was lost: the X server refused a request on it"
  no_temporaries closed
  stop_x
}

start_x && {
  live server-gone
  stop_x
  finished
  ended_as_ctrl_q server-gone "the window was lost: the connection to the X server was closed"
  no_temporaries server-gone
}

# Ctrl+Q from the keyboard, and the close button (a window manager's WM_DELETE_WINDOW), with
# SDL's wakeup of its own event wait reaching the X server only after the window is destroyed, as
# under load: the server refuses it, and the refusal comes in while SDL shuts down. Every run ends
# as Ctrl+Q does: exit status 0, the summary, nothing on
# stderr (Xlib's own handler would print "BadWindow ... X_SendEvent" and exit 1).
start_x && {
  preload=$build/tests/sim/live/late_x11_wakeup.so
  [ -f "$preload" ] || fail "no $preload: the live tier builds it"
  for run in 1 2 3 4 5 6 7 8; do
    # Six by Ctrl+Q, two by the close button as a window manager reports it.
    name=ctrl-q-$run
    [ "$run" -gt 6 ] && name=close-button-$run
    live "$name"
    if [ "$run" -gt 6 ]; then
      DISPLAY=$display "$build/tests/sim/live/close_window" "$(head -1 "$work/window")" ||
        fail "$name: the close message was not sent"
    else
      DISPLAY=$display xdotool key ctrl+q
    fi
    finished
    [ "$status" -eq 0 ] || fail "$name: exit status $status, not 0: $(cat "$name.stderr")"
    [ -s "$name.stderr" ] && fail "$name: stderr: $(cat "$name.stderr")"
    grep -q "^Flew .* ended early" "$name.stdout" || fail "$name: no summary: $(cat "$name.stdout")"
    grep -q '"event":"open"' "$name.jsonl" 2>/dev/null || fail "$name: no session record"
    no_temporaries "$name"
  done
  preload=""
  stop_x
}

start_x && {
  for signal in INT TERM HUP; do
    live "signal-$signal"
    kill -s "$signal" "$pid"
    finished
    ended_as_ctrl_q "signal-$signal" "interrupted by a signal"
    no_temporaries "signal-$signal"
  done
  # A second signal does not wait for the session's end: here the end waits for the reader of a
  # named pipe that never comes, and the second signal stops it with nothing of the session left.
  mkfifo twice.fifo
  DISPLAY=$display "$sim" --live "$here/session.json" --out twice --record twice.jsonl \
    --transcript twice.fifo >twice.stdout 2>twice.stderr &
  pid=$!
  wait_for window_shown || fail "twice: no window in 60 s"
  sleep 1
  kill -s TERM "$pid"
  sleep 1  # the session has ended and waits at its commit
  kill -s TERM "$pid"
  finished
  [ "$status" -eq 143 ] || fail "a second signal: exit status $status, not 143"
  [ -e twice ] || [ -e twice.jsonl ] && fail "a second signal left the session's outputs: $(ls -A twice twice.jsonl 2>&1)"
  [ -p twice.fifo ] || fail "a second signal: the named pipe was replaced"
  grep -qF "corvane-sim: stopped by SIGTERM" twice.stderr || fail "a second signal: stderr: $(cat twice.stderr)"
  no_temporaries twice
  stop_x
}

finish "live endings"
