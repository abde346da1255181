// The device context a display's Redraw draws on, for the length of one paint. With the
// stand-in's own GDI (ELF systems) it is the canvas itself; on Windows it is a real GDI memory
// context of the display's size, whose pixels the canvas keeps when the paint ends.
#pragma once

#include "Canvas.h"

#if defined(_WIN32)
#include "windows/GdiSurface.h"
#endif

namespace simhost {

#if defined(_WIN32)

class PaintTarget {
 public:
  explicit PaintTarget(Canvas& canvas);
  ~PaintTarget();  // the canvas takes the pixels (when it records)
  PaintTarget(const PaintTarget&) = delete;
  PaintTarget& operator=(const PaintTarget&) = delete;

  HDC Hdc() const { return surface_.Dc(); }

 private:
  Canvas& canvas_;
  GdiSurface surface_;
};

#else

class PaintTarget {
 public:
  explicit PaintTarget(Canvas& canvas) : canvas_(canvas) {}
  HDC Hdc() const { return canvas_.Hdc(); }

 private:
  Canvas& canvas_;
};

#endif

}  // namespace simhost
