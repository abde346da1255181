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
  [ -e out ] && fail "$what: wrote out/: $(ls -R out)"
  rm -rf out
done

finish "corvane-sim inputs under hostile use"
