#!/usr/bin/env bash
# The sim tests leave nothing behind, checked around their own run rather than by a second one:
#   leftovers.sh setup STATE TREE   makes STATE/tmp, the temporary folder the tests are given, and
#                                   notes the files of the source tree TREE (build/, .git/, .cache/
#                                   left out)
#   leftovers.sh check STATE TREE   fails naming whatever the tests left in STATE/tmp, or made in
#                                   TREE since the setup (but for sources: C++, CMake, shell and
#                                   Markdown files, which a developer may write meanwhile); then
#                                   removes STATE
# ctest runs the setup before the first sim test and the check after the last (a fixture).
set -u
mode=${1:?usage: leftovers.sh setup|check STATE TREE}
state=${2:?usage: leftovers.sh setup|check STATE TREE}
tree=${3:?usage: leftovers.sh setup|check STATE TREE}

tree_files() {
  (cd "$tree" && find . \( -path ./build -o -path ./.git -o -path ./.cache \) -prune -o -print | LC_ALL=C sort)
}

case "$mode" in
  setup)
    rm -rf "$state"  # an earlier run cut short
    mkdir -p "$state/tmp" || exit 1
    tree_files >"$state/tree"
    ;;
  check)
    [ -d "$state/tmp" ] || { echo "FAIL: no $state/tmp: the setup did not run"; exit 1; }
    status=0
    left=$(cd "$state/tmp" && find . -mindepth 1 -maxdepth 2 | LC_ALL=C sort)
    if [ -n "$left" ]; then
      echo "FAIL: the sim tests left in their temporary folder:"
      sed 's/^/  /' <<<"$left"
      status=1
    fi
    # Sources written by hand meanwhile are a developer's, not the tests'.
    made=$(tree_files | LC_ALL=C comm -13 "$state/tree" - |
      grep -vE '\.(cpp|h|sh|md|cmake)$|/CMakeLists\.txt$' || true)
    if [ -n "$made" ]; then
      echo "FAIL: the sim tests made in the source tree:"
      sed 's/^/  /' <<<"$made"
      status=1
    fi
    rm -rf "$state"
    [ "$status" -eq 0 ] && echo "the sim tests leave nothing behind: all checks passed"
    exit "$status"
    ;;
  *)
    echo "usage: leftovers.sh setup|check STATE TREE" >&2
    exit 2
    ;;
esac
