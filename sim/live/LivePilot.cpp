/*
 * Flies a scenario against real time in a window. AfterStep is the centre: called after a time
 * step, it loops over reading input, painting displays, drawing frames and running the script
 * until the clock reaches the next step or the session ends. Between rounds it sleeps in Pump for
 * as long as WaitMs works out from the nearest deadline. Carried and OnPaint queue what the flight
 * did, and TakeEvents later applies the queue to the panels, the layout and the input box.
 * AfterStep sets cockpit_, which Command and SyncDisplays need.
 */
#include "LivePilot.h"

#include <algorithm>
#include <cstdio>

#include "sim/frame/Utf8Text.h"
#include "sim/output/SignalCleanup.h"
#include "simhost/Host.h"

namespace sim::live {

using simhost::Host;
using simhost::InputBox;
using simhost::SimObject;

namespace {

using scenario::Event;
using scenario::EventKind;

// With nothing to wait for, input is still read this often. At steps 0.2 ms of real time apart,
// about five steps share one look at the window instead of each paying for its own.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
// However long nothing is due, the pilot looks up this often: a clock that jumped cannot stall it.
constexpr auto kLongestWait = std::chrono::seconds(1);

}  // namespace

// Members are initialised in the order the header declares them, not the order here: options_ has
// to stand before record_, script_, clock_ and view_, which read it, and frames_ before view_. The
// script is moved out, so options_.script is not to be read afterwards.
LivePilot::LivePilot(Window& window, const scenario::Scenario& scenario, LiveOptions options)
    : window_(window),
      options_(std::move(options)),
      duration_(scenario.duration),
      frames_(window.FramesPerSecond()),
      record_(scenario, options_.recordPath, options_.outputs),
      script_(std::move(options_.script)),
      clock_(options_.refresh),
      view_(window, frames_, options_.scale) {
  // Ctrl+C in the terminal, a hang-up or a kill ends the session as Ctrl+Q does, its outputs
  // written; a second one stops at once.
  output::SetGracefulStop(true);
  if (options_.name.empty()) options_.name = scenario.source;
}

LivePilot::~LivePilot() { output::SetGracefulStop(false); }

// The exact text "the transcript" sets the flag; anything else counts as a picture. Before the
// first AfterStep cockpit_ is null and no layout is made here: the first SyncDisplays makes it,
// with this line's room included.
void LivePilot::NotWritten(const std::string& what, const std::string& reason) {
  if (what == "the transcript") {
    transcriptNotWritten_ = true;
  } else {
    ++picturesNotWritten_;
  }
  notWrittenReason_ = reason;
  if (cockpit_ != nullptr) LayOut();  // a line more may be needed
  view_.Redraw();
}

std::string LivePilot::NotWrittenText() const {
  return live::NotWrittenText(picturesNotWritten_, transcriptNotWritten_, notWrittenReason_);
}

// The panels do not change here, but when TakeEvents next runs and empties the queue.
void LivePilot::Carried(const Event& event, double t) {
  record_.Add(event, t);
  carried_.push_back(event);
}

void LivePilot::OnPaint(const frame::Paint& paint) {
  painted_.insert_or_assign(paint.display, paint.frame);
}

// Returns true when the next step is to be taken and false when the session is over. Without a
// next step the flight has ended, but the loop goes on with the window open until something sets
// quit_.
bool LivePilot::AfterStep(app::Cockpit& cockpit, double t, std::optional<double> next) {
  cockpit_ = &cockpit;
  const Clock::time_point stepped = Clock::now();
  clock_.StepTaken(t, stepped);
  ++steps_;
  record_.Open();
  ended_ = !next;
  if (!started_) {
    started_ = true;
    frames_.Start(stepped);
  }
  TakeEvents();  // the displays the step's events opened or closed, before any click lands
  for (;;) {
    Clock::time_point now = Clock::now();
    const int waitMs = WaitMs(now, next);
    if (waitMs > 0 || pumpNow_ || now - lastPump_ >= kPumpInterval) Pump(waitMs);
    // Asked only while nobody has quit yet, so a signal that comes after Ctrl+Q does not become
    // the reason the session ended.
    if (output::StopRequested() && !quit_) {
      quit_ = true;
      endedBy_ = "interrupted by a signal";
    }
    if (quit_) {
      output::SetGracefulStop(false);  // from here on a signal stops the commit and cleans up
      record_.Save();
      return false;
    }

    // Pump may have slept, so the time is read again: with the old value the clock would lag by
    // the whole wait.
    now = Clock::now();
    clock_.Tick(now);
    TakeEvents();
    if (view_.Visible()) Refresh(now);
    // Pump clears pumpNow_, so it is set again each round until Handle meets the awaited kind.
    // Meanwhile Pump does not sleep, no step is taken and the script is not told of a frame.
    if (awaited_) pumpNow_ = true;  // the injected input is still on its way
    if (const auto due = FrameDue(); due && now >= *due) {
      DrawFrame(now);
      // A frame drawn while injected input is pending does not show its effect yet, so it must not
      // let the script go on.
      if (!pumpNow_) script_.FrameShown();
    }
    RunScript(now);
    // Pending injected input holds the step back too, so that it takes effect at the step time the
    // script chose.
    if (next && !clock_.Paused() && clock_.Sim() >= *next && !pumpNow_) {
      if (!script_.HoldsTheClock(clock_.StepTime())) return true;
      clock_.HoldAt(*next);  // no backlog of steps builds up while the script holds them
    }
  }
}

// Starts from the longest wait and cuts it to the earliest deadline: the next step, a panel's
// paint, a frame or the end of a script's wait. With a step due in 3.2 ms and nothing sooner, the
// result is 4.
int LivePilot::WaitMs(Clock::time_point now, std::optional<double> next) {
  if (pumpNow_ || script_.RunsNow(clock_.StepTime(), ended_)) return 0;
  Clock::time_point until = now + kLongestWait;
  // Paused or held by the script, a step is no deadline. One already due would otherwise make the
  // wait 0 and the loop would spin.
  if (next && !clock_.Paused() && !script_.HoldsTheClock(clock_.StepTime()))
    until = std::min(until, now + clock_.RealTimeUntil(*next));
  if (view_.Visible()) {
    for (const Panel& panel : panels_) {
      if (Host::Get().displays.Find(panel.id) == nullptr) continue;
      // A paint that was asked for is a deadline even while paused; the regular refresh counts
      // only while the clock runs.
      if (PaintAsked(panel)) {
        until = std::min(until, panel.lastPaint + LiveClock::kPaintInterval);
      } else if (!clock_.Paused()) {
        until = std::min(until, clock_.RefreshAt(panel.lastPaint, panel.lastPaintSim, now));
      }
    }
  }
  if (const auto due = FrameDue()) until = std::min(until, *due);
  if (const auto waitEnds = script_.WaitEnds()) until = std::min(until, *waitEnds);
  if (until <= now) return 0;
  // Rounded up: woken a little late rather than early, to find nothing due yet.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
}

// An undrawn script step comes first, even with the window hidden, since the script would
// otherwise never go on. After that, a changed picture takes the next frame slot, and a changed
// status line alone the slower one.
std::optional<LivePilot::Clock::time_point> LivePilot::FrameDue() const {
  // The script goes on once a frame shows its last step.
  if (!script_.Ready() || (view_.Visible() && view_.Dirty())) return frames_.Next();
  if (!view_.Visible()) return std::nullopt;  // nothing can be seen: drawn once shown again
  if (view_.Showing(StatusLines(), Title())) return std::nullopt;
  return frames_.NextForStatus();
}

// Compares counts rather than a flag: the panel holds the host's count as of its last paint, so
// several invalidations since then lead to one paint.
bool LivePilot::PaintAsked(const Panel& panel) const {
  const HostDisplay* display = Host::Get().displays.Find(panel.id);
  return panel.paintNow || (display != nullptr && display->invalidations != panel.invalidations);
}

// Only the first read may sleep; the rest drain what is queued without waiting. Once an input sets
// quit_, the remaining ones are left unread.
void LivePilot::Pump(int timeoutMs) {
  lastPump_ = Clock::now();
  pumpNow_ = false;
  ++wakeups_;
  Input input;
  if (!window_.Next(input, timeoutMs)) return;
  Handle(input);
  while (!quit_ && window_.Next(input, 0)) Handle(input);
}

void LivePilot::Handle(const Input& input) {
  if (awaited_ == input.kind) awaited_.reset();
  switch (input.kind) {
    case Input::Kind::Exposed:
      view_.Exposed();
      break;
    case Input::Kind::Resized:
      view_.Resized({input.width, input.height});
      LayOut();
      break;
    case Input::Kind::Hidden:
      view_.Hidden();
      break;
    case Input::Kind::Shown:
      if (view_.Shown())
        for (Panel& panel : panels_) panel.paintNow = true;  // none was painted while hidden
      break;
    default:
      Follow(input_.Route(input, view_.Layout(), Host::Get().inputBox));
      break;
  }
}

void LivePilot::Follow(const Routed& routed) {
  switch (routed.command) {
    case PilotCommand::None:
      break;
    case PilotCommand::Close:
      quit_ = true;
      if (endedBy_.empty()) endedBy_ = window_.Lost();
      break;
    case PilotCommand::Quit:
      quit_ = true;
      break;
    case PilotCommand::Speed:
      clock_.SetSpeed(routed.speed);
      break;
    case PilotCommand::TogglePause:
      clock_.TogglePause();
      break;
  }
  if (routed.reselected) view_.Recaption(input_.Selected());
  if (routed.redraw) view_.Redraw();
  for (const Event& event : routed.asked) Command(event);
}

// The event is carried at the time of the last step, not at the running clock's. TakeEvents
// follows at once, so the next input of the same batch meets the displays as this event left them.
void LivePilot::Command(const Event& event) {
  cockpit_->Carry(event, clock_.StepTime());
  TakeEvents();
}

// Rebuilds the panels in the order of the open displays, matching by id. A known panel keeps its
// paint times; a new one starts with paintNow set and so is painted at the first chance; a closed
// one goes with the old vector.
void LivePilot::SyncDisplays() {
  synced_ = true;
  Host& host = Host::Get();
  std::vector<Panel> panels;
  std::vector<DisplaySize> sizes;
  for (const auto& [name, id] : cockpit_->OpenDisplays()) {
    const HostDisplay* display = host.displays.Find(id);
    if (display == nullptr) continue;
    const int openId = id;  // a copy: clang 14 cannot capture a structured binding
    auto old = std::find_if(panels_.begin(), panels_.end(),
                            [&](const Panel& p) { return p.id == openId; });
    if (old != panels_.end()) {
      panels.push_back(std::move(*old));
    } else {
      Panel panel;
      panel.display = name;
      panel.id = id;
      panel.invalidations = display->invalidations;
      panels.push_back(std::move(panel));
    }
    sizes.push_back({name, id, display->width, display->height});
  }
  panels_ = std::move(panels);
  // The sizes are read here before the next call moves them away, so the two cannot change places.
  input_.DisplaysChanged(sizes);
  view_.SetDisplays(std::move(sizes));
  LayOut();
}

// Room is kept for the longest state text, so that the panels need not move as the status grows.
// The pointer may now be over something else, hence Repoint.
void LivePilot::LayOut() {
  view_.LayOut(LongestStateParts(duration_, NotWrittenText()), input_.Selected());
  if (input_.Repoint(view_.Layout())) view_.Redraw();
}

// The first call goes through even without events, to set up the panels. Later, no event means no
// work, so the input box too is compared only after one.
void LivePilot::TakeEvents() {
  if (synced_ && carried_.empty()) return;
  bool displaysChanged = !synced_;
  for (const Event& event : carried_)
    displaysChanged =
        displaysChanged || event.kind == EventKind::Open || event.kind == EventKind::Close;
  // Before the events are gone through, so that the first paint of a display opened in the same
  // batch finds its panel.
  if (displaysChanged) SyncDisplays();
  Host& host = Host::Get();
  for (const Event& event : carried_) {
    if (event.kind == EventKind::Focus || event.kind == EventKind::Remove) {
      // A focus switch made the cockpit's displays anew, under their ids: the host paints them.
      for (Panel& panel : panels_) panel.paintNow = true;
      continue;
    }
    auto panel = std::find_if(panels_.begin(), panels_.end(),
                              [&](const Panel& p) { return p.display == event.display; });
    if (panel == panels_.end()) continue;
    if (event.kind == EventKind::Paint) {
      // The scenario's own paint (or F12's): the window shows what it drew.
      const HostDisplay* display = host.displays.Find(panel->id);
      const auto painted = painted_.find(event.display);
      if (display != nullptr && painted != painted_.end()) {
        // Taking over the count and the times makes this count as the panel's own paint; Refresh
        // would otherwise paint the display again at once.
        panel->invalidations = display->invalidations;
        panel->lastPaint = Clock::now();
        panel->lastPaintSim = clock_.Sim();
        panel->paintNow = false;
        ++modulePaints_;
        view_.TakeFrame(panel->id, panel->display, painted->second, input_.Selected());
      }
    } else if (event.kind == EventKind::Key || event.kind == EventKind::Button) {
      panel->paintNow = true;  // the host repaints a display at once after a command
    }
  }
  carried_.clear();
  painted_.clear();
  const BoxChange box = input_.SyncBox(host.inputBox);
  if (box.typing) window_.TypeText(*box.typing);
  if (box.redraw) view_.Redraw();
}

void LivePilot::Refresh(Clock::time_point now) {
  // As the host paints: when asked, or when its refresh falls due, as the clock paces them.
  for (Panel& panel : panels_) {
    if (Host::Get().displays.Find(panel.id) == nullptr) continue;
    // The real-time limit comes before the request. A display that asks too soon keeps its
    // request, and a later round serves it.
    if (!clock_.MayPaint(panel.lastPaint, now)) continue;
    if (PaintAsked(panel) || clock_.RefreshDue(panel.lastPaintSim)) PaintPanel(panel, now);
  }
}

void LivePilot::PaintPanel(Panel& panel, Clock::time_point now) {
  Host& host = Host::Get();
  const Clock::time_point start = Clock::now();
  host.displays.Paint(panel.id);
  frames_.Painted(Clock::now() - start);
  ++modulePaints_;
  const HostDisplay& display = host.displays.Get(panel.id);
  // Read after the paint, so an invalidation made during it counts as served and does not ask for
  // another.
  panel.invalidations = display.invalidations;
  panel.lastPaint = now;
  panel.lastPaintSim = clock_.Sim();
  panel.paintNow = false;
  view_.TakeFrame(panel.id, panel.display, frame::Capture(display), input_.Selected());
}

SessionState LivePilot::State() const {
  SessionState state;
  state.name = options_.name;
  state.stepTime = clock_.StepTime();
  state.paused = clock_.Paused();
  state.speed = clock_.Speed();
  state.ended = ended_;
  const Host& host = Host::Get();
  if (const SimObject* focus = host.world.LiveVessel(host.world.Focus()); focus != nullptr)
    state.focus = frame::TextAsUtf8(focus->name);
  state.frameMs = frames_.Figure();
  state.notWritten = NotWrittenText();
  return state;
}

// The state in the lines the layout keeps for it: the focus name shortened where it must be.
std::vector<std::string> LivePilot::StatusLines() const {
  return FitParts(StateParts(State()), view_.StatusColumns(), view_.StateLines());
}

std::string LivePilot::Title() const { return WindowTitle(State()); }

void LivePilot::DrawFrame(Clock::time_point now) {
  view_.Draw(now, Title(), StatusLines(), input_.Marks(view_.Layout()));
}

void LivePilot::RunScript(Clock::time_point now) {
  const ScriptAction action = script_.Next(now, clock_.StepTime(), ended_, view_.Layout());
  if (action.snapshot != nullptr) Snapshot(*action.snapshot);
  if (action.inputs.empty()) return;
  for (const Input& each : action.inputs) window_.Inject(each);
  pumpNow_ = true;
  // Of several inputs the last is awaited: for a click, the Release and not the Press.
  awaited_ = action.inputs.back().kind;
}

void LivePilot::Snapshot(const ScriptStep& step) {
  SnapshotState state;
  state.status = StatusLines();
  state.statusColumns = view_.StatusColumns();
  state.keyLines = view_.KeyLines();
  const InputMarks marks = input_.Marks(view_.Layout());
  if (const InputBox& box = Host::Get().inputBox; marks.box && box.IsOpen())
    state.box = std::pair{box.Current()->text, marks.refused};
  state.help = marks.help;
  state.steps = steps_;
  state.modulePaints = modulePaints_;
  state.wakeups = wakeups_;
  state.frames = frames_.Frames();
  WriteSnapshot(step, window_, view_.Layout(), state);
}

// Sorts a copy and picks the value at share times count, rounded down. Of four values the median
// is the third (0.5 * 4 = 2) and the 99th percentile the last (3.96 gives index 3). The bound on
// the index matters only for a share of 1 or more.
std::string Summary(const std::vector<double>& milliseconds) {
  if (milliseconds.empty()) return "none";
  std::vector<double> sorted = milliseconds;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double share) {
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
  };
  char text[96];
  std::snprintf(text, sizeof text, "median %.2f ms, 99th percentile %.2f ms, %zu times", at(0.5),
                at(0.99), sorted.size());
  return text;
}

}  // namespace sim::live
