#!/usr/bin/env bash
# corvane-sim's inputs under hostile use: scenario documents built to cost memory or to break the
# message line, numbers beyond a double, names with NUL or control characters, module files that
# are cut short or are not files, and option values that are not plain decimal numbers or are
# empty. Every case is refused with exit status 2 and one line that names what was wrong, shows no
# raw control character, and leaves nothing written.
set -u
sim=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/../support/checks.sh"
module=$(dirname "$sim")/CorvaneMFD.so
cd "$work" || exit 1

# Scenario files of the cases.
head -c $((64 * 1024 * 1024)) /dev/zero | tr '\0' '[' >brackets.json  # 64 MiB, inside the size limit
printf '%s' '{"duration": 1e400, "vessels": []}' >huge-duration.json
printf '%s' '{"duration": 10, "bodies": [{"name": "E", "atmosphere": "none", "ceiling": 1e400}], "vessels": []}' >huge-ceiling.json
printf '%s' '{"duration": 10, "vessels": [{"name": "A", "body": null}], "events": [{"t": 1e400, "event": "focus", "vessel": "A"}]}' >huge-time.json
printf '%s' '{"duration": 10, "vessels": [{"name": "A\u0000", "body": null}]}' >nul-name.json
printf '%s' '{"duration": 10, "vessels": [{"name": "\u001b]0;owned\u0007", "body": null}]}' >escape-name.json
printf '%s' '{"duration": 10, "vessels": [], "a\u001b[2Jb\nc": 1}' >escape-key.json
printf '%s\n' '{"duration": 10, "vessels": [{"name": "A", "body": null}]}' '{"t": 1e400, "event": "focus", "vessel": "A"}' >huge-time.jsonl
printf '%s\0%s' '{"duration": 1, "vessels": []}' 'garbage{' >nul-after.json
printf '%s\n%s\0\n' '{"duration": 1, "vessels": [{"name": "A", "body": null}]}' '{"t": 0, "event": "focus", "vessel": "A"}' >nul-after.jsonl
printf '{"duration": 1, "vessels": [], "a\x9bb": 1}' >lone-csi-key.json
printf '{"duration": 1, \x9b[31m }' >lone-csi-syntax.json
# Ten thousand vessels for a hundred thousand steps: 789 KB, 45 s of work.
{
  printf '{"duration": 100000, "step": 1, "vessels": [{"name": "v0", "body": null}'
  for n in $(seq 9999); do printf ', {"name": "v%d", "body": null}' "$n"; done
  printf ']}\n'
} >crowd.json
# Module files that are no module, or only the start of one.
for size in 5 10 20; do head -c $((size * 1024)) "$module" >"cut-$size.so"; done
echo "not a module" >text.so
mkdir folder.so
mkfifo pipe.so

