#!/usr/bin/env bash
# corvane-sim's outputs under hostile use, one case per rule of docs/outputs.md: links planted by
# another user, devices, outputs that are inputs or each other, files that must keep their mode,
# owner and links, failed and interrupted runs. Each case runs in a fresh folder of its own; after
# each, no temporary file of a run may be left anywhere, and what the case kept must be as it was.
# Cases that need root (mknod, chown, a link owned by another user) or an ordinary user (nobody,
# through setpriv) say so in the table and are left out, with a note, where that is not at hand.
set -u
sim=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/../support/checks.sh"
module=$(dirname "$sim")/CorvaneMFD.so
chmod 755 "$work"  # nobody must reach the case folders

root=false
[ "$(id -u)" -eq 0 ] && root=true
as_nobody=()
nobody=false
# As nobody, a coverage build's counters go to a folder nobody may write (they would otherwise
# be written beside the objects, root's, and each failure printed on stderr).
mkdir -m 777 "$work/counters"
if $root && setpriv --reuid=nobody --regid=nogroup --clear-groups "$sim" --help >/dev/null 2>&1; then
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env GCOV_PREFIX="$work/counters")
  nobody=true
elif ! $root; then
  nobody=true  # an ordinary user already: the cases run as this user
fi

# Two paints, quickly flown.
printf '%s\n' '{"duration": 2, "vessels": [{"name": "A", "body": null}], "events": [
  {"t": 0, "event": "open", "display": "mfd", "width": 64, "height": 64},
  {"t": 1, "event": "paint", "display": "mfd", "picture": "one"},
  {"t": 2, "event": "paint", "display": "mfd", "picture": "two"}]}' >"$work/two.json"
# Many paints: a flight that takes long enough to be interrupted.
{
  printf '{"duration": 1, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "d", "width": 256, "height": 256}'
  for n in $(seq 3000); do printf ', {"t": 1, "event": "paint", "display": "d", "picture": "n%d"}' "$n"; done
  printf ']}\n'
} >"$work/many.json"
# Fewer paints, for a flight that must run to its end.
{
  printf '{"duration": 1, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "d", "width": 256, "height": 256}'
  for n in $(seq 500); do printf ', {"t": 1, "event": "paint", "display": "d", "picture": "n%d"}' "$n"; done
  printf ']}\n'
} >"$work/some.json"

# run CMD...: runs it in the case's folder, keeping its exit status, stdout and stderr.
run() {
  status=0
  (cd "$dir" && "$@") >"$dir.stdout" 2>"$dir.stderr" || status=$?
}
# refused EXPECTED: the last run exited 2 with one line on stderr holding EXPECTED. A coverage
# build's own complaints (its counters cannot be written past `ulimit -f`) are not the program's.
refused() {
  sed -i '/^\(libgcov \)\{0,1\}profiling/d' "$dir.stderr"
  [ "$status" -eq 2 ] || fail "$name: exit status $status, not 2: $(cat "$dir.stderr")"
  [ "$(wc -l <"$dir.stderr")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$dir.stderr")"
  grep -qF -- "$1" "$dir.stderr" || fail "$name: stderr lacks '$1': $(cat "$dir.stderr")"
}
flown() {
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$dir.stderr")"
}
same() { [ "$(cat "$1")" = "$2" ] || fail "$name: $1 holds $(wc -c <"$1") other bytes, not '$2'"; }
absent() { [ -e "$1" ] || [ -L "$1" ] && fail "$name: $1 was left behind"; }
temporaries_in() { [ -n "$(find "$1" -name '.*.??????' 2>/dev/null)" ]; }
# nameless_open PID FOLDER: how many files without a name (the unfinished outputs) the process
# holds open in FOLDER.
nameless_open() { ls -l "/proc/$1/fd" 2>/dev/null | grep -cF -- "$2/#"; }
pictures_under_way() { [ "$(nameless_open "$1" "$2")" -gt 0 ]; }

case_planted_link_in_a_shared_folder() {
  mkdir -m 1777 shared
  echo precious >precious
  ln -s "$dir/precious" shared/001-mfd-one.png
  chown -h nobody shared/001-mfd-one.png
  run "$sim" ../two.json --out shared
  refused "shared/001-mfd-one.png: cannot write the picture: is a link owned by another user (uid $(id -u nobody))"
  same precious precious
  [ -L shared/001-mfd-one.png ] || fail "$name: the planted link was touched"
}

