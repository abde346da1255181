// Draws the live window's picture: each display's panel as last painted, the host's input box
// over the display that opened it, and the status lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LiveLayout.h"
#include "sim/render/Surface.h"

namespace simhost::live {

struct InputBoxView {
  std::string title;
  std::string visibleText;          // the end of what was typed, as much as the box shows
  std::size_t characters = 20;      // how many characters wide the module asked the box to be
  std::optional<std::size_t> over;  // the panel it stands over; none: the window's middle
};

struct StatusView {
  std::string state;              // time, speed, focus, frame time
  std::vector<std::string> keys;  // what the keys do, a line each
};

// `panels` holds each panel's picture (from render::RenderPanel), in layout order; a null entry
// is drawn as an empty bezel.
void ComposeWindow(cairo_surface_t* window, const LiveLayout& layout,
                   const std::vector<const render::Surface*>& panels,
                   const std::optional<InputBoxView>& box, const StatusView& status);

}  // namespace simhost::live
