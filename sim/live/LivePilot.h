// corvane-sim --live: the flight in real time in a window, with the user at the controls. The
// simulation clock runs at 1x, 10x, 100x or 1000x of real time or stands paused; each time step
// waits for its time, and none is taken while paused, as the host reports none then. Each display
// is painted as the host paints it: at the refresh interval of simulation time, and on the next
// frame when it asks (InvalidateDisplay) or gets a command, but never more often than 10 times a
// second of real time; paused, only when it asks. The window is drawn from the last paints when
// something changed, at most as often as the screen shows a new picture, and for a status line
// that only counts on, at most 10 times a second. Between those the pilot waits for
// the window's events: idle, paused or minimised, it does not poll. Every event carried, the
// scenario's and the user's, can be recorded as a scenario that flies the same session again.
//
// The pilot coordinates: the steps of the flight and the paints of its displays, paced by its
// clock (LiveClock); the user's input, which the InputRouter turns into what the host and the
// pilot are asked; the window's layout and picture (SessionView); the session record
// (SessionRecord), the frame timing (FrameTimer) and the test hook's script (ScriptRunner); and
// how the session ends.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameTimer.h"
#include "InputRouter.h"
#include "LiveClock.h"
#include "LiveError.h"
#include "ScriptRunner.h"
#include "SessionRecord.h"
#include "SessionText.h"
#include "SessionView.h"
#include "Snapshot.h"
#include "StatusLine.h"
#include "TestScript.h"
#include "Window.h"
#include "sim/app/Flyer.h"
#include "sim/frame/Frame.h"
#include "sim/frame/PaintOutput.h"
#include "sim/output/OutputSet.h"

namespace sim::live {

struct LiveOptions {
  int scale = 2;           // the largest the window is drawn at before the user resizes it
  std::string name;        // the scenario's, for the window's title
  double refresh = 1.0;    // s of simulation time between a display's paints
  std::string recordPath;  // the session as a JSON Lines scenario; empty: none
  // The run's outputs, which the record joins (committed with the flight's); needed with a
  // recordPath.
  output::OutputSet* outputs = nullptr;
  std::vector<ScriptStep> script;
};

// Also an output of the flight's paints: the window shows what the scenario's paints (and F12's)
// drew, as the flight captured them.
class LivePilot final : public app::Pilot, public frame::PaintOutput {
 public:
  // The session record is kept in memory and written when the session ends, before the other
  // outputs: where there is no room for it then, the others are given up, the last first, until
  // it fits. AfterStep throws output::OutputError when the record cannot be opened.
  LivePilot(Window& window, const scenario::Scenario& scenario, LiveOptions options);
  ~LivePilot() override;

  bool AfterStep(app::Cockpit& cockpit, double t, std::optional<double> next) override;
  void Carried(const scenario::Event& event, double t) override;
  void OnPaint(const frame::Paint& paint) override;
  // Shown in the status lines until the session ends; the session goes on.
  void NotWritten(const std::string& what, const std::string& reason) override;

  const FrameTimes& Times() const { return frames_.Times(); }
  // The window's title for a state: "NAME - running x10 - Corvane (corvane-sim --live)".
  std::string Title() const;
  // Why the session ended when neither Ctrl+Q nor closing the window ended it ("the window was
  // lost: ...", "interrupted by a signal"); empty otherwise.
  const std::string& EndedBy() const { return endedBy_; }

 private:
  using Clock = std::chrono::steady_clock;

  // When the host paints an open display: the panel's picture itself is the view's.
  struct Panel {
    std::string display;
    int id = 0;
    bool paintNow = true;
    Clock::time_point lastPaint{};
    double lastPaintSim = -1e300;  // the simulation clock then
    int invalidations = 0;
  };

  int WaitMs(Clock::time_point now, std::optional<double> next);
  // When the next frame is due: none when nothing is to be drawn.
  std::optional<Clock::time_point> FrameDue() const;
  bool PaintAsked(const Panel& panel) const;
  std::string NotWrittenText() const;
  void Pump(int timeoutMs);
  void Handle(const Input& input);
  void Follow(const Routed& routed);
  void Command(const scenario::Event& event);
  void SyncDisplays();
  void LayOut();
  void TakeEvents();
  void Refresh(Clock::time_point now);
  void PaintPanel(Panel& panel, Clock::time_point now);
  void DrawFrame(Clock::time_point now);
  // A test script runs its steps at exact simulation times (ScriptRunner).
  void RunScript(Clock::time_point now);
  void Snapshot(const ScriptStep& step);
  SessionState State() const;
  std::vector<std::string> StatusLines() const;

  Window& window_;
  LiveOptions options_;
  double duration_;  // the flight's, for the longest status
  FrameTimer frames_;
  SessionRecord record_;
  ScriptRunner script_;
  int picturesNotWritten_ = 0;
  bool transcriptNotWritten_ = false;
  std::string notWrittenReason_;  // the last one's
  app::Cockpit* cockpit_ = nullptr;

  LiveClock clock_;
  bool started_ = false;
  bool synced_ = false;  // the panels follow the open displays
  bool ended_ = false;
  Clock::time_point lastPump_{};
  bool quit_ = false;
  std::string endedBy_;

  std::vector<scenario::Event> carried_;  // since the last look, for the window to follow
  // The last frame each display's flight paints drew since the last look, by display name.
  std::map<std::string, frame::Frame, std::less<>> painted_;
  std::vector<Panel> panels_;  // in the order the displays were opened
  InputRouter input_;
  SessionView view_;

  bool pumpNow_ = false;                // input was injected: read it before anything else
  std::optional<Input::Kind> awaited_;  // the kind of the injected input, until it is handled

  // For the test hook: time steps seen, module paints, and the times the pilot woke up.
  long steps_ = 0;
  long modulePaints_ = 0;
  long wakeups_ = 0;
};

// "median 0.21 ms, 99th percentile 0.40 ms, 1234 times" for the end-of-session report.
std::string Summary(const std::vector<double>& milliseconds);

}  // namespace sim::live