case_planted_link_on_the_way() {
  mkdir -m 1777 shared elsewhere
  ln -s "$dir/elsewhere" shared/pictures
  chown -h nobody shared/pictures
  run "$sim" ../two.json --out shared/pictures/new
  refused "shared/pictures/new: cannot hold the pictures: goes through the link $dir/shared/pictures, owned by another user"
  [ -z "$(ls -A elsewhere)" ] || fail "$name: wrote through the link: $(ls -A elsewhere)"
}

case_own_link_followed_and_kept() {
  echo old >real.jsonl
  ln -s real.jsonl link.jsonl
  run "$sim" ../two.json --out out --transcript link.jsonl
  flown
  [ -L link.jsonl ] || fail "$name: the link was replaced"
  grep -q '"event":"load"' real.jsonl || fail "$name: the link's file holds no transcript"
}

case_own_dangling_link_makes_its_file() {
  ln -s made.jsonl link.jsonl
  run "$sim" ../two.json --out out --transcript link.jsonl
  flown
  [ -L link.jsonl ] || fail "$name: the dangling link became a regular file"
  grep -q '"event":"load"' made.jsonl || fail "$name: the file the link names was not made"
}

# Another user's named pipe or device in a shared folder: refused at once, never waited on.
case_other_users_fifo_in_a_shared_folder() {
  mkdir -m 1777 out
  "${as_nobody[@]}" mkfifo out/001-mfd-one.png || { fail "$name: nobody cannot make a FIFO"; return; }
  (cd "$dir" && exec timeout 20 "$sim" ../two.json --out out) >"$dir.stdout" 2>"$dir.stderr" && status=0 || status=$?
  refused "out/001-mfd-one.png: cannot write the picture: is a named pipe owned by another user (uid $(id -u nobody))"
  [ -p out/001-mfd-one.png ] || fail "$name: the FIFO was replaced"
}
case_other_users_device_in_a_shared_folder() {
  mkdir -m 1777 out
  mknod out/transcript.jsonl c 1 3 && chown nobody out/transcript.jsonl
  run "$sim" ../two.json --out out
  refused "out/transcript.jsonl: cannot write the transcript: is a character device owned by another user (uid $(id -u nobody))"
  [ -c out/transcript.jsonl ] || fail "$name: the device was replaced"
}

case_block_device_refused() {
  if ! mknod disk b 7 250 2>/dev/null; then  # a loop device's node; refused before it is opened
    echo "note: $name: mknod is not allowed here; left out"
    return
  fi
  run "$sim" ../two.json --out out --transcript disk
  refused "disk: cannot write the transcript: is a block device (a disk or a partition)"
  [ -b disk ] || fail "$name: the block device was replaced"
  absent out
}

case_character_device_written_in_place() {
  if ! mknod null c 1 3 2>/dev/null || ! echo >null 2>/dev/null; then
    echo "note: $name: no device of its own can be made and written here (nodev); left out"
    return
  fi
  run "$sim" ../two.json --out out --transcript null
  flown
  [ -c null ] || fail "$name: the device was replaced"
  [ "$(ls -A)" = "$(printf 'null\nout')" ] || fail "$name: left beside the device: $(ls -A)"
}

case_transcript_is_the_scenario() {
  cp ../two.json flight.json
  run "$sim" flight.json --out out --transcript flight.json
  refused "flight.json: cannot write the transcript: it is the same file as the scenario flight.json, which this run reads"
  cmp -s flight.json ../two.json || fail "$name: the scenario was changed"
  absent out
}

case_transcript_is_another_name_of_the_scenario() {
  cp ../two.json flight.json
  ln flight.json other.json
  run "$sim" flight.json --out out --transcript ./other.json
  refused "it is the same file as the scenario flight.json"
  cmp -s flight.json ../two.json || fail "$name: the scenario was changed"
}

case_transcript_is_the_module() {
  cp "$module" module.so
  run "$sim" ../two.json --module ./module.so --out out --transcript module.so
  refused "module.so: cannot write the transcript: it is the same file as the module ./module.so"
  cmp -s module.so "$module" || fail "$name: the module was changed"
}

