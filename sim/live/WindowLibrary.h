// Loads the window library beside the program and opens a window through it: the only place
// corvane-sim reaches SDL, and only when asked to.
#pragma once

#include <memory>
#include <string>

#include "Window.h"

namespace sim::live {

// Why a window could not be opened: one line, for the user.
struct WindowFailure {
  std::string message;
};

// Null with `failure` when there is no display to open a window on (neither DISPLAY nor
// WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER chosen), the library or SDL cannot be loaded, or
// SDL cannot start. The library stays loaded for the rest of the program.
std::unique_ptr<Window> OpenWindow(const std::string& libraryPath, const std::string& title,
                                   WindowFailure& failure);

}  // namespace sim::live
