/*
 * Hands out a test script's steps one at a time, as inputs to inject or a snapshot to take. next_
 * is the step in hand, and ready_ keeps the following one back until a frame has shown the last.
 * The pilot asks HoldsTheClock whether simulation time may go on and RunsNow whether to skip its
 * sleep, then calls Next, the one of the three that moves the script forward.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "LiveError.h"

namespace sim::live {

// A Wait lets the flight go on, and most other steps hold it. An Until for 5 s lets steps pass at
// 4.9 and holds from 5.0 on, so the steps after it run at that time.
bool ScriptRunner::HoldsTheClock(double stepTime) const {
  if (next_ >= steps_.size()) return false;
  const ScriptStep& step = steps_[next_];
  if (step.kind == ScriptStep::Kind::Wait) return false;
  return step.kind != ScriptStep::Kind::Until || stepTime >= step.until;
}

// A Wait needs a call at once only to set its end; after that the pilot can sleep until then.
bool ScriptRunner::RunsNow(double stepTime, bool ended) const {
  if (!ready_ || next_ >= steps_.size()) return false;
  const ScriptStep& step = steps_[next_];
  if (step.kind == ScriptStep::Kind::Until) return stepTime >= step.until || ended;
  if (step.kind == ScriptStep::Kind::Wait) return !waitEnds_;
  return true;
}

ScriptAction ScriptRunner::Next(Clock::time_point now, double stepTime, bool ended,
                                const LiveLayout& layout) {
  ScriptAction action;
  if (!ready_ || next_ >= steps_.size()) return action;
  const ScriptStep& step = steps_[next_];
  std::vector<Input> inputs(1);
  Input& input = inputs.front();
  // Called just for the pointer steps, so the others need no open display. The error starts with
  // the step's place in the script.
  const auto buttonAt = [&]() -> std::pair<int, int> {
    auto place = std::find_if(layout.panels.begin(), layout.panels.end(),
                              [&](const PanelPlace& p) { return p.display == step.display; });
    if (place == layout.panels.end())
      throw LiveError(step.where + ": no display \"" + step.display + "\" is open");
    if (step.button < 0 || static_cast<std::size_t>(step.button) >= place->panel.buttons.size())
      throw LiveError(step.where + ": the panel has no button " + std::to_string(step.button));
    return ButtonCentre(layout, static_cast<std::size_t>(place - layout.panels.begin()),
                        step.button);
  };
  switch (step.kind) {
    case ScriptStep::Kind::Until:
      // Once the flight has ended its time no longer advances, so a later Until is let through;
      // the script would otherwise stop here for good.
      if (stepTime < step.until && !ended) return action;
      ++next_;
      ready_ = false;  // the next step sees the window drawn at this time
      return action;
    case ScriptStep::Kind::Wait:
      // The first call sets the end in real time, and later calls compare with it. Here step.until
      // is a length in seconds: 0.5 ends 500 ms after that first call.
      if (!waitEnds_) {
        waitEnds_ = now + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(step.until));
      }
      if (now < *waitEnds_) return action;
      waitEnds_.reset();
      ++next_;
      ready_ = false;
      return action;
    case ScriptStep::Kind::Snapshot:
      // Points into steps_, so it holds only while they stay unchanged. ready_ stays set, as a
      // snapshot needs no new frame after it.
      action.snapshot = &step;
      ++next_;
      return action;
    case ScriptStep::Kind::Key:
      input.kind = Input::Kind::Key;
      input.usage = step.usage;
      input.ctrl = step.ctrl;
      input.shift = step.shift == "left"    ? Shift::Left
                    : step.shift == "right" ? Shift::Right
                                            : Shift::None;
      break;
    case ScriptStep::Kind::Click:
    case ScriptStep::Kind::Press:
    case ScriptStep::Kind::Release:
    case ScriptStep::Kind::Hover: {
      std::tie(input.x, input.y) = buttonAt();
      input.kind = step.kind == ScriptStep::Kind::Hover     ? Input::Kind::Motion
                   : step.kind == ScriptStep::Kind::Release ? Input::Kind::Release
                                                            : Input::Kind::Press;
      if (step.kind == ScriptStep::Kind::Click) {
        Input release = input;
        release.kind = Input::Kind::Release;
        inputs.push_back(release);
      }
      break;
    }
    case ScriptStep::Kind::Leave:
      input.kind = Input::Kind::Motion;
      // Outside the window, so the pointer is over no panel.
      input.x = input.y = -1;
      break;
    case ScriptStep::Kind::Resize:
      input.kind = Input::Kind::Resized;
      input.width = step.width;
      input.height = step.height;
      break;
    case ScriptStep::Kind::Minimise:
      input.kind = Input::Kind::Hidden;
      break;
    case ScriptStep::Kind::Restore:
      input.kind = Input::Kind::Shown;
      break;
    case ScriptStep::Kind::Type:
      input.kind = Input::Kind::Text;
      input.text = step.text;
      break;
  }
  ++next_;
  ready_ = false;
  action.inputs = std::move(inputs);
  return action;
}

}  // namespace sim::live
