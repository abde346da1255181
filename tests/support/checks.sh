# For test scripts: a scratch folder `$work`, removed at exit, `fail` to note a failed check and
# go on, `finish NAME` to report and exit non-zero when any check failed, and `wait_for`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -eq 0 ]; then echo "$1: all checks passed"; fi
  exit $((failures > 0))
}
# wait_for TEST...: until TEST holds, for at most 60 s.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && return 1
    sleep 0.1
  done
}
