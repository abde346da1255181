// What a DLL's Windows child sends the validator about a paint: the frame of the host's drawing
// and the GDI pixels, which must arrive as they left, every field, including the readings JSON
// numbers cannot hold (a NaN range, an infinite tick).
#include <gtest/gtest.h>

#include <limits>

#include "validate/FrameMessage.h"
#include "validate/Picture.h"

namespace {

sim::frame::Frame GraphFrame(float min, float max) {
  sim::frame::Frame frame;
  frame.width = 256;
  frame.height = 200;
  frame.charWidth = 5;
  frame.charHeight = 9;
  frame.title = "Temperatures";
  frame.texts = {{3, 40, 0x00FF00, "Alt: 12 km"}, {3, 52, 0x0000FF, ""}};
  sim::frame::GraphFrame graph;
  graph.graph = 1;
  graph.top = 20;
  graph.bottom = 190;
  graph.axisTitle[0] = "Time: s";
  graph.autoRange[1] = true;
  graph.fixedRange[0] = std::pair<double, double>{-2.5, 7.0};
  graph.axes[1].ticks = {min, max, 0.1f, 10.0f, min, 5};
  graph.plots = {{1, {{0.0f, 288.5f}, {1.0f, -1e30f}}}, {2, {}}};
  frame.graphs = {graph, sim::frame::GraphFrame{}};
  return frame;
}

TEST(ChildMessages, FramesArriveAsTheyLeft) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    sim::frame::Frame frame;
  } cases[] = {
      {"a display without a title or graphs", sim::frame::Frame{}},
      {"a graph with a finite range", GraphFrame(44505.0f, 44505.0039f)},
      {"a graph with a NaN range", GraphFrame(nan, nan)},
      {"a graph with infinite ends", GraphFrame(-inf, inf)},
  };
  for (const auto& c : cases) {
    // Through the text the pipe carries, as the validator parses it.
    const nlohmann::json sent = nlohmann::json::parse(validate::FrameJson(c.frame).dump());
    sim::frame::Frame received;
    ASSERT_TRUE(validate::FrameOf(sent, received)) << c.what;
    EXPECT_EQ(received, c.frame) << c.what;
  }
}

TEST(ChildMessages, MessagesThatAreNoFrameAreRefused) {
  sim::frame::Frame frame;
  nlohmann::json message = validate::FrameJson(GraphFrame(0.0f, 1.0f));
  message["graphs"][0]["axes"][1]["ticks"][0] = "many";
  EXPECT_FALSE(validate::FrameOf(message, frame));
  message.erase("graphs");
  EXPECT_FALSE(validate::FrameOf(message, frame));
  EXPECT_FALSE(validate::FrameOf(nlohmann::json::array(), frame));
}

TEST(ChildMessages, PixelsArriveAsTheyLeft) {
  const std::vector<std::uint32_t> pixels = {0x000000, 0xFFFFFF, 0x00FF00, 0x123456, 0xABCDEF};
  std::vector<std::uint32_t> received;
  ASSERT_TRUE(validate::PixelsOf(validate::PixelText(pixels), received));
  EXPECT_EQ(received, pixels);
  // Six digits a pixel, lower-case hex only.
  EXPECT_FALSE(validate::PixelsOf("00ff0", received));
  EXPECT_FALSE(validate::PixelsOf("00FF00", received));
  EXPECT_FALSE(validate::PixelsOf("00ff0g", received));
}

}  // namespace
