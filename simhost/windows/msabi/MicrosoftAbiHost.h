// Making the stand-in host the Microsoft-ABI one: it calls display objects through the layer built
// in that ABI and starts the module from InitLib, as the released hosts do.
#pragma once

#include <string>
#include <vector>

#include "../../Host.h"

namespace simhost {

// Call once, before the first module is loaded.
void BehaveAsMicrosoftAbiHost(Host& host);

// What a display object's MFD base holds, read in the module's ABI.
struct MfdMembers {
  DWORD w, h, cw, ch;
  void* vessel;
  void* instrument;
};
MfdMembers MembersOf(const HostDisplay& display);

// A host export that the stand-in does not model, called by a module: the stub returned a
// defined value (0, null, false, an empty text, zeros) and counted the call.
struct UnmodelledCall {
  std::string name;  // undecorated, as the host's export list names it
  unsigned long calls = 0;
};
// Every unmodelled export called since the last reset, in the order of the host's list.
std::vector<UnmodelledCall> UnmodelledCalls();
void ResetUnmodelledCalls();
// "not modelled: NAME (N calls)"
std::string Describe(const UnmodelledCall& call);

}  // namespace simhost
