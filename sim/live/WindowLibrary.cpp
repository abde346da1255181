/*
 * Opens a window through a shared library found at run time. The display variables are checked
 * first, so that without a display nothing is loaded; then come the library, its export and the
 * window, and the first of these to fail leaves its reason in `failure`.
 */
#include "WindowLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

namespace sim::live {

namespace {

// A variable set to an empty string counts as not set.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const std::string& libraryPath, const std::string& title,
                                   WindowFailure& failure) {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    failure.message =
        "--live needs a display to open its window on: neither DISPLAY nor "
        "WAYLAND_DISPLAY is set";
    return nullptr;
  }
  // Never closed: the window's code must stay while anything of it may run, to the very end.
  void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    failure.message =
        "--live cannot load its window library (it needs SDL2, Debian's "
        "libsdl2-2.0-0): " +
        std::string(reason != nullptr ? reason : libraryPath);
    return nullptr;
  }
  // dlsym gives an untyped address: the export's signature must match OpenWindowFunction, as
  // nothing checks it here.
  auto open = reinterpret_cast<OpenWindowFunction>(dlsym(library, kOpenWindowSymbol));
  if (open == nullptr) {
    failure.message = "--live: " + libraryPath + " is not corvane-sim's window library";
    return nullptr;
  }
  std::string error;
  // The unique_ptr owns the window and deletes it through Window's virtual destructor.
  std::unique_ptr<Window> window(open(title.c_str(), &error));
  if (window == nullptr) failure.message = "--live cannot open a window: " + error;
  return window;
}

}  // namespace sim::live
