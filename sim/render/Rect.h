// A rectangle on a raster, in pixels, y growing downwards.
#pragma once

namespace sim::render {

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

}  // namespace sim::render
