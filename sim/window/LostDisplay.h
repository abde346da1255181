// Losing the window: another client destroying it (`xdotool windowclose` where no window manager
// asks first) or the X server going away. Xlib's own handlers print several lines and end the
// program at once (exit 1), so the session's transcript and record would be lost. Instead, the
// handlers here note why, and the window reports Quit: the session ends as Ctrl+Q ends it.
#pragma once

#include <SDL.h>

#include <string>

namespace sim::window {

// Before SDL starts: puts this library's X error handlers in place, so that SDL's shutdown,
// which restores the handlers it found, leaves them there for the connections it closes last.
// Loads libX11 where it is installed (this library does not link it) and keeps it loaded.
void HoldX11Handlers();

// Watches the X connection of `window` when SDL draws it through X; nothing otherwise.
void WatchX11(SDL_Window* window);

// The window is being taken down: from now on a refused request loses nothing.
void ClosingX11();

// Empty while the window and its connection work; otherwise one line saying what was lost.
const std::string& X11Lost();

}  // namespace sim::window
