#include "LostDisplay.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace sim::window {

namespace {

std::string lost;
bool closing = false;

int OnProtocolError(Display*, XErrorEvent* error) {
  // Once the window is being taken down, a refused request is one that crossed the destruction
  // on its way to the server (SDL wakes its own event wait with an event sent to the window on a
  // second connection): nothing is lost.
  if (closing) return 0;
  // A request the server refused: on this program's only window, that means the window is gone.
  if (lost.empty()) {
    lost = "the window was lost: the X server refused a request on it (error code " +
           std::to_string(error->error_code) + ")";
  }
  return 0;
}

int OnConnectionLost(Display*) {
  if (lost.empty() && !closing)
    lost = "the window was lost: the connection to the X server was closed";
  return 0;
}

// Called by Xlib after OnConnectionLost in place of exit(1); returning lets the program go on,
// every later request on the closed connection failing quietly.
void GoOn(Display*, void*) {}

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);

// libX11, held by a reference of this library's own from before SDL starts until the program
// ends: Xlib keeps one error handler for the whole process, and SDL, when it shuts down, puts
// back the handler it found when it started and closes its connections after that. The handler
// it finds must be this one, still loaded then; Xlib's own prints "BadWindow ... X_SendEvent"
// and ends the program with exit status 1, after the session's outputs were written and before
// its summary.
void* X11() {
  static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  return x11;
}

template <typename Function>
Function Find(const char* name) {
  return X11() != nullptr ? reinterpret_cast<Function>(dlsym(X11(), name)) : nullptr;
}

void SetHandlers() {
  auto setError = Find<SetErrorHandler>("XSetErrorHandler");
  auto setIOError = Find<SetIOErrorHandler>("XSetIOErrorHandler");
  if (setError != nullptr) setError(OnProtocolError);
  if (setIOError != nullptr) setIOError(OnConnectionLost);
}

}  // namespace

void HoldX11Handlers() { SetHandlers(); }

void WatchX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // Again, over whatever SDL set while it started; what it puts back at its end is the one held
  // from before.
  SetHandlers();
  // libX11 1.7 and later: without it, a lost connection still ends the program as Xlib does.
  auto setIOExit = Find<SetIOErrorExitHandler>("XSetIOErrorExitHandler");
  if (setIOExit != nullptr) setIOExit(info.info.x11.display, GoOn, nullptr);
}

void ClosingX11() { closing = true; }

const std::string& X11Lost() { return lost; }

}  // namespace sim::window