case_record_is_the_flown_session() {
  printf '%s\n' '{"duration": 1, "vessels": [{"name": "A", "body": null}]}' '{"t": 0, "event": "focus", "vessel": "A"}' >session.jsonl
  cp session.jsonl before.jsonl
  run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$sim" --live session.jsonl --record session.jsonl --out out
  refused "session.jsonl: cannot write the session record: it is the same file as the scenario session.jsonl"
  cmp -s session.jsonl before.jsonl || fail "$name: the session was changed"
}

case_transcript_is_a_picture() {
  run "$sim" ../two.json --out out --transcript out/002-mfd-two.png
  refused "out/002-mfd-two.png: cannot write the picture: it is the same file as the transcript out/002-mfd-two.png of this run"
  absent out
}

case_failed_run_keeps_older_pictures() {
  mkdir out
  echo old >out/001-mfd-one.png
  (trap '' XFSZ; ulimit -f 1; cd "$dir" && exec "$sim" ../two.json --out out --scale 4) >"$dir.stdout" 2>"$dir.stderr" && status=0 || status=$?
  refused "cannot write the picture: File too large"
  same out/001-mfd-one.png old
  [ "$(ls -A out)" = 001-mfd-one.png ] || fail "$name: a failed run left: $(ls -A out)"
}

case_immutable_transcript_refused_before_any_picture() {
  mkdir out
  echo old >out/001-mfd-one.png
  echo last >out/transcript.jsonl
  if ! chattr +i out/transcript.jsonl 2>/dev/null; then
    echo "note: $name: chattr +i is not supported here; left out"
    return
  fi
  run "$sim" ../two.json --out out
  chattr -i out/transcript.jsonl
  refused "out/transcript.jsonl: cannot write the transcript: the file is immutable (chattr +i)"
  same out/001-mfd-one.png old
  same out/transcript.jsonl last
}

case_replaced_file_keeps_mode_owner_and_group() {
  echo last >kept.jsonl
  chmod 640 kept.jsonl
  chown nobody:nogroup kept.jsonl
  run "$sim" ../two.json --out out --transcript kept.jsonl
  flown
  [ "$(stat -c '%a %U %G %h' kept.jsonl)" = "640 nobody nogroup 1" ] ||
    fail "$name: the replaced file is $(stat -c '%a %U %G %h' kept.jsonl)"
  grep -q '"event":"load"' kept.jsonl || fail "$name: the file was not replaced"
}

case_read_only_file_kept_for_a_user() {
  chmod 777 .
  echo last >kept.jsonl
  chmod 444 kept.jsonl
  $root && chown nobody:nogroup kept.jsonl
  run "${as_nobody[@]}" "$sim" ../two.json --out out --transcript kept.jsonl
  refused "kept.jsonl: cannot write the transcript: the file is read-only for you (mode 0444), so it is not replaced"
  same kept.jsonl last
  absent out
}

case_other_users_file_kept_for_a_user() {
  chmod 1777 .
  echo last >theirs.jsonl
  chmod 666 theirs.jsonl
  run "${as_nobody[@]}" "$sim" ../two.json --out out --transcript theirs.jsonl
  refused "theirs.jsonl: cannot write the transcript: the file belongs to another user (uid 0)"
  same theirs.jsonl last
}

case_hard_linked_file_kept() {
  echo last >kept.jsonl
  ln kept.jsonl also.jsonl
  run "$sim" ../two.json --out out --transcript kept.jsonl
  refused "kept.jsonl: cannot write the transcript: the file has 2 hard links, which replacing it would part"
  same also.jsonl last
  [ kept.jsonl -ef also.jsonl ] || fail "$name: the hard link was parted"
}

case_failed_commit_removes_the_folders_it_made() {
  run "$sim" ../two.json --out new/deeper --transcript /dev/full
  refused "/dev/full: cannot write the transcript: No space left on device"
  absent new
}

case_reader_gone_is_an_error() {
  # The reader is gone before the flight ends: the transcript's write meets a closed pipe.
  { (cd "$dir" && exec "$sim" ../two.json --out out --transcript /dev/stdout) 2>"$dir.stderr"; echo $? >"$dir.status"; } | true
  status=$(cat "$dir.status")
  refused "/dev/stdout: cannot write the transcript: Broken pipe"
  absent out
}

