// Draws the live window's picture: each display's panel as last painted, the display that has the
// keys framed, the button under the pointer lit and the one held down sunk, the host's input box
// over the display that opened it, the help over everything when asked for, and the status lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LiveLayout.h"
#include "sim/render/Surface.h"

namespace sim::live {

struct InputBoxView {
  std::string title;
  std::string visibleText;          // what the box shows of the text, the cursor in view
  std::size_t cursor = 0;           // the cursor's place in visibleText
  std::size_t characters = 20;      // how many characters wide the module asked the box to be
  std::optional<std::size_t> over;  // the panel it stands over; none: the window's middle
  bool refused = false;             // the module refused the text in the box, which stands as typed
};

struct StatusView {
  std::vector<std::string> state;  // time, speed, focus, frame time: lines as fitted
  std::vector<std::string> keys;   // what the keys do
};

struct HelpView {
  std::string title;
  std::vector<std::string> lines;
};

struct ButtonMark {
  std::size_t panel = 0;  // index into LiveLayout::panels
  int button = 0;
};

struct WindowView {
  // Each panel's picture (from render::RenderPanel), in layout order; null: an empty bezel.
  std::vector<const render::Surface*> panels;
  std::optional<std::size_t> withKeys;  // the panel whose display gets the plain keys
  std::optional<ButtonMark> hovered;
  std::optional<ButtonMark> pressed;
  std::optional<InputBoxView> box;
  StatusView status;
  std::optional<HelpView> help;
};

void ComposeWindow(cairo_surface_t* window, const LiveLayout& layout, const WindowView& view);

// How many characters of status text a line holds in a window `widthAtScaleOne` pixels wide at
// scale 1 (the text grows with the scale, so the figure holds at every scale).
std::size_t StatusColumns(int widthAtScaleOne);

// What a box `characters` wide shows of `text` with the cursor at `cursor`: the end of the text,
// or from the cursor on when the cursor stands before that; `cursor` in it.
struct BoxLine {
  std::string text;
  std::size_t cursor = 0;
};
BoxLine VisibleBoxLine(const std::string& text, std::size_t cursor, std::size_t characters);

}  // namespace sim::live
