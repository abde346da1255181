# The test tiers of scripts/test: `tier NAME DESCRIPTION COMMAND...` runs one tier, showing its
# output and keeping it in build/tiers/NAME.log; `summarise_tiers` ends the run with one line per
# tier and the closing count of test cases, and fails when any tier failed. A tier that fails does
# not stop the ones after it.
#
# A tier's test cases are counted from the closing lines of the ctest runs in its output ("100%
# tests passed, 0 tests failed out of 42"); a tier that runs no ctest (a fuzz run) counts as one.

tier_lines=()
cases_passed=0
cases_failed=0
tiers_failed=0

# "42 s" or "3 min 07 s".
tier_duration() {
  local seconds=$1
  if [ "$seconds" -lt 60 ]; then
    echo "$seconds s"
  else
    printf '%d min %02d s\n' $((seconds / 60)) $((seconds % 60))
  fi
}

tier() {
  local name=$1 what=$2
  shift 2
  local log="build/tiers/$name.log"
  mkdir -p build/tiers
  echo "== tier $name: $what"
  local start=$SECONDS status=0
  set +e
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  local seconds=$((SECONDS - start))
  local passed=0 failed=0 total counted=0 line
  while read -r line; do
    failed=$((failed + $(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")))
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total))
    counted=1
  done < <(grep -aE '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)
  passed=$((passed - failed))
  if [ "$counted" -eq 0 ]; then
    if [ "$status" -eq 0 ]; then passed=1; else failed=1; fi
  elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1  # the tier failed outside its tests: a build, or a check after them
  fi
  cases_passed=$((cases_passed + passed))
  cases_failed=$((cases_failed + failed))
  local outcome=passed
  if [ "$status" -ne 0 ]; then
    outcome=FAILED
    tiers_failed=$((tiers_failed + 1))
  fi
  tier_lines+=("$(printf '%-10s %-7s %4d of %4d cases  %10s   %s' "$name" "$outcome" "$passed" \
    $((passed + failed)) "$(tier_duration "$seconds")" "$what")")
}

summarise_tiers() {
  echo
  echo "== summary (logs in build/tiers/)"
  local line
  for line in "${tier_lines[@]}"; do echo "$line"; done
  echo "$cases_passed passed, $cases_failed failed"
  [ "$tiers_failed" -eq 0 ]
}
