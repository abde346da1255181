#include "LostDisplay.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace sim::window {

namespace {

std::string lost;

int OnProtocolError(Display*, XErrorEvent* error) {
  // A request the server refused: on this program's only window, that means the window is gone.
  if (lost.empty()) {
    lost = "the window was lost: the X server refused a request on it (error code " +
           std::to_string(error->error_code) + ")";
  }
  return 0;
}

int OnConnectionLost(Display*) {
  if (lost.empty()) lost = "the window was lost: the connection to the X server was closed";
  return 0;
}

// Called by Xlib after OnConnectionLost in place of exit(1); returning lets the program go on,
// every later request on the closed connection failing quietly.
void GoOn(Display*, void*) {}

}  // namespace

void WatchX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  auto setError = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  auto setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  // libX11 1.7 and later: without it, a lost connection still ends the program as Xlib does.
  auto setIOExit = reinterpret_cast<SetIOErrorExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
  if (setError != nullptr) setError(OnProtocolError);
  if (setIOError != nullptr && setIOExit != nullptr) {
    setIOError(OnConnectionLost);
    setIOExit(info.info.x11.display, GoOn, nullptr);
  }
  dlclose(x11);  // only the reference taken here: SDL's stays
}

const std::string& X11Lost() { return lost; }

}  // namespace sim::window
