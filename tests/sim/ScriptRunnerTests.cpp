// The test hook's player: which steps hold the flight, one step at a time once a frame shows the
// last, the inputs each step becomes, and the steps that name what the window does not have.
#include <gtest/gtest.h>

#include "sim/live/LiveError.h"
#include "sim/live/ScriptRunner.h"

namespace corvane_test {
namespace {

using sim::live::Input;
using sim::live::LiveError;
using sim::live::ScriptRunner;
using sim::live::ScriptStep;
using sim::live::Shift;
using namespace std::chrono_literals;

// The clock's zero point, so no test reads the real clock and an offset such as kStart + 1499ms is
// exact.
const ScriptRunner::Clock::time_point kStart{};

// One number serves two kinds of step: for Until it is the flight time to reach, for Wait the real
// seconds to let pass. The fixed `where` is the prefix that the error messages below are checked
// for.
ScriptStep Step(ScriptStep::Kind kind, double until = 0.0) {
  ScriptStep step;
  step.kind = kind;
  step.until = until;
  step.where = "script.json: step 1";
  return step;
}

sim::live::LiveLayout OnePanel() { return sim::live::LayOutWindow({{"mfd", 1, 256, 256}}, 1, 2); }

TEST(ScriptRunner, HoldsTheFlightExceptWhileItWaitsForATimeOrForRealTime) {
  struct Case {
    const char* name;
    ScriptStep step;
    double stepTime;
    bool holds;
    bool runsNow;
  };
  const Case cases[] = {
      {"until, not reached", Step(ScriptStep::Kind::Until, 10.0), 5.0, false, false},
      {"until, reached", Step(ScriptStep::Kind::Until, 10.0), 10.0, true, true},
      {"wait", Step(ScriptStep::Kind::Wait, 1.0), 5.0, false, true},
      {"key", Step(ScriptStep::Kind::Key), 5.0, true, true},
  };
  for (const Case& c : cases) {
    // A new runner for each row, asked before any call of Next, so the answers concern an
    // untouched first step.
    const ScriptRunner runner({c.step});
    EXPECT_EQ(runner.HoldsTheClock(c.stepTime), c.holds) << c.name;
    EXPECT_EQ(runner.RunsNow(c.stepTime, false), c.runsNow) << c.name;
  }
  // At the flight's end an "until" it never reached goes on; a finished script holds nothing.
  EXPECT_TRUE(ScriptRunner({Step(ScriptStep::Kind::Until, 99.0)}).RunsNow(5.0, true));
  EXPECT_FALSE(ScriptRunner({}).HoldsTheClock(0.0));
  EXPECT_FALSE(ScriptRunner({}).RunsNow(0.0, false));
}

// Taking a step makes the runner not ready, and only FrameShown makes it ready again. Without that
// gate the key would go out before any frame had shown the state that the until waited for.
TEST(ScriptRunner, TakesTheNextStepOnlyOnceAFrameShowsTheLast) {
  ScriptStep key = Step(ScriptStep::Kind::Key);
  key.usage = 0x17;
  key.shift = "right";
  ScriptRunner runner({Step(ScriptStep::Kind::Until, 2.0), key});
  const sim::live::LiveLayout layout = OnePanel();

  // Both of these calls return no inputs, since an until has none to give. Ready turning false
  // afterwards is what tells that the second call took the step.
  EXPECT_TRUE(runner.Next(kStart, 1.0, false, layout).inputs.empty());  // 2 s not reached
  EXPECT_TRUE(runner.Next(kStart, 2.0, false, layout).inputs.empty());  // reached: taken
  EXPECT_FALSE(runner.Ready());
  EXPECT_FALSE(runner.RunsNow(2.0, false));
  EXPECT_TRUE(runner.Next(kStart, 2.0, false, layout).inputs.empty());  // no frame shown yet

  runner.FrameShown();
  const std::vector<Input> inputs = runner.Next(kStart, 2.0, false, layout).inputs;
  // ASSERT rather than EXPECT, as the lines below index the vector and must not run on an empty
  // one.
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].kind, Input::Kind::Key);
  EXPECT_EQ(inputs[0].usage, 0x17u);
  EXPECT_EQ(inputs[0].shift, Shift::Right);
  runner.FrameShown();
  EXPECT_FALSE(runner.RunsNow(2.0, false));  // the script is done
}

// The end is fixed by the time handed to the first Next: 1.5 s from kStart is kStart + 1500ms.
// Later calls only compare against it.
TEST(ScriptRunner, AWaitLetsItsRealTimePassFromWhenItStarts) {
  ScriptRunner runner({Step(ScriptStep::Kind::Wait, 1.5)});
  const sim::live::LiveLayout layout = OnePanel();
  runner.Next(kStart, 0.0, false, layout);
  ASSERT_TRUE(runner.WaitEnds().has_value());
  EXPECT_EQ(*runner.WaitEnds(), kStart + 1500ms);
  EXPECT_FALSE(runner.RunsNow(0.0, false));  // under way: nothing to take at once
  // One millisecond short the wait is still the current step, so the runner stays ready. At
  // exactly 1500 ms it is taken, its end is cleared, and the runner wants a frame like after any
  // other step.
  runner.Next(kStart + 1499ms, 0.0, false, layout);
  EXPECT_TRUE(runner.Ready());
  runner.Next(kStart + 1500ms, 0.0, false, layout);
  EXPECT_FALSE(runner.WaitEnds().has_value());
  EXPECT_FALSE(runner.Ready());
}

// One step becomes two inputs in a fixed order, both at the same point, so that the release lands
// on the button that was pressed.
TEST(ScriptRunner, AClickIsAPressAndAReleaseAtTheButtonsCentre) {
  ScriptStep click = Step(ScriptStep::Kind::Click);
  click.display = "mfd";
  click.button = 2;
  ScriptRunner runner({click});
  const sim::live::LiveLayout layout = OnePanel();
  const std::vector<Input> inputs = runner.Next(kStart, 0.0, false, layout).inputs;
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].kind, Input::Kind::Press);
  EXPECT_EQ(inputs[1].kind, Input::Kind::Release);
  // The 0 is the display's place in the layout, not the number 1 that OnePanel gives it.
  const auto [x, y] = sim::live::ButtonCentre(layout, 0, 2);
  for (const Input& input : inputs) {
    EXPECT_EQ(input.x, x);
    EXPECT_EQ(input.y, y);
  }
}

TEST(ScriptRunner, AStepNamingWhatTheWindowHasNotIsAnErrorNamingTheStep) {
  struct Case {
    const char* display;
    int button;
    const char* message;
  };
  const Case cases[] = {
      {"other", 0, "script.json: step 1: no display \"other\" is open"},
      {"mfd", -1, "script.json: step 1: the panel has no button -1"},
      {"mfd", 99, "script.json: step 1: the panel has no button 99"},
  };
  for (const Case& c : cases) {
    ScriptStep hover = Step(ScriptStep::Kind::Hover);
    hover.display = c.display;
    hover.button = c.button;
    ScriptRunner runner({hover});
    try {
      runner.Next(kStart, 0.0, false, OnePanel());
      // ADD_FAILURE does not leave the test as FAIL would, so the remaining rows are still tried.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const LiveError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace corvane_test
