#!/usr/bin/env bash
# `cmake --install` of a build folder whose module no released host loads (any but build/msvc-x64
# and build/msvc-x86) installs nothing of the add-on, however it is asked, and says so in one line
# naming the presets that do; it succeeds, as an install with nothing to install does.
set -u
[ $# -eq 1 ] || { echo "usage: $0 BUILD-DIR" >&2; exit 2; }
build=$1
source "$(dirname "$0")/../support/checks.sh"

# cmake --install's lists of what it wrote, in the build folder: removed again if this run made them.
manifests=()
for manifest in install_manifest.txt install_manifest_addon.txt; do
  [ -e "$build/$manifest" ] || manifests+=("$build/$manifest")
done
trap 'rm -f "${manifests[@]}"; rm -rf "$work"' EXIT

# Everything, and the add-on by its component.
for arguments in "" "--component addon"; do
  prefix=$work/host${arguments:+-component}
  # shellcheck disable=SC2086  # the arguments are words
  output=$(cmake --install "$build" --prefix "$prefix" $arguments 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "cmake --install $arguments failed ($status): $output"
  refusal=$(grep -c '^install: nothing installed: .*msvc-x64 and msvc-x86' <<<"$output")
  [ "$refusal" -eq 1 ] || fail "cmake --install $arguments did not say in one line naming both presets that it installs nothing: $output"
  installed=$( [ -e "$prefix" ] && (cd "$prefix" && find . ! -type d | tr '\n' ' '))
  [ -z "$installed" ] || fail "cmake --install $arguments installed $installed"
done

finish "install refusal"
