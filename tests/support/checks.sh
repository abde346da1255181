# For test scripts: a scratch folder `$work`, removed at exit, and `fail` to note a failed check
# and go on; `finish NAME` reports and exits non-zero when any check failed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -eq 0 ]; then echo "$1: all checks passed"; fi
  exit $((failures > 0))
}
