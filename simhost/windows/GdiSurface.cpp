#include "GdiSurface.h"

#include <stdexcept>
#include <string>

namespace simhost {

namespace {

// The display font: a fixed-pitch face, drawn without anti-aliasing so each pixel of a glyph
// is exactly the text colour.
constexpr int kFontHeight = 14;               // pixels, cell height
constexpr const char* kFontFace = "Courier";  // Wine ships it (fonts-wine), as Windows does

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("GDI: " + what + " (Windows error " + std::to_string(GetLastError()) +
                           ")");
}

}  // namespace

GdiSurface::GdiSurface(std::uint32_t width, std::uint32_t height) : width_(width), height_(height) {
  if (width == 0 || height == 0) throw std::invalid_argument("a display surface needs a size");
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ == nullptr) Fail("no memory device context");

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // negative: rows run top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr || bits == nullptr) {
    DeleteDC(dc_);
    Fail("no " + std::to_string(width) + "x" + std::to_string(height) + " DIB section");
  }
  bits_ = static_cast<const std::uint32_t*>(bits);  // a new DIB section is all zeros: black
  previousBitmap_ = SelectObject(dc_, bitmap_);

  font_ = CreateFontA(-kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                      FIXED_PITCH | FF_MODERN, kFontFace);
  if (font_ == nullptr) {
    SelectObject(dc_, previousBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    Fail("no display font");
  }
  previousFont_ = SelectObject(dc_, font_);
  SetBkMode(dc_, TRANSPARENT);
}

GdiSurface::~GdiSurface() {
  SelectObject(dc_, previousFont_);
  SelectObject(dc_, previousBitmap_);
  DeleteObject(font_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

std::vector<std::uint32_t> GdiSurface::Pixels() const {
  GdiFlush();  // GDI may batch calls; the bits are only final after this
  std::vector<std::uint32_t> pixels(bits_, bits_ + static_cast<std::size_t>(width_) * height_);
  for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;  // the fourth byte is not colour
  return pixels;
}

}  // namespace simhost
