// A host whose every operation answers a constant and draws nothing: what the module's own work
// costs is then what a benchmark measures. The module binds to these operations when it is
// loaded into a benchmark process, in place of the stand-in host's.
#pragma once

#include "module/host/OrbiterApi.h"

namespace constant_host {

// The one vessel: in focus, inside an atmosphere, with everyday values.
OBJHANDLE Vessel();
VESSEL* VesselInterface();
// The message handler of the mode the module registered; null before InitModule.
MFDMessageProc RegisteredHandler();

}  // namespace constant_host
