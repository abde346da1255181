/*
 * Panels go left to right, each starting at the width summed so far, with the status lines below
 * the tallest. FittingScale lays the window out again at falling scales until one fits. HitAt and
 * ButtonCentre read a finished layout, so their points are in its pixels.
 */
#include "LiveLayout.h"

#include <algorithm>

namespace sim::live {

namespace {

constexpr std::uint32_t kPlaceholderSize = 256;

}  // namespace

LiveLayout LayOutWindow(const std::vector<DisplaySize>& displays, int scale, int statusLines) {
  LiveLayout layout;
  layout.scale = scale;
  int panelHeight = 0;
  for (const DisplaySize& display : displays) {
    PanelPlace place{display.display, display.id, layout.width,
                     render::LayOutPanel(display.width, display.height, scale)};
    layout.width += place.panel.width;
    panelHeight = std::max(panelHeight, place.panel.height);
    layout.panels.push_back(std::move(place));
  }
  if (layout.panels.empty()) {
    const render::PanelLayout empty =
        render::LayOutPanel(kPlaceholderSize, kPlaceholderSize, scale);
    layout.width = empty.width;
    panelHeight = empty.height;
  }
  layout.statusTop = panelHeight;
  // Two status lines at scale 2 add 2 * 16 * 2 + 4 * 2 = 72 pixels.
  layout.height = panelHeight + statusLines * kStatusLinePixels * scale + 4 * scale;
  return layout;
}

int FittingScale(const std::vector<DisplaySize>& displays, int statusLines, int largest,
                 Area room) {
  // Scale 1 is not tried here, so a result of 1 does not prove that the window fits.
  for (int scale = largest; scale > 1; --scale) {
    const LiveLayout layout = LayOutWindow(displays, scale, statusLines);
    if (layout.width <= room.width && layout.height <= room.height) return scale;
  }
  return 1;
}

std::optional<Hit> HitAt(const LiveLayout& layout, int x, int y) {
  for (std::size_t i = 0; i < layout.panels.size(); ++i) {
    const PanelPlace& place = layout.panels[i];
    // Right and bottom edges count as outside, so a point on the seam of two panels belongs to the
    // right-hand one.
    if (x < place.left || x >= place.left + place.panel.width || y < 0 || y >= place.panel.height)
      continue;
    Hit hit{i, std::nullopt};
    const double px = x - place.left;
    for (std::size_t bt = 0; bt < place.panel.buttons.size(); ++bt) {
      const render::Rect& r = place.panel.buttons[bt];
      if (px >= r.left && px < r.right && y >= r.top && y < r.bottom) {
        hit.button = static_cast<int>(bt);
      }
    }
    return hit;
  }
  return std::nullopt;
}

std::pair<int, int> ButtonCentre(const LiveLayout& layout, std::size_t panel, int button) {
  // at() throws std::out_of_range for a panel or button the layout does not have, a negative
  // button included.
  const PanelPlace& place = layout.panels.at(panel);
  const render::Rect& r = place.panel.buttons.at(static_cast<std::size_t>(button));
  return {place.left + static_cast<int>((r.left + r.right) / 2),
          static_cast<int>((r.top + r.bottom) / 2)};
}

}  // namespace sim::live
