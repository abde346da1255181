/*
 * Takes the running executable's full path from Windows, cuts it at the last separator and appends
 * the plug-in's fixed location to the result.
 */
#include "HostFolder.h"

#include <stdexcept>

#include "module/host/Win32.h"

namespace corvane_test {

std::string HostFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // Zero means the call failed, and MAX_PATH means the path was cut short.
  if (length == 0 || length >= MAX_PATH)
    throw std::runtime_error("cannot tell where the host executable is");
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/"));
}

std::string PluginPath(const std::string& hostFolder) {
  return hostFolder + "\\Modules\\Plugin\\CorvaneMFD.dll";
}

}  // namespace corvane_test
