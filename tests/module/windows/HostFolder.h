// The folder of the running host executable (Orbiter.exe), where the host looks for its plug-ins
// under Modules\Plugin, as a pilot's installation has them.
#pragma once

#include <string>

namespace corvane_test {

std::string HostFolder();

// The module DLL of a host folder: <folder>\Modules\Plugin\CorvaneMFD.dll.
std::string PluginPath(const std::string& hostFolder);

}  // namespace corvane_test
