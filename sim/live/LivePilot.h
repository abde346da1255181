// corvane-sim --live: the flight in real time in a window, with the user at the controls. The
// simulation clock runs at 1x, 10x, 100x or 1000x of real time or stands paused, and each time
// step waits for its time. Each display is painted as the host paints it: at the refresh interval
// of real time, and at once when it asks (InvalidateDisplay) or gets a command; the window is
// drawn from the last paints at most as often as the screen shows a new picture. Clicks on a
// panel's buttons and keys reach the selected display as the host's button presses and key codes;
// the host's input box is drawn and typed into in the window. Every event carried, the scenario's
// and the user's, can be recorded as a scenario that flies the same session again.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LiveLayout.h"
#include "LiveView.h"
#include "TestScript.h"
#include "TextEntry.h"
#include "Window.h"
#include "sim/app/Flyer.h"
#include "sim/output/OutputSet.h"
#include "sim/render/Frame.h"

namespace simhost::live {

struct LiveOptions {
  int scale = 2;
  double refresh = 1.0;    // s of real time between a display's paints
  std::string recordPath;  // the session as a JSON Lines scenario; empty: none
  // The run's outputs, which the record joins (committed with the flight's); needed with a
  // recordPath.
  output::OutputSet* outputs = nullptr;
  std::vector<ScriptStep> script;
};

// Milliseconds each took, one entry per occurrence.
struct FrameTimes {
  std::string renderer;         // what drew the window
  std::vector<double> paint;    // the module's Redraw of one display
  std::vector<double> draw;     // a frame's drawing: panels redrawn, input box, status lines
  std::vector<double> present;  // handing the frame to the window
};

class LiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LivePilot final : public app::Pilot {
 public:
  // AfterStep and Carried throw output::OutputError when the record cannot be written.
  LivePilot(Window& window, const scenario::Scenario& scenario, LiveOptions options);
  ~LivePilot() override;

  bool AfterStep(app::Cockpit& cockpit, double t, std::optional<double> next) override;
  void Carried(const scenario::Event& event, double t) override;

  const FrameTimes& Times() const { return times_; }
  // Why the session ended when neither Ctrl+Q nor closing the window ended it ("the window was
  // lost: ...", "interrupted by a signal"); empty otherwise.
  const std::string& EndedBy() const { return endedBy_; }

 private:
  using Clock = std::chrono::steady_clock;

  struct Panel {
    std::string display;
    int id = 0;
    bool paintNow = true;
    Clock::time_point lastPaint{};
    int invalidations = 0;
    std::optional<render::Frame> frame;
    std::optional<render::Surface> picture;  // the frame in its panel, with its caption
  };

  void OpenRecord();
  void Record(const scenario::Event& event, double t);
  void WriteRecordLine(const std::string& line);
  void Pump(int timeoutMs);
  void Handle(const Input& input);
  void HandleKey(const Input& input);
  void HandleBoxKey(std::uint32_t usage);
  void Press(int x, int y);
  void Command(const scenario::Event& event);
  void Select(int id);
  void SyncDisplays();
  void SyncBox();
  void TakeEvents();
  void Refresh(Clock::time_point now);
  void PaintPanel(Panel& panel, Clock::time_point now);
  void RenderPicture(Panel& panel);
  void DrawFrame(Clock::time_point now);
  void RunScript();
  // A test script runs its steps at exact simulation times: the flight steps on only while the
  // script waits for a time it has not reached.
  bool ScriptHoldsTheClock() const;
  void Snapshot(const ScriptStep& step);
  Panel* Selected();
  std::string StatusText() const;

  Window& window_;
  LiveOptions options_;
  Clock::duration frameInterval_;  // the screen's: the window is drawn at most that often
  std::string recordHeader_;
  output::OutputFile* record_ = nullptr;
  app::Cockpit* cockpit_ = nullptr;

  // The clocks: the simulation's runs at speed_ times real time unless paused.
  bool started_ = false;
  bool synced_ = false;    // the panels follow the open displays
  double stepTime_ = 0.0;  // the last step's time: what the module has seen
  double simClock_ = 0.0;
  bool ended_ = false;
  bool paused_ = false;
  int speed_ = 1;
  Clock::time_point lastTick_{};
  Clock::time_point lastPump_{};
  Clock::time_point nextFrame_{};
  bool quit_ = false;
  std::string endedBy_;

  std::vector<scenario::Event> carried_;  // since the last look, for the window to follow
  std::vector<Panel> panels_;             // in the order the displays were opened
  int selected_ = 0;                      // host id of the display that gets the keys
  LiveLayout layout_;
  std::optional<render::Surface> picture_;
  bool dirty_ = true;
  std::string shownStatus_;

  bool boxShown_ = false;
  TextEntry entry_;

  std::size_t scriptNext_ = 0;
  bool scriptReady_ = true;  // the last injected step has been handled and a frame drawn since
  bool pumpNow_ = false;     // input was injected: read it before anything else
  std::optional<Input::Kind> awaited_;  // the kind of the injected input, until it is handled

  FrameTimes times_;
  double drawingSinceFrame_ = 0.0;    // ms spent redrawing panels since the last frame
  double shownFrameMs_ = 0.0;         // the figure in the status line, renewed once a second
  std::vector<double> recentFrames_;  // ms of each frame since then
  Clock::time_point figureShown_{};
};

// "median 0.21 ms, 99th percentile 0.40 ms, 1234 times" for the end-of-session report.
std::string Summary(const std::vector<double>& milliseconds);

}  // namespace simhost::live
