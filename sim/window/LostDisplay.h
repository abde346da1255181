// Losing the window: another client destroying it (`xdotool windowclose` where no window manager
// asks first) or the X server going away. Xlib's own handlers print several lines and end the
// program at once (exit 1), so the session's transcript and record would be lost. Instead, the
// handlers here note why, and the window reports Quit: the session ends as Ctrl+Q ends it.
#pragma once

#include <SDL.h>

#include <string>

namespace sim::window {

// Watches the X connection of `window` when SDL draws it through X; nothing otherwise. Uses the
// libX11 that SDL loaded, so that this library does not link it.
void WatchX11(SDL_Window* window);

// Empty while the window and its connection work; otherwise one line saying what was lost.
const std::string& X11Lost();

}  // namespace sim::window
