# For the packaging tests: check_addon_folder DIR LICENSE checks the add-on as it lands in a host's
# folder DIR (installed or unzipped), calling `fail` (tests/support/checks.sh) for each fault:
# - nothing but the guide and its picture in Doc/, the licence and the sums in Doc/CorvaneMFD/,
#   and CorvaneMFD.dll in Modules/Plugin/, and no Linux binary;
# - the guide readable without the repository: each file it links to or shows is in the folder,
#   and it sends the pilot to no README;
# - the licence is the repository's, LICENSE;
# - SHA256SUMS lists every other file once, in `sha256sum -c` form and byte order, and checks.
check_addon_folder() {
  local dir=$1 license=$2
  local expected="./Doc/CorvaneMFD.md ./Doc/CorvaneMFD.png ./Doc/CorvaneMFD/LICENSE ./Doc/CorvaneMFD/SHA256SUMS ./Modules/Plugin/CorvaneMFD.dll"
  local files
  files=$(cd "$dir" && find . ! -type d | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "$expected " ] || fail "the add-on's folder holds [$files], expected [$expected ]"
  local so
  so=$(find "$dir" -name '*.so*')
  [ -z "$so" ] || fail "a Linux binary is in the add-on: $so"

  local guide=$dir/Doc/CorvaneMFD.md
  [ -s "$guide" ] || { fail "no Doc/CorvaneMFD.md"; return; }
  grep -q "Modules/Plugin/CorvaneMFD.dll" "$guide" || fail "the guide does not say where the DLL goes"
  local target
  # Markdown links and pictures, ](target): each one that is no web address, beside the guide.
  while read -r target; do
    case $target in http://* | https://*) continue ;; esac
    [ -e "$dir/Doc/$target" ] || fail "the guide links to $target, which is not in the add-on's Doc/"
  done < <(grep -o '](\([^)]*\))' "$guide" | sed 's/^](\(.*\))$/\1/')
  ! grep -qi 'readme' "$guide" || fail "the guide sends the pilot to a README the add-on does not hold"

  cmp -s "$dir/Doc/CorvaneMFD/LICENSE" "$license" || fail "Doc/CorvaneMFD/LICENSE is not $license"

  local sums=$dir/Doc/CorvaneMFD/SHA256SUMS
  [ -f "$sums" ] || { fail "no Doc/CorvaneMFD/SHA256SUMS"; return; }
  local listed others
  listed=$(sed 's/^[0-9a-f]\{64\}  //' "$sums" | tr '\n' ' ')
  others=$(cd "$dir" && find . ! -type d ! -path ./Doc/CorvaneMFD/SHA256SUMS | sed 's|^\./||' |
    LC_ALL=C sort | tr '\n' ' ')
  [ "$listed" = "$others" ] || fail "SHA256SUMS lists [$listed], the add-on holds [$others]"
  local malformed
  malformed=$(grep -vn '^[0-9a-f]\{64\}  [^ ]' "$sums")
  [ -z "$malformed" ] || fail "SHA256SUMS lines not in sha256sum's form: $malformed"
  (cd "$dir" && sha256sum --quiet --strict -c Doc/CorvaneMFD/SHA256SUMS) || fail "SHA256SUMS does not check"
}