# The table: case | what stderr must hold | the arguments ('' is an empty one).
cases=(
  "64 MiB of brackets|brackets.json: at /0/0/0|brackets.json"
  "a duration beyond a double|huge-duration.json: at /duration: the number 1e400 is beyond the range of a double|huge-duration.json"
  "a ceiling beyond a double|huge-ceiling.json: at /bodies/0/ceiling: the number 1e400 is beyond the range of a double|huge-ceiling.json"
  "an event time beyond a double|huge-time.json: at /events/0/t: the number 1e400 is beyond the range of a double|huge-time.json"
  "a recorded event time beyond a double|huge-time.jsonl: at line 2/t: the number 1e400 is beyond|huge-time.jsonl"
  "a name holding a NUL|nul-name.json: at /vessels/0/name: must not hold a NUL character, found \"A\\x00\"|nul-name.json"
  "a name holding a terminal's escape|escape-name.json: at /vessels/0/name: must not hold control characters, found \"\\x1b]0;owned\\x07\"|escape-name.json"
  "a key holding escapes and a newline|unknown key \"a\\x1b[2Jb\\nc\"|escape-key.json"
  "a NUL after the document|nul-after.json: line 1, column 31: not valid JSON: a NUL byte, which a scenario must not hold|nul-after.json"
  "a NUL on an event's line|nul-after.jsonl: line 2, column 42: not valid JSON: a NUL byte|nul-after.jsonl"
  "a lone 0x9b in a key|lone-csi-key.json: line 1, column 34: not valid JSON: syntax error while parsing object key - invalid string: ill-formed UTF-8 byte; last read: '\"a\\x9b'|lone-csi-key.json"
  "a lone 0x9b in the syntax|last read: '1, \\x9b'|lone-csi-syntax.json"
  "more vessel steps than a flight may take|crowd.json: at /duration: the flight would take 100000 time steps of 10000 vessels each, more than the 100000000 vessel steps a scenario may|crowd.json"
  "a module cut to 5 KB|./cut-5.so: cannot load the module: the file is cut short: it holds 5120 bytes|--module ./cut-5.so"
  "a module cut to 10 KB|./cut-10.so: cannot load the module: the file is cut short: it holds 10240 bytes|--module ./cut-10.so"
  "a module cut to 20 KB|./cut-20.so: cannot load the module: the file is cut short: it holds 20480 bytes|--module ./cut-20.so"
  "a module name without a slash is a file here|./CorvaneMFD.so: cannot load the module: No such file or directory|--module CorvaneMFD.so"
  "a system library's name is not searched for|./libz.so.1: cannot load the module: No such file or directory|--module libz.so.1"
  "a module that is a named pipe|./pipe.so: cannot load the module: is a named pipe, not a module|--module pipe.so"
  "a module that is a folder|./folder.so: cannot load the module: is a folder, not a module|--module folder.so"
  "a module that is text|./text.so: cannot load the module: is not a shared library (no ELF header)|--module text.so"
  "a module that is a device|/dev/zero: cannot load the module: is a device, not a module|--module /dev/zero"
  "an empty module path|--module: an empty path|--module ''"
  "an empty picture folder|--out: an empty path|--out ''"
  "an empty transcript path|--transcript: an empty path|--transcript ''"
  "an empty scenario name|SCENARIO: an empty scenario file name|''"
  "an empty session record|--record|--live --record ''"
  "a scale that is not a number|--scale: expected a whole number from 1 to 4, found \"abc\"|--scale abc"
  "a scale in octal|--scale: must be from 1 to 4, found 010|--scale 010"
  "a scale with a fraction|--scale: expected a whole number from 1 to 4, found \"2.5\"|--scale 2.5"
  "an empty scale|--scale: expected a whole number from 1 to 4, found \"\"|--scale ''"
  "a refresh of nan|--refresh: expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"nan\"|--live --refresh nan"
  "a refresh in hexadecimal|found \"0x1p3\"|--live --refresh 0x1p3"
  "a refresh of infinity|found \"inf\"|--live --refresh inf"
  "a refresh of 0|--refresh: must be more than 0 and at most 3600, found 0|--live --refresh 0"
  "a refresh beyond a double|--refresh: must be more than 0 and at most 3600, found 1e400|--live --refresh 1e400"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what expected arguments <<<"$row"
  read -r -a args <<<"$arguments"
  for i in "${!args[@]}"; do [ "${args[$i]}" = "''" ] && args[$i]=""; done  # '' is an empty value
  status=0
  timeout 60 "$sim" "${args[@]}" >stdout 2>stderr || status=$?
  [ "$status" -eq 2 ] || fail "$what: exit status $status, not 2: $(head -c 300 stderr)"
  [ "$(wc -l <stderr)" -eq 1 ] || fail "$what: not one line on stderr: $(head -c 300 stderr)"
  grep -qF -- "$expected" stderr || fail "$what: stderr lacks '$expected': $(head -c 300 stderr)"
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' stderr && fail "$what: a raw control character on stderr"
  iconv -f UTF-8 -t UTF-8 stderr >/dev/null 2>&1 || fail "$what: bytes that are not UTF-8 on stderr"
  [ -e out ] && fail "$what: wrote out/: $(ls -R out)"
  rm -rf out
done

# refused_with STATUS EXPECTED: the last run (stdout, stderr, $status) ended with STATUS and one
# line holding EXPECTED, and wrote nothing.
refused_with() {
  [ "$status" -eq "$1" ] || fail "$what: exit status $status, not $1: $(head -c 300 stderr)"
  [ "$(wc -l <stderr)" -eq 1 ] || fail "$what: not one line on stderr: $(head -c 300 stderr)"
  grep -qF -- "$2" stderr || fail "$what: stderr lacks '$2': $(head -c 300 stderr)"
  [ -e out ] && fail "$what: wrote out/: $(ls -R out)"
  rm -rf out
}
run() {
  status=0
  timeout 120 "$@" >stdout 2>stderr || status=$?
}

# The summary quotes the scenario's path and the picture folder escaped.
what="a scenario path and a folder with a terminal's escape and a newline"
mkdir $'esc\e[2J'
printf '%s' '{"duration": 1, "vessels": []}' >$'esc\e[2J/s.json'
run "$sim" $'esc\e[2J/s.json' --out $'o\nut'
[ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat stderr)"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' stdout && fail "$what: a raw control character in the summary: $(cat -A stdout)"
grep -qF 'Flew esc\x1b[2J/s.json: 0 pictures in ' stdout || fail "$what: the summary: $(cat stdout)"
grep -qF 'o\nut/transcript.jsonl' stdout || fail "$what: the folder is not shown escaped: $(cat stdout)"
rm -rf $'esc\e[2J' $'o\nut'

# The module's machine is known when the program is built: no /proc, or no descriptor free, is
# said as what it is, never "built for another machine". The sanitizers' own runtime needs /proc
# and descriptors, so these run in builds without them.
sanitized=false
ldd "$sim" 2>/dev/null | grep -qE 'libasan|libubsan|libtsan' && sanitized=true
if $sanitized; then
  echo "note: the cases without /proc, without descriptors and out of memory need a build without sanitizers; left out"
else
  what="no descriptor free for the flight"
  # Only the standard three open, whatever the test runner left open, and one more free.
  run bash -c 'for fd in $(ls /proc/$$/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done; ulimit -n 4; exec "$0" --out out' "$sim"
  refused_with 2 "Too many open files"
  grep -qF "another machine" stderr && fail "$what: taken for a foreign module: $(cat stderr)"
  rm -rf out

  # A scenario of a million key events (53 MB) read in 400 MB of address space.
  what="out of memory reading a large scenario"
  {
    printf '{"duration": 2, "vessels": [{"name": "A", "body": null}], "events": [{"t": 0, "event": "open", "display": "d"}'
    yes ', {"t": 1, "event": "key", "display": "d", "key": 20}' | head -n 1000000 | tr -d '\n'
    printf ']}\n'
  } >million.json
  run bash -c 'ulimit -v 400000; exec "$0" million.json --out out' "$sim"
  refused_with 4 "corvane-sim: out of memory: the run needs more memory than this process may have"
  rm -f million.json

  # A flight of the most work a scenario may ask for (100 vessels, a million steps) shows its
  # progress when stderr is a terminal, and says nothing of it when not.
  {
    printf '{"duration": 1000000, "vessels": [{"name": "v0", "body": null}'
    for n in $(seq 99); do printf ', {"name": "v%d", "body": null}' "$n"; done
    printf ']}\n'
  } >most-work.json
  what="the progress of a long flight on a terminal"
  if command -v script >/dev/null; then
    run script -qec "\"$sim\" most-work.json --out out >/dev/null" /dev/null
    [ "$status" -eq 0 ] || fail "$what: exit status $status: $(head -c 300 stdout)"
    grep -qF "corvane-sim: t = " stdout || fail "$what: no progress line on the terminal: $(head -c 300 stdout)"
    rm -rf out
  else
    echo "note: $what needs script(1); left out"
  fi
  what="no progress line off a terminal"
  run "$sim" most-work.json --out out
  [ "$status" -eq 0 ] && [ ! -s stderr ] || fail "$what: exit status $status, stderr: $(head -c 300 stderr)"
  rm -rf out most-work.json

  if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    # /proc hidden under an empty file system, as in a minimal container.
    without_proc='mount -t tmpfs none /proc && exec "$@"'
    what="no /proc, the program started by its path"
    run unshare --mount --propagation private sh -c "$without_proc" sh "$sim" --out out
    [ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat stderr)"
    [ -s out/transcript.jsonl ] || fail "$what: no transcript written"
    rm -rf out
    what="no /proc, the program started by its name"
    run env PATH="$(dirname "$sim"):$PATH" unshare --mount --propagation private sh -c "$without_proc" sh corvane-sim --out out
    refused_with 2 "the module beside this program cannot be found (/proc/self/exe: No such file or directory: is /proc mounted?); give it with --module PATH"
  else
    echo "note: the cases without /proc need root and unshare; left out"
  fi
fi

# Run as root, the module is loaded only when it is root's, not world-writable and reached
# through no other user's link, unless --trust-module says to.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  cp "$module" theirs.so && chown nobody theirs.so
  cp "$module" writable.so && chmod 666 writable.so
  mkdir -m 1777 shared && ln -s "$module" shared/link.so && chown -h nobody shared/link.so
  root_cases=(
    "another user's module|./theirs.so: cannot load the module: belongs to another user (uid $(id -u nobody)), and loading it as root runs their code as root (--trust-module loads it all the same)|theirs.so"
    "a world-writable module|./writable.so: cannot load the module: is world-writable (mode 0666)|writable.so"
    "a module through another user's link|shared/link.so: cannot load the module: goes through the link ./shared/link.so, owned by another user (uid $(id -u nobody))|shared/link.so"
  )
  for row in "${root_cases[@]}"; do
    IFS='|' read -r what expected path <<<"$row"
    run "$sim" --module "$path" --out out
    refused_with 2 "$expected"
    what="$what, trusted"
    run "$sim" --module "$path" --trust-module --out out
    [ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat stderr)"
    rm -rf out
  done
else
  echo "note: the module's owner checks need root and the user nobody; left out"
fi

finish "corvane-sim inputs under hostile use"
