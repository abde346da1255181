#!/usr/bin/env bash
# The module binary exports its six entry points and nothing else of its own, and leaves the host
# operations undefined for the loading process to provide.
set -euo pipefail
binary=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

defined=$(nm -D --defined-only "$binary" | awk '{print $3}' | sort)
expected=$(printf '%s\n' ExitModule GetModuleVersion InitModule ModuleDate opcPostStep opcTimestep)
[ "$defined" = "$expected" ] || fail "exports differ: got [$(echo $defined)]"

undefined=$(nm -D --undefined-only "$binary" | awk '{print $2}' | c++filt)
for op in 'oapiRegisterMFDMode(' 'oapiUnregisterMFDMode(' 'oapiGetFocusObject(' 'oapiGetVesselByName(' \
          'oapiGetObjectByName(' 'oapiGetObjectType(' 'oapiGetVesselInterface(' 'oapiGetObjectName(' \
          'oapiOpenInputBox(' 'InitLib(' 'Date2Int(' 'SetTextColor(' 'TextOutA(' 'GetProcAddress(' \
          'VESSEL::GetAtmRef(' 'GraphMFD::Plot(' 'MFD::Title('; do
  grep -qF "$op" <<<"$undefined" || fail "host operation $op is not left to the host"
done

echo "exports: $(echo $defined)"
