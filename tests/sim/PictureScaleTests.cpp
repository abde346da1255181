// Pictures at N times the display's size: the panel and the glass grow by N, and the text is set
// at N times its size, not enlarged from a small bitmap.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "sim/render/DisplayRaster.h"
#include "sim/render/Panel.h"
#include "sim/render/PictureScale.h"

namespace corvane_test {
namespace {

namespace frame = sim::frame;
namespace render = sim::render;

constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 200;

int GreenAt(const render::Surface& surface, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                             std::ptrdiff_t{y} * cairo_image_surface_get_stride(surface.get());
  return static_cast<int>(
      (*reinterpret_cast<const std::uint32_t*>(row + 4 * std::ptrdiff_t{x}) >> 8) & 0xFF);
}

// The green ink of a text line: its box, how many pixels carry any of it and how many are solid.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int pixels = 0;
  int solid = 0;
  bool Any() const { return right >= 0; }
};

Ink GreenInk(const render::Surface& surface) {
  Ink ink;
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int g = GreenAt(surface, x, y);
      if (g < 60) continue;
      ++ink.pixels;
      if (g > 220) ++ink.solid;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

frame::Frame TextFrame() {
  frame::Frame frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.texts.push_back({40, 100, 0x00FF00, "Altitude   (km):   12.00"});
  return frame;
}

TEST(PictureScale, ThePanelAndItsGlassGrowByTheScale) {
  const render::PanelLayout one = render::LayOutPanel(kWidth, kHeight, 1);
  EXPECT_EQ(one.glass.Width(), kWidth);
  EXPECT_EQ(one.glass.Height(), kHeight);
  for (int scale = render::kSmallestScale; scale <= render::kLargestScale; ++scale) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const render::PanelLayout layout = render::LayOutPanel(kWidth, kHeight, scale);
    EXPECT_EQ(layout.width, scale * one.width);
    EXPECT_EQ(layout.height, scale * one.height);
    EXPECT_EQ(layout.glass.left, scale * one.glass.left);
    EXPECT_EQ(layout.glass.Width(), scale * kWidth);
    EXPECT_EQ(layout.glass.Height(), scale * kHeight);
    ASSERT_EQ(layout.buttons.size(), one.buttons.size());
    EXPECT_EQ(layout.buttons[11].bottom, scale * one.buttons[11].bottom);
    const render::Surface picture = render::RenderPanel(TextFrame(), "caption", scale);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), layout.width);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), layout.height);
  }
}

TEST(PictureScale, TextStandsWhereTheModulePutItAndGrowsWithTheScale) {
  const Ink one = GreenInk(render::RenderDisplay(TextFrame(), 1));
  ASSERT_TRUE(one.Any());
  for (int scale = 2; scale <= render::kLargestScale; ++scale) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const Ink ink = GreenInk(render::RenderDisplay(TextFrame(), scale));
    ASSERT_TRUE(ink.Any());
    EXPECT_NEAR(ink.left, scale * one.left, scale + 1);
    EXPECT_NEAR(ink.top, scale * one.top, scale + 1);
    EXPECT_NEAR(ink.right, scale * one.right, 2 * scale + 1);
    EXPECT_NEAR(ink.bottom, scale * one.bottom, 2 * scale + 1);
  }
}

// A small bitmap enlarged either repeats each pixel (every N x N block is one colour) or blurs
// (fewer solid pixels among the ink). Text set at the larger size does neither.
TEST(PictureScale, TextIsSetAtTheLargerSizeNotEnlarged) {
  const Ink one = GreenInk(render::RenderDisplay(TextFrame(), 1));
  for (int scale = 2; scale <= render::kLargestScale; ++scale) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const render::Surface picture = render::RenderDisplay(TextFrame(), scale);
    const Ink ink = GreenInk(picture);
    int mixedBlocks = 0;
    for (int y = ink.top - ink.top % scale; y + scale <= ink.bottom; y += scale) {
      for (int x = ink.left - ink.left % scale; x + scale <= ink.right; x += scale) {
        const int first = GreenAt(picture, x, y);
        bool mixed = false;
        for (int dy = 0; dy < scale && !mixed; ++dy) {
          for (int dx = 0; dx < scale && !mixed; ++dx)
            mixed = GreenAt(picture, x + dx, y + dy) != first;
        }
        mixedBlocks += mixed ? 1 : 0;
      }
    }
    EXPECT_GT(mixedBlocks, 20) << "the text is the small picture's pixels repeated";
    EXPECT_GE(static_cast<double>(ink.solid) / ink.pixels,
              static_cast<double>(one.solid) / one.pixels)
        << "the text's edges are blurred";
  }
}

}  // namespace
}  // namespace corvane_test
