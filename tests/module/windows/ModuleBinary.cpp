// The module as the Windows host finds it: Modules\Plugin\CorvaneMFD.dll beside the host.
#include "support/ModuleBinary.h"

#include "HostFolder.h"
#include "module/host/Win32.h"

namespace corvane_test {

std::string ModuleBinaryPath() { return PluginPath(HostFolder()); }

bool ModuleBinaryInProcess(const std::string& path) {
  return GetModuleHandleA(path.c_str()) != nullptr;
}

}  // namespace corvane_test
