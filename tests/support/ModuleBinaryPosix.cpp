#include <dlfcn.h>

#include "ModuleBinary.h"

namespace corvane_test {

std::string ModuleBinaryPath() { return CORVANE_MODULE_PATH; }

bool ModuleBinaryInProcess(const std::string& path) {
  // Only looks it up (RTLD_NOLOAD); the reference that takes is given back at once.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

}  // namespace corvane_test
