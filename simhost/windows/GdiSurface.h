// A display's picture as Windows GDI holds it: a memory device context with a 32-bit, top-down
// DIB section of the display's size, cleared to black, drawing text on a transparent background
// in the host's display font. The host paints each display onto a fresh one; a test can prepare
// another the same way to draw what it expects.
#pragma once

#include <cstdint>
#include <vector>

#include "../../module/host/Win32.h"

namespace simhost {

class GdiSurface {
 public:
  // Throws std::runtime_error when GDI cannot provide the context, bitmap or font.
  GdiSurface(std::uint32_t width, std::uint32_t height);
  ~GdiSurface();
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  HDC Dc() const { return dc_; }
  std::uint32_t Width() const { return width_; }
  std::uint32_t Height() const { return height_; }

  // The pixels once GDI has finished drawing: one 0x00RRGGBB word each, rows from the top.
  std::vector<std::uint32_t> Pixels() const;

 private:
  std::uint32_t width_;
  std::uint32_t height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  HGDIOBJ previousFont_ = nullptr;
  const std::uint32_t* bits_ = nullptr;
};

}  // namespace simhost
