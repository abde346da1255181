#!/usr/bin/env bash
# Reads the export and import tables of the Windows binaries and fails when they differ from what
# a pilot's host needs: CorvaneMFD.dll exports its six entry points (nothing else), under that
# image name, and imports only from Orbiter.exe and the system's own DLLs, every host operation
# from Orbiter.exe, which exports them all. The runtime support is linked in, so no MinGW DLL is
# imported. The two test builds export the exit function as "opcDLLExit" or not at all.
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 OBJDUMP CorvaneMFD.dll Orbiter.exe OPCDLLEXIT-BUILD.dll NO-EXIT-HOOK-BUILD.dll" >&2
  exit 2
fi
objdump=$1 module=$2 host=$3 opc_variant=$4 no_hook_variant=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

# The export table's image name, and its names one a line.
# (The awk scripts read to the end: objdump must not be cut off mid-write.)
image_name() { "$objdump" -p "$1" | awk '/^Name[ \t]/ && !seen {print $NF; seen=1}'; }
exports() {
  "$objdump" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ && !seen {on=1; seen=1; next}
                            on && NF == 0 {on=0} on {print $NF}' | sort
}
# The DLLs imported from, one a line, and the names imported from one of them.
import_dlls() { "$objdump" -p "$1" | awk '/DLL Name:/ {print $3}' | sort; }
imports_from() {
  "$objdump" -p "$1" | awk -v dll="$2" '/DLL Name:/ {on = ($3 == dll); getline; next}
                                         on && NF == 0 {on=0} on && NF >= 3 {print $3}' | sort
}
lines() { printf '%s\n' "$@" | sort; }
same() { [ "$2" = "$3" ] || fail "$1: got [$(echo $2)], expected [$(echo $3)]"; }

same "image name of $module" "$(image_name "$module")" CorvaneMFD.dll
entry_points="GetModuleVersion InitModule ModuleDate opcPostStep opcTimestep"
same "exports of $module" "$(exports "$module")" "$(lines ExitModule $entry_points)"
same "exports of $opc_variant" "$(exports "$opc_variant")" "$(lines opcDLLExit $entry_points)"
same "exports of $no_hook_variant" "$(exports "$no_hook_variant")" "$(lines $entry_points)"

same "DLLs imported by $module" "$(import_dlls "$module")" "$(lines GDI32.dll KERNEL32.dll Orbiter.exe msvcrt.dll)"
gdi=$(imports_from "$module" GDI32.dll)
same "imports from GDI32.dll" "$gdi" "$(lines SetTextColor TextOutA)"
grep -qx GetProcAddress <<<"$(imports_from "$module" KERNEL32.dll)" || fail "GetProcAddress is not imported from KERNEL32.dll"

from_host=$(imports_from "$module" Orbiter.exe)
host_exports=$(exports "$host")
missing=$(comm -23 <(echo "$from_host") <(echo "$host_exports"))
[ -z "$missing" ] || fail "Orbiter.exe does not export what the module imports: $(echo $missing)"
demangled=$(echo "$from_host" | c++filt)
for op in 'oapiRegisterMFDMode(' 'oapiUnregisterMFDMode(' 'oapiGetFocusObject(' 'oapiGetVesselByName(' \
          'oapiGetObjectByName(' 'oapiGetObjectType(' 'oapiGetVesselInterface(' 'oapiGetObjectName(' \
          'oapiOpenInputBox(' 'InitLib(' 'Date2Int(' 'VESSEL::GetSurfaceRef(' 'VESSEL::GetAtmRef(' \
          'VESSEL::GetAltitude(' 'VESSEL::GetAtmTemperature(' 'VESSEL::GetAtmPressure(' \
          'VESSEL::GetAtmDensity(' 'GraphMFD::GraphMFD(' 'GraphMFD::~GraphMFD(' 'GraphMFD::AddGraph(' \
          'GraphMFD::SetAxisTitle(' 'GraphMFD::AddPlot(' 'GraphMFD::SetAutoRange(' 'GraphMFD::Plot(' \
          'MFD::Title(' 'MFD::InvalidateDisplay('; do
  grep -qF "$op" <<<"$demangled" || fail "host operation $op is not imported from Orbiter.exe"
done
echo "CorvaneMFD.dll exports: $(exports "$module" | tr '\n' ' ')"
echo "imports from: $(import_dlls "$module" | tr '\n' ' ')"