# A background job starts with SIGINT and SIGQUIT ignored: the flight gets them by default.
interrupted() {
  local signal=$1 number=$2
  (cd "$dir" && exec env --default-signal=INT,QUIT "$sim" ../many.json --out out --scale 1) >"$dir.stdout" 2>"$dir.stderr" &
  local pid=$!
  wait_for pictures_under_way "$pid" "$dir/out" || fail "$name: the flight made no picture in 60 s"
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" -eq $((128 + number)) ] || fail "$name: exit status $status, not $((128 + number))"
  grep -qF "corvane-sim: stopped by SIG$signal: " "$dir.stderr" ||
    fail "$name: stderr: $(cat "$dir.stderr")"
  [ "$(wc -l <"$dir.stderr")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$dir.stderr")"
  absent out
  [ -z "$(ls -A)" ] || fail "$name: left in the folder: $(ls -A)"  # no core file either
}
case_interrupted_by_sigint() { interrupted INT 2; }
case_interrupted_by_sigterm() { interrupted TERM 15; }
case_interrupted_by_sighup() { interrupted HUP 1; }
case_interrupted_by_sigquit() { interrupted QUIT 3; }
case_interrupted_by_sigusr1() { interrupted USR1 10; }
case_interrupted_by_sigusr2() { interrupted USR2 12; }
case_interrupted_by_sigalrm() { interrupted ALRM 14; }
case_interrupted_by_sigxcpu() { interrupted XCPU 24; }
case_interrupted_by_sigvtalrm() { interrupted VTALRM 26; }

# The folder swapped for the user's own link mid-run: every output goes into the folder the run
# opened, none into the link's target.
case_folder_swapped_mid_run_keeps_its_outputs() {
  mkdir elsewhere
  (cd "$dir" && exec "$sim" ../some.json --out out --scale 1) >"$dir.stdout" 2>"$dir.stderr" &
  local pid=$!
  wait_for pictures_under_way "$pid" "$dir/out" || fail "$name: the flight made no picture in 60 s"
  mv out opened && ln -s elsewhere out
  status=0
  wait "$pid" || status=$?
  flown
  [ "$(find opened -name '*.png' | wc -l)" -eq 500 ] || fail "$name: $(find opened -name '*.png' | wc -l) pictures in the folder opened, not 500"
  [ -s opened/transcript.jsonl ] || fail "$name: the transcript is not in the folder opened"
  [ -z "$(ls -A elsewhere)" ] || fail "$name: outputs went through the link: $(ls -A elsewhere | head -3)"
}

# A folder made unwritable mid-run: the picture that cannot be made is named, nothing is left.
case_folder_made_unwritable_mid_run() {
  chmod 777 .
  (cd "$dir" && exec "${as_nobody[@]}" "$sim" ../many.json --out out --scale 1) >"$dir.stdout" 2>"$dir.stderr" &
  local pid=$!
  wait_for pictures_under_way "$pid" "$dir/out" || fail "$name: the flight made no picture in 60 s"
  chmod 555 out
  status=0
  wait "$pid" || status=$?
  refused "cannot write the picture: its folder $dir/out: Permission denied"
  grep -qE "^corvane-sim: out/[0-9]+-d-n[0-9]+\.png: " "$dir.stderr" || fail "$name: the picture is not named: $(cat "$dir.stderr")"
  absent out
}

# An ordinary user's run names its nameless files itself (without CAP_DAC_READ_SEARCH, through
# /proc/self/fd where the kernel asks for it): every output there, with the umask's mode.
case_written_by_an_ordinary_user() {
  chmod 777 .
  (cd "$dir" && umask 022 && exec "${as_nobody[@]}" "$sim" ../two.json --out out) >"$dir.stdout" 2>"$dir.stderr" && status=0 || status=$?
  flown
  for file in out/001-mfd-one.png out/002-mfd-two.png out/transcript.jsonl; do
    [ -s "$file" ] || fail "$name: $file was not written"
    [ "$(stat -c %a "$file")" = 644 ] || fail "$name: $file has mode $(stat -c %a "$file"), not 644"
  done
}

# SIGKILL cannot be caught: the unfinished pictures, having no name, go with the process; only the
# folder the run made stays, empty.
case_killed_leaves_no_file() {
  (cd "$dir" && exec "$sim" ../many.json --out out --scale 1) >"$dir.stdout" 2>"$dir.stderr" &
  local pid=$!
  wait_for pictures_under_way "$pid" "$dir/out" || fail "$name: the flight made no picture in 60 s"
  kill -s KILL "$pid"
  wait "$pid" 2>/dev/null
  [ -z "$(find out -mindepth 1 2>/dev/null)" ] || fail "$name: left in out: $(ls -A out)"
}

