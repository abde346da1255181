// When the live window's frames may come, and the frame time its status line shows: the median
// of the last second's frames, so one slow frame does not stand for a second of them.
#include <gtest/gtest.h>

#include "sim/live/FrameTimer.h"

namespace corvane_test {
namespace {

using sim::live::FrameTimer;
using namespace std::chrono_literals;

const FrameTimer::Clock::time_point kStart{};

TEST(FrameTimer, AFrameComesAtMostAtTheScreensRateAndForTheStatusTenTimesASecond) {
  struct Case {
    int framesPerSecond;
    FrameTimer::Clock::duration interval;
  };
  // Rates a screen cannot have are taken as the nearest it can.
  const Case cases[] = {{60, 16666666ns}, {1000, 1ms}, {0, 1s}, {5000, 1ms}};
  for (const Case& c : cases) {
    FrameTimer frames(c.framesPerSecond);
    frames.Start(kStart);
    EXPECT_EQ(frames.Next(), kStart) << c.framesPerSecond;
    frames.Begin(kStart);
    EXPECT_EQ(frames.Next(), kStart + c.interval) << c.framesPerSecond;
    EXPECT_EQ(frames.NextForStatus(),
              kStart + std::max<FrameTimer::Clock::duration>(c.interval, 100ms))
        << c.framesPerSecond;
  }
}

TEST(FrameTimer, TheFigureIsTheMedianOfTheLastSecondsFramesWithTheirPanels) {
  FrameTimer frames(60);
  frames.Begin(kStart);
  frames.PanelDrawn(40ms);  // the first frame redraws the panels and loads the fonts
  frames.Shown(10ms, 0ms);
  frames.Begin(kStart + 100ms);
  frames.Shown(2ms, 1ms);
  frames.Begin(kStart + 200ms);
  frames.Shown(3ms, 1ms);
  EXPECT_DOUBLE_EQ(frames.Figure(), 0.0);  // not renewed within the second
  frames.Begin(kStart + 1s);
  EXPECT_DOUBLE_EQ(frames.Figure(), 4.0);  // of 50, 3 and 4 ms

  ASSERT_EQ(frames.Frames(), 3);
  EXPECT_DOUBLE_EQ(frames.Times().draw[0], 50.0);
  EXPECT_DOUBLE_EQ(frames.Times().present[1], 1.0);
  frames.Painted(7ms);
  ASSERT_EQ(frames.Times().paint.size(), 1u);
  EXPECT_DOUBLE_EQ(frames.Times().paint[0], 7.0);
}

}  // namespace
}  // namespace corvane_test
