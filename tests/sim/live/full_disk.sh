#!/usr/bin/env bash
# corvane-sim --live on a disk that fills up: its outputs go to a small file system of their own
# (a tmpfs mounted in a mount namespace of the session's, as root or as a user), and a test
# script presses F12 until the pictures no longer fit. Each picture that cannot be written is
# reported in the window's status and the session goes on to its Ctrl+Q; at the end the session
# record is written (other outputs given up for it where need be) and flies again to every
# picture, what could be written is kept and named in the summary, each output that could not be
# has one line on stderr, the exit status is 2, and nothing temporary is left. A flight without a
# window onto the same full disk still writes all or nothing. Then the same on a disk with room
# but few files, where the pictures cannot even be begun.
# Usage: full_disk.sh BUILD_DIR (DISPLAY set: run under xvfb-run)
set -u
build=$(cd "${1:?usage: full_disk.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/checks.sh"
sim=$build/corvane-sim
cd "$work" || exit 1

if ! unshare --mount --map-root-user true 2>/dev/null; then
  echo "note: no mount namespace can be made here (unshare); the full disk is left out"
  finish "full disk"
fi

# Twelve F12 presses (two displays: 24 pictures) with a snapshot after each; about six pictures
# fit in 300 KiB.
{
  printf '[{"until": 2}'
  for press in 00 01 02 03 04 05 06 07 08 09 10 11; do
    printf ', {"key": "F12"}, {"snapshot": "shots/%s.png"}' "$press"
  done
  printf ', {"key": "Q", "ctrl": true}]\n'
} >steps.json
sed 's|shots/|few-shots/|g' steps.json >steps-few.json
mkdir shots few-shots disk kept few few-kept

# In the namespace: the disk mounted, the session flown onto it, then what is on it copied out
# (the disk goes with the namespace), and a batch flight of the record onto what is left of it.
cat >in-namespace.sh <<'EOS'
set -u
sim=$1 scenario=$2
mount -t tmpfs -o size=300k tmpfs disk || exit 90
"$sim" --live "$scenario" --live-script steps.json --out disk/pictures --record disk/session.jsonl \
  >live.stdout 2>live.stderr
echo $? >live.status
cp -a disk/. kept/
"$sim" kept/session.jsonl --out disk/batch >batch.stdout 2>batch.stderr
echo $? >batch.status
ls -A disk >batch.left
# A disk with room but few files: the pictures beyond them cannot even be begun.
mount -t tmpfs -o size=10m,nr_inodes=8 tmpfs few || exit 91
"$sim" --live "$scenario" --live-script steps-few.json --out few/pictures --record few/session.jsonl \
  >few.stdout 2>few.stderr
echo $? >few.status
cp -a few/. few-kept/
EOS
unshare --mount --map-root-user bash in-namespace.sh "$sim" "$here/session.json" ||
  fail "the namespace's script failed with $?"

status=$(cat live.status 2>/dev/null)
[ "$status" = 2 ] || fail "exit status $status, not 2: $(cat live.stderr)"
grep -q "^Flew .* ended early: [0-9]* pictures" live.stdout || fail "no summary: $(cat live.stdout)"
kept_pictures=$(find kept/pictures -name '*.png' 2>/dev/null | wc -l)
[ "$kept_pictures" -ge 1 ] && [ "$kept_pictures" -lt 24 ] ||
  fail "$kept_pictures of 24 pictures kept: the disk was not filled as planned"
for picture in kept/pictures/*.png; do
  grep -qF "/pictures/$(basename "$picture")" live.stdout || fail "the summary does not name $picture"
done
[ "$(grep -c '^  /.*\.png$' live.stdout)" -eq "$kept_pictures" ] ||
  fail "the summary names pictures that were not kept: $(cat live.stdout)"
grep -q "^Session: .*session.jsonl$" live.stdout || fail "the record is not reported written: $(cat live.stdout)"
# One line for each output not kept, and only those.
unwritten=$(grep -c "cannot write the picture" live.stderr)
[ "$unwritten" -eq $((24 - kept_pictures)) ] || fail "$unwritten lines for $((24 - kept_pictures)) pictures not kept: $(cat live.stderr)"
grep -v "cannot write the \(picture\|transcript\)" live.stderr | grep -q . && fail "stderr: $(cat live.stderr)"
if [ -e kept/pictures/transcript.jsonl ]; then
  grep -q "Transcript: .* (not written)" live.stdout && fail "a transcript kept is reported not written"
else
  grep -q "Transcript: .* (not written)" live.stdout || fail "the transcript's loss is not reported: $(cat live.stdout)"
fi
left=$(find kept -name '.*.??????')
[ -z "$left" ] || fail "temporary files left: $left"

# The window said so while the session went on: the last snapshot, after every press, shows the
# pictures not written.
last=shots/11.png.json
[ -s "$last" ] || fail "the session did not go on to its last step"
grep -qF "Not written: " "$last" && grep -qF "pictures (No space left on device)" "$last" ||
  fail "the status does not report the pictures not written: $(grep -o '"status":[^]]*]' "$last")"
grep -qF "Not written" shots/00.png.json && fail "the first press already reports a picture not written"

# The record flies again to every picture.
"$sim" kept/session.jsonl --out again >/dev/null 2>again.stderr || fail "the record does not fly again: $(cat again.stderr)"
[ "$(find again -name '*.png' | wc -l)" -eq 24 ] || fail "the record flies again to $(find again -name '*.png' | wc -l) pictures, not 24"

# Without a window, all or nothing still.
[ "$(cat batch.status)" = 2 ] || fail "the batch flight onto the full disk: exit status $(cat batch.status), not 2"
grep -q batch batch.left && fail "the batch flight onto the full disk left its folder"

# Out of files rather than room: the same, the pictures refused as they are begun.
[ "$(cat few.status 2>/dev/null)" = 2 ] || fail "few files: exit status $(cat few.status 2>/dev/null), not 2: $(cat few.stderr)"
few_kept=$(find few-kept/pictures -name '*.png' 2>/dev/null | wc -l)
[ "$few_kept" -lt 24 ] || fail "few files: all 24 pictures kept"
[ "$(grep -c "cannot write the picture" few.stderr)" -eq $((24 - few_kept)) ] ||
  fail "few files: not one line for each of the $((24 - few_kept)) pictures lost: $(cat few.stderr)"
"$sim" few-kept/session.jsonl --out few-again >/dev/null 2>&1 || fail "few files: the record does not fly again"
[ "$(find few-again -name '*.png' | wc -l)" -eq 24 ] || fail "few files: the record flies again to fewer than 24 pictures"
grep -qF "pictures (No space left on device)" few-shots/11.png.json ||
  fail "few files: the status does not report the pictures not written: $(grep -o '"status":[^]]*]' few-shots/11.png.json)"
left=$(find few-kept -name '.*.??????')
[ -z "$left" ] || fail "few files: temporary files left: $left"

finish "full disk"
