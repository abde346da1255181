#!/usr/bin/env bash
# scripts/test's tiers: only the tiers named run, in the order they were declared, each once; a
# name that is no tier runs nothing and exits 2 naming the tiers; --list lists every tier with its
# description and runs none; a failed tier fails the run without stopping the ones after it, and
# the closing count adds up the tiers' ctest cases.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
cd "$work" || exit 1

# A test command of its own: three tiers that note that they ran and close as ctest does.
cat >test <<EOS
#!/usr/bin/env bash
set -euo pipefail
cd "\$(dirname "\$0")"
source "$here/../../scripts/lib/tiers.sh"
ran() { echo "\$1" >>ran; echo "\$2% tests passed, \$3 tests failed out of \$4"; [ "\$3" -eq 0 ]; }
tier alpha "the first tier" ran alpha 100 0 3
tier beta "the second, which fails" ran beta 50 1 2
tier gamma "the third, with 'quotes' and spaces" ran gamma 100 0 4
run_tiers "\$@"
EOS

# scripts_test ARGS...: runs it, its output in $work/out, what ran in $work/ran, its status in $status.
scripts_test() {
  rm -f ran
  status=0
  bash ./test "$@" >out 2>&1 || status=$?
  touch ran
}

scripts_test gamma alpha gamma
[ "$status" -eq 0 ] || fail "alpha and gamma: exit status $status: $(cat out)"
[ "$(tr '\n' ' ' <ran)" = "alpha gamma " ] || fail "alpha and gamma: ran $(tr '\n' ' ' <ran)"
grep -qx '7 passed, 0 failed' out || fail "alpha and gamma: no closing count of 7: $(tail -n 3 out)"
[ -f build/tiers/alpha.log ] && [ -f build/tiers/gamma.log ] && [ ! -e build/tiers/beta.log ] ||
  fail "alpha and gamma: the logs are $(ls build/tiers)"

scripts_test
[ "$status" -ne 0 ] || fail "every tier, one failing: exit status 0"
[ "$(tr '\n' ' ' <ran)" = "alpha beta gamma " ] || fail "every tier: ran $(tr '\n' ' ' <ran)"
grep -qx '8 passed, 1 failed' out || fail "every tier: closing count: $(tail -n 3 out)"
grep -qE '^beta +FAILED' out || fail "every tier: beta not reported failed: $(cat out)"

scripts_test alpha nosuch
[ "$status" -eq 2 ] || fail "an unknown tier: exit status $status, not 2"
[ -s ran ] && fail "an unknown tier: ran $(cat ran)"
grep -qF "no tier named 'nosuch'" out && grep -qF "alpha beta gamma" out ||
  fail "an unknown tier: $(cat out)"

scripts_test --list
[ "$status" -eq 0 ] || fail "--list: exit status $status"
[ -s ran ] && fail "--list ran $(cat ran)"
[ "$(wc -l <out)" -eq 3 ] && grep -qE "^gamma +the third, with 'quotes' and spaces$" out ||
  fail "--list: $(cat out)"

finish "test tiers"
