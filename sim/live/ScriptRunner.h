// Plays a test script (TestScript.h) in a live session: one step a frame, each
// once the window shows the last one's effect, its inputs handed back to be fed
// to the window as the system's own. Steps other than "until" and "wait" come
// at the exact simulation time the flight stands at.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "LiveLayout.h"
#include "TestScript.h"
#include "Window.h"

namespace sim::live {

// What a step asks of the session now: inputs to inject, or a snapshot to take.
struct ScriptAction {
  std::vector<Input> inputs;
  const ScriptStep* snapshot = nullptr;
};

class ScriptRunner {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // The flight steps on only while the script waits for a time it has not
  // reached, or lets real time pass.
  bool HoldsTheClock(double stepTime) const;
  // It has a step to take at once: it is ready, and its next step waits for
  // nothing.
  bool RunsNow(double stepTime, bool ended) const;
  // A frame showing the last step has been drawn: the next may come.
  void FrameShown() { ready_ = true; }
  bool Ready() const { return ready_; }
  // The end of the "wait" step under way.
  std::optional<Clock::time_point> WaitEnds() const { return waitEnds_; }

  // Takes the next step if it is due. Throws LiveError where a step names a
  // display or a button the window does not have.
  ScriptAction Next(Clock::time_point now, double stepTime, bool ended, const LiveLayout& layout);

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  bool ready_ = true;  // the last injected step has been handled and a frame drawn since
  std::optional<Clock::time_point> waitEnds_;
};

}  // namespace sim::live
