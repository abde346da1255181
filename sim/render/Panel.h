// The display set in its cockpit panel: a bezel around the glass with six buttons down each side,
// each carrying the label the display reports for it (buttons 0 to 5 on the left, 6 to 11 on the
// right, top to bottom), and a caption line under the glass.
#pragma once

#include <string>
#include <vector>

#include "Frame.h"
#include "Rect.h"
#include "Surface.h"

namespace simhost::render {

struct PanelLayout {
  int width = 0;
  int height = 0;
  Rect glass;                 // where the display's own pixels go
  std::vector<Rect> buttons;  // by button number
};

PanelLayout LayOutPanel(std::uint32_t displayWidth, std::uint32_t displayHeight);
Surface RenderPanel(const Frame& frame, const std::string& caption);

}  // namespace simhost::render
