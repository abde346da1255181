// Where things are in the live window: the open displays' panels side by side, in the order they
// were opened, each as the pictures draw it, and the status lines under them; the scale that
// fits the room the window has. Clicks are found here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Window.h"
#include "sim/render/Panel.h"

namespace sim::live {

struct PanelPlace {
  std::string display;  // its scenario name
  int id = 0;           // the host's display id
  int left = 0;         // where the panel starts in the window
  render::PanelLayout panel;
};

struct DisplaySize {
  std::string display;
  int id = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct LiveLayout {
  int width = 0;
  int height = 0;
  int statusTop = 0;  // the status lines run from here to the bottom
  int scale = 1;
  std::vector<PanelPlace> panels;
};

// Lines of status under the panels, 16 pixels each at scale 1.
constexpr int kStatusLinePixels = 16;

// With no display open the window keeps the size of one 256-pixel panel.
LiveLayout LayOutWindow(const std::vector<DisplaySize>& displays, int scale, int statusLines);

// The largest scale from `largest` down to 1 at which the window fits in `room`; 1 when none
// does (the window then shows its picture scaled down).
int FittingScale(const std::vector<DisplaySize>& displays, int statusLines, int largest, Area room);

struct Hit {
  std::size_t panel = 0;      // index into LiveLayout::panels
  std::optional<int> button;  // the button under the point, if any
};

// The panel (and button) at a window point; none outside every panel.
std::optional<Hit> HitAt(const LiveLayout& layout, int x, int y);

// The centre of a button, in window pixels.
std::pair<int, int> ButtonCentre(const LiveLayout& layout, std::size_t panel, int button);

}  // namespace sim::live
