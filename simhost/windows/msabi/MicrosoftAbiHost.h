// Making the stand-in host the Microsoft-ABI one: it calls display objects through the layer built
// in that ABI and starts the module from InitLib, as the released hosts do.
#pragma once

#include "../../Host.h"
#include "../../UnmodelledExports.h"  // UnmodelledCalls(), in this ABI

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

}  // namespace simhost
