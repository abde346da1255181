// The display set in its cockpit panel: a bezel around the glass with six buttons down each side,
// each carrying the label the display reports for it (buttons 0 to 5 on the left, 6 to 11 on the
// right, top to bottom), and a caption line under the glass. At a scale of N everything is drawn
// N times as large, text included: the text is set at N times its size, not enlarged afterwards.
#pragma once

#include <string>
#include <vector>

#include "../frame/Frame.h"
#include "PictureScale.h"
#include "Rect.h"
#include "Surface.h"

namespace sim::render {

// In picture pixels.
struct PanelLayout {
  int width = 0;
  int height = 0;
  Rect glass;                 // where the display's own pixels go
  std::vector<Rect> buttons;  // by button number
};

// `scale` from kSmallestScale to kLargestScale; the glass is `scale` times the display's size.
PanelLayout LayOutPanel(std::uint32_t displayWidth, std::uint32_t displayHeight, int scale);
Surface RenderPanel(const frame::Frame& frame, const std::string& caption, int scale);

}  // namespace sim::render
