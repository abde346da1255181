# The test tiers of scripts/test: `tier NAME DESCRIPTION COMMAND...` declares one tier, and
# `run_tiers [--list | NAME...]` runs the named tiers in the order they were declared (every tier
# when none is named), or lists them with their descriptions. Each tier shows its output and keeps
# it in build/tiers/NAME.log; the run ends with one line per tier and the closing count of test
# cases, and fails when any tier failed. A tier that fails does not stop the ones after it.
#
# A tier's test cases are counted from the closing lines of the ctest runs in its output ("100%
# tests passed, 0 tests failed out of 42"); a tier that runs no ctest (a fuzz run) counts as one.

tier_names=()
declare -A tier_description=() tier_command=()
tier_lines=()
cases_passed=0
cases_failed=0
tiers_failed=0

tier() {
  local name=$1 what=$2
  shift 2
  tier_names+=("$name")
  tier_description[$name]=$what
  tier_command[$name]=$(printf '%q ' "$@")
}

# "42 s" or "3 min 07 s".
tier_duration() {
  local seconds=$1
  if [ "$seconds" -lt 60 ]; then
    echo "$seconds s"
  else
    printf '%d min %02d s\n' $((seconds / 60)) $((seconds % 60))
  fi
}

run_tier() {
  local name=$1 what=${tier_description[$1]}
  local log="build/tiers/$name.log"
  mkdir -p build/tiers
  echo "== tier $name: $what"
  local start=$SECONDS status=0
  set +e
  (eval "${tier_command[$name]}") 2>&1 | tee "$log"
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

list_tiers() {
  local name
  for name in "${tier_names[@]}"; do printf '%-10s %s\n' "$name" "${tier_description[$name]}"; done
}

run_tiers() {
  local usage="usage: $0 [TIER...] | --list (every tier when none is named)"
  case "${1:-}" in
    --list)
      [ $# -eq 1 ] || { echo "$usage" >&2; return 2; }
      list_tiers
      return 0
      ;;
    -h | --help)
      echo "$usage"
      echo "The tiers:"
      list_tiers
      return 0
      ;;
  esac
  local name chosen=()
  for name in "$@"; do
    if [ -z "${tier_description[$name]+set}" ]; then
      echo "$0: no tier named '$name'; the tiers are: ${tier_names[*]} ($0 --list says what each is)" >&2
      return 2
    fi
  done
  # In the order they were declared, each once, however they were named.
  for name in "${tier_names[@]}"; do
    if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qxF -- "$name"; then chosen+=("$name"); fi
  done
  for name in "${chosen[@]}"; do run_tier "$name"; done
  summarise_tiers
}

summarise_tiers() {
  echo
  echo "== summary (logs in build/tiers/)"
  local line
  for line in "${tier_lines[@]}"; do echo "$line"; done
  echo "$cases_passed passed, $cases_failed failed"
  [ "$tiers_failed" -eq 0 ]
}
