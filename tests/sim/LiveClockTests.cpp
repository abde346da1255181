// The live session's clock: simulation time at the chosen speed, held by a pause, restarted from
// the step the module has seen on a change, and the host's pacing of a display's paints.
#include <gtest/gtest.h>

#include "sim/live/LiveClock.h"

namespace corvane_test {
namespace {

using sim::live::LiveClock;
using namespace std::chrono_literals;

const LiveClock::Clock::time_point kStart{};

TEST(LiveClock, RunsAtItsSpeedFromTheFirstStepAndHoldsWhilePaused) {
  LiveClock clock(1.0);
  clock.StepTaken(5.0, kStart);
  clock.Tick(kStart + 2s);
  EXPECT_DOUBLE_EQ(clock.Sim(), 7.0);
  clock.StepTaken(6.0, kStart + 2s);  // a later step leaves the clock running on
  EXPECT_DOUBLE_EQ(clock.Sim(), 7.0);
  EXPECT_DOUBLE_EQ(clock.StepTime(), 6.0);

  clock.SetSpeed(100);  // from the step seen: the second owed is not rushed through at x100
  EXPECT_DOUBLE_EQ(clock.Sim(), 6.0);
  clock.Tick(kStart + 2500ms);
  EXPECT_DOUBLE_EQ(clock.Sim(), 56.0);

  clock.TogglePause();
  EXPECT_TRUE(clock.Paused());
  EXPECT_DOUBLE_EQ(clock.Sim(), 6.0);  // the display stays at the step it has seen
  clock.Tick(kStart + 10s);
  EXPECT_DOUBLE_EQ(clock.Sim(), 6.0);
  clock.TogglePause();
  clock.Tick(kStart + 10s + 10ms);
  EXPECT_DOUBLE_EQ(clock.Sim(), 7.0);
}

TEST(LiveClock, RealTimeUntilASimulationTimeFollowsTheSpeed) {
  struct Case {
    int speed;
    double until;
    LiveClock::Clock::duration expected;
  };
  const Case cases[] = {
      {1, 12.0, 2s}, {10, 12.0, 200ms}, {1000, 12.0, 2ms}, {1, 10.0, 0s}, {1, 4.0, 0s},
  };
  for (const Case& c : cases) {
    LiveClock clock(1.0);
    clock.StepTaken(10.0, kStart);
    clock.SetSpeed(c.speed);
    EXPECT_EQ(clock.RealTimeUntil(c.until), c.expected) << "x" << c.speed << " until " << c.until;
  }
}

TEST(LiveClock, PaintsAtTheRefreshIntervalButNeverTenTimesASecond) {
  LiveClock clock(0.5);
  clock.StepTaken(0.0, kStart);
  clock.SetSpeed(1000);
  EXPECT_FALSE(clock.MayPaint(kStart, kStart + 99ms));
  EXPECT_TRUE(clock.MayPaint(kStart, kStart + 100ms));

  // At x1000 the half second of simulation time is due in 0.5 ms: the pacing waits 100 ms.
  EXPECT_EQ(clock.RefreshAt(kStart, 0.0, kStart), kStart + 100ms);
  clock.SetSpeed(1);
  EXPECT_EQ(clock.RefreshAt(kStart, 0.0, kStart), kStart + 500ms);

  EXPECT_FALSE(clock.RefreshDue(0.0));
  clock.Tick(kStart + 500ms);
  EXPECT_TRUE(clock.RefreshDue(0.0));
  clock.TogglePause();  // no simulation time passes while paused: no refresh falls due
  clock.Tick(kStart + 5s);
  EXPECT_FALSE(clock.RefreshDue(0.0));
}

TEST(LiveClock, HoldsAtATimeTheFlightHasNotSteppedTo) {
  LiveClock clock(1.0);
  clock.StepTaken(0.0, kStart);
  clock.Tick(kStart + 3s);
  clock.HoldAt(1.0);
  EXPECT_DOUBLE_EQ(clock.Sim(), 1.0);
  EXPECT_EQ(clock.RealTimeUntil(1.0), LiveClock::Clock::duration::zero());
}

}  // namespace
}  // namespace corvane_test