# A file size limit with SIGXFSZ at its default: the write fails with its reason, the program is
# not killed (153) and nothing is left.
case_file_size_limit_with_sigxfsz_by_default() {
  (ulimit -f 1; cd "$dir" && exec env --default-signal=XFSZ "$sim" ../two.json --out out --scale 4) >"$dir.stdout" 2>"$dir.stderr" && status=0 || status=$?
  refused "cannot write the picture: File too large"
  absent out
}

case_stopped_while_waiting_for_a_fifo_reader() {
  mkfifo transcript.fifo
  (cd "$dir" && exec "$sim" ../two.json --out out --transcript transcript.fifo) >"$dir.stdout" 2>"$dir.stderr" &
  local pid=$!
  # Both pictures ready: the run now waits at the commit for the FIFO's reader, which never comes.
  both_pictures() { [ "$(nameless_open "$pid" "$dir/out")" -eq 2 ]; }
  wait_for both_pictures || fail "$name: the pictures were not made in 60 s"
  sleep 0.5
  kill -s TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 143 ] || fail "$name: exit status $status, not 143"
  absent out
  [ -p transcript.fifo ] || fail "$name: the FIFO was replaced"
}

# The table: case, and who it needs: anyone; root; an ordinary user (nobody through setpriv when
# run as root); or root and nobody both.
cases=(
  "planted_link_in_a_shared_folder root"
  "planted_link_on_the_way root"
  "own_link_followed_and_kept anyone"
  "own_dangling_link_makes_its_file anyone"
  "other_users_fifo_in_a_shared_folder root-and-user"
  "other_users_device_in_a_shared_folder root"
  "block_device_refused root"
  "character_device_written_in_place root"
  "transcript_is_the_scenario anyone"
  "transcript_is_another_name_of_the_scenario anyone"
  "transcript_is_the_module anyone"
  "record_is_the_flown_session anyone"
  "transcript_is_a_picture anyone"
  "failed_run_keeps_older_pictures anyone"
  "immutable_transcript_refused_before_any_picture root"
  "replaced_file_keeps_mode_owner_and_group root"
  "read_only_file_kept_for_a_user user"
  "other_users_file_kept_for_a_user root-and-user"
  "hard_linked_file_kept anyone"
  "failed_commit_removes_the_folders_it_made anyone"
  "reader_gone_is_an_error anyone"
  "interrupted_by_sigint anyone"
  "interrupted_by_sigterm anyone"
  "interrupted_by_sighup anyone"
  "interrupted_by_sigquit anyone"
  "interrupted_by_sigusr1 anyone"
  "interrupted_by_sigusr2 anyone"
  "interrupted_by_sigalrm anyone"
  "interrupted_by_sigxcpu anyone"
  "interrupted_by_sigvtalrm anyone"
  "killed_leaves_no_file anyone"
  "written_by_an_ordinary_user user"
  "folder_swapped_mid_run_keeps_its_outputs anyone"
  "folder_made_unwritable_mid_run user"
  "file_size_limit_with_sigxfsz_by_default anyone"
  "stopped_while_waiting_for_a_fifo_reader anyone"
)
for row in "${cases[@]}"; do
  read -r name needs <<<"$row"
  case $needs in
    root) $root || { echo "note: $name needs root; left out"; continue; } ;;
    user) $nobody || { echo "note: $name needs an ordinary user (setpriv to nobody); left out"; continue; } ;;
    root-and-user) $root && $nobody || { echo "note: $name needs root and setpriv to nobody; left out"; continue; } ;;
  esac
  dir=$work/$name
  mkdir "$dir"
  cd "$dir" && "case_$name"
  cd "$work" || exit 1
  left=$(find "$dir" /dev -maxdepth 3 -name '.*.??????' 2>/dev/null)
  [ -z "$left" ] || fail "$name: temporary files left: $left"
  chattr -R -i "$dir" 2>/dev/null
  rm -rf "$dir" "$dir.stdout" "$dir.stderr" "$dir.status"
done
[ -c /dev/null ] || fail "/dev/null is no longer a device"

finish "corvane-sim outputs under hostile use"
