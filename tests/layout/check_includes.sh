#!/usr/bin/env bash
# Each product includes only what it may:
#   module/   nothing outside module/ (it is all that goes into CorvaneMFD.dll); within it the
#             layers build on each other without a cycle: host/ itself only; core/ the host;
#             recording/ the host and core; display/ all of module/
#   simhost/  itself and module/host/, the host interface it implements
#   sim/      itself, simhost/ and module/host/; what a paint drew (sim/frame/) and the transcript
#             only read paints, so neither includes the cairo renderer (sim/render/)
#   validate/ itself, sim/ (its picture renderer), simhost/ and module/host/
# A quoted include is resolved as the compiler does: beside the including file first, then in the
# product's include folder (module/ for the module, the source root for the others). An include
# that resolves nowhere, or outside what its product may use, fails with file, line and target.
set -euo pipefail
root=$(cd "${1:?usage: check_includes.sh SOURCE_ROOT}" && pwd)
failures=0

# check PRODUCT INCLUDE_FOLDER ALLOWED_PREFIX...
check() {
  local product=$1 include_folder=$2; shift 2
  [ -d "$root/$product" ] || return 0
  local file line number name target base allowed ok
  while IFS= read -r -d '' file; do
    while IFS= read -r line; do
      number=${line%%:*}
      name=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${line#*:}")
      target=""
      for base in "$(dirname "$file")" "$root/$include_folder"; do
        if [ -f "$base/$name" ]; then target=$(realpath -m "$base/$name"); break; fi
      done
      if [ -z "$target" ]; then
        echo "${file#"$root"/}:$number: \"$name\" is not found beside the file or in $include_folder/" >&2
        failures=$((failures + 1)); continue
      fi
      ok=false
      for allowed in "$@"; do
        case "$target" in "$root/$allowed"/*) ok=true ;; esac
      done
      if ! $ok; then
        echo "${file#"$root"/}:$number: includes ${target#"$root"/}, outside what $product/ may use ($*)" >&2
        failures=$((failures + 1))
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$root/$product" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print0)
}

check module module module
check module/host module module/host
check module/core module module/host module/core
check module/recording module module/host module/core module/recording
check simhost . simhost module/host
check sim . sim simhost module/host
check sim/frame . sim/frame simhost module/host
check sim/transcript . sim/transcript sim/frame simhost module/host
check validate . validate sim simhost module/host

if [ "$failures" -ne 0 ]; then
  echo "FAIL: $failures include(s) cross the product boundaries" >&2
  exit 1
fi
echo "includes: module/, simhost/, sim/ and validate/ stay within their boundaries"
