#!/usr/bin/env bash
# The include check catches each kind of crossing: a small tree with one allowed include per
# product passes, and each forbidden include added to it alone makes the check fail and name it.
set -euo pipefail
checker=$(dirname "$0")/check_includes.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

make_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"/{module/host,module/core,module/display,simhost,sim/frame,sim/render,sim/transcript,tests}
  cd "$scratch/tree"
  echo '#pragma once' >module/host/OrbiterApi.h
  echo '#pragma once' >module/core/ModuleState.h
  echo '#include "../host/OrbiterApi.h"' >module/core/ModuleState.cpp
  echo '#pragma once' >module/display/CorvaneMFD.h
  echo '#include "../core/ModuleState.h"' >module/display/Display.cpp
  echo '#include "../module/host/OrbiterApi.h"' >simhost/Host.h
  printf '#include "simhost/Host.h"\n#include "module/host/OrbiterApi.h"\n' >sim/render/Text.h
  echo '#include "simhost/Host.h"' >sim/frame/Frame.h
  echo '#include "../frame/Frame.h"' >sim/transcript/Transcript.h
  echo '#pragma once' >tests/Fixture.h
  cd - >/dev/null
}

make_tree
"$checker" "$scratch/tree" >/dev/null || fail "a tree that keeps to the rules was refused"

crossings=(
  "module/core/ModuleState.cpp|#include \"../../simhost/Host.h\"|simhost/Host.h"
  "module/core/ModuleState.cpp|#include \"simhost/Host.h\"|not found"
  "module/core/ModuleState.cpp|#include \"../display/CorvaneMFD.h\"|module/display/CorvaneMFD.h"
  "module/host/OrbiterApi.h|#include \"../core/ModuleState.h\"|module/core/ModuleState.h"
  "simhost/Host.h|#include \"sim/render/Text.h\"|sim/render/Text.h"
  "simhost/Host.h|#include \"../module/core/ModuleState.h\"|module/core/ModuleState.h"
  "sim/render/Text.h|#include \"tests/Fixture.h\"|tests/Fixture.h"
  "sim/render/Text.h|#include \"module/core/ModuleState.h\"|module/core/ModuleState.h"
  "sim/frame/Frame.h|#include \"sim/render/Text.h\"|sim/render/Text.h"
  "sim/transcript/Transcript.h|#include \"../render/Text.h\"|sim/render/Text.h"
)
for crossing in "${crossings[@]}"; do
  IFS='|' read -r file include named <<<"$crossing"
  make_tree
  echo "$include" >>"$scratch/tree/$file"
  if output=$("$checker" "$scratch/tree" 2>&1); then
    fail "$file with $include passed the check"
  fi
  grep -qF "$named" <<<"$output" || fail "the message for $include in $file does not name $named: $output"
done
echo "include check: ${#crossings[@]} crossings caught"
