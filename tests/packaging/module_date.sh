#!/usr/bin/env bash
# ModuleDate, the build date the host logs, is the date of the sources and never of the build:
# in UTC and in __DATE__'s form "Mmm dd yyyy" (a space before a one-digit day), from
# SOURCE_DATE_EPOCH when set, else from the checked-out commit's committer date (following a new
# commit or a checkout without a new configure), else from cmake/source-date-epoch as git archive
# fills it in; a tree with none of them, or a SOURCE_DATE_EPOCH that is no date, fails to
# configure and says to set SOURCE_DATE_EPOCH.
#
# It builds the module of a copy of the sources, made a git repository of its own whose commits
# carry chosen dates, and reads the date text out of the binary.
set -u
[ $# -eq 1 ] || { echo "usage: $0 SOURCE-DIR" >&2; exit 2; }
source_dir=$1
source "$(dirname "$0")/../support/checks.sh"
source "$(dirname "$0")/source_tree.sh"

tree=$work/sources build=$work/build
copy_source_tree "$source_dir" "$tree" || { fail "cannot copy $source_dir"; finish "module date"; }
unset SOURCE_DATE_EPOCH
export TZ=America/New_York  # the local date is the day before UTC's in the evening
git_in_tree() {
  git -C "$tree" -c user.name=Corvane -c user.email=corvane@example.invalid -c init.defaultBranch=main \
    -c commit.gpgsign=false "$@" >/dev/null 2>&1
}
commit_dated() {  # commit_dated DATE: a commit whose committer date is DATE
  echo "$1" >>"$tree/.date-of-commit"
  git_in_tree add -A && GIT_COMMITTER_DATE=$1 GIT_AUTHOR_DATE=$1 git_in_tree commit -q -m "$1" ||
    fail "cannot commit in the copy"
}
configure() { cmake -S "$tree" -B "$build" -G Ninja -DCORVANE_TESTS=OFF "$@" >"$work/configure.log" 2>&1; }
module_date() {  # the "Mmm dd yyyy" texts in the module binary
  cmake --build "$build" --target CorvaneMFD -j 2 >"$work/build.log" 2>&1 ||
    { fail "the build failed: $(tail -n 5 "$work/build.log")"; return; }
  grep -aoE '(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4}' "$build/CorvaneMFD.so" |
    grep -vx 'Apr 25 2006' | sort -u | tr '\n' '|'  # less the interface version's date
}
expect_date() {  # expect_date WHEN TEXT
  local got
  got=$(module_date)
  [ "$got" = "$2|" ] || fail "$1: ModuleDate is [${got%|}], expected [$2]"
}

git_in_tree init -q || fail "cannot make the copy a git repository"
commit_dated "2001-02-03T23:30:00-05:00"  # 04:30 UTC on the 4th
configure || fail "configure failed: $(cat "$work/configure.log")"
expect_date "the commit's date" "Feb  4 2001"

commit_dated "2019-11-30T12:00:00Z"
expect_date "a new commit, built without configuring" "Nov 30 2019"
git_in_tree checkout -q HEAD~1 || fail "cannot check out the first commit"
expect_date "the first commit checked out again" "Feb  4 2001"

# Another user's checkout, which git refuses to read unless told (as in a CI container): only
# root can make one here.
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$tree" || fail "cannot hand the copy to another user"
  configure || fail "configure of another user's checkout failed: $(cat "$work/configure.log")"
  expect_date "another user's checkout" "Feb  4 2001"
  chown -R 0:0 "$tree"
else
  echo "not run (needs root): another user's checkout"
fi

SOURCE_DATE_EPOCH=1700000000 configure || fail "configure with SOURCE_DATE_EPOCH failed"
expect_date "SOURCE_DATE_EPOCH=1700000000, over the commit's" "Nov 14 2023"
for bad in yesterday -1 1e9 253402300800; do
  if SOURCE_DATE_EPOCH=$bad configure; then
    fail "SOURCE_DATE_EPOCH=$bad was taken"
  elif ! grep -q "SOURCE_DATE_EPOCH is '$bad'" "$work/configure.log"; then
    fail "SOURCE_DATE_EPOCH=$bad refused without saying why: $(cat "$work/configure.log")"
  fi
done

# As git archive makes the tree: the date file filled in with the commit's date.
git_in_tree checkout -q main
archived=$(git -C "$tree" archive HEAD cmake/source-date-epoch | tar -xOf -)
[ "$archived" = "$(git -C "$tree" log -1 --format=%ct)" ] ||
  fail "git archive writes [$archived] into cmake/source-date-epoch, not the commit's date"

rm -rf "$tree/.git"
if configure; then
  fail "a tree that is no checkout, with no date, configured"
elif ! grep -q "set SOURCE_DATE_EPOCH" "$work/configure.log"; then
  fail "a tree with no date failed to configure without saying to set SOURCE_DATE_EPOCH: $(cat "$work/configure.log")"
fi
echo "$archived" >"$tree/cmake/source-date-epoch"
configure || fail "configure of an archived tree failed: $(cat "$work/configure.log")"
expect_date "a tree unpacked from git archive" "Nov 30 2019"

finish "module date"
