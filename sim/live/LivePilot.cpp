#include "LivePilot.h"

#include <algorithm>
#include <cstdio>

#include "FrameChange.h"
#include "KeyCodes.h"
#include "sim/frame/Utf8Text.h"
#include "sim/output/SignalCleanup.h"
#include "sim/render/Text.h"
#include "simhost/Host.h"

namespace sim::live {

using simhost::Host;
using simhost::InputBox;
using simhost::InputBoxRequest;
using simhost::SimObject;

namespace {

using scenario::Event;
using scenario::EventKind;

constexpr auto kPumpInterval = std::chrono::milliseconds(1);
// However long nothing is due, the pilot looks up this often: a clock that jumped cannot stall it.
constexpr auto kLongestWait = std::chrono::seconds(1);
constexpr int kSpeeds[] = {1, 10, 100, 1000};

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + '\n';
  return joined;
}

Event EventOf(EventKind kind, const std::string& display) {
  Event event;
  event.kind = kind;
  event.display = display;
  return event;
}

// Keys the host keeps for itself: it gives them to no display, with Shift or without.
bool HostsOwnKey(std::uint32_t key) {
  return key == usage::kEscape || key == usage::kF1 || key == usage::kF2 || key == usage::kGrave;
}

}  // namespace

LivePilot::LivePilot(Window& window, const scenario::Scenario& scenario, LiveOptions options)
    : window_(window),
      options_(std::move(options)),
      duration_(scenario.duration),
      frames_(window.FramesPerSecond()),
      record_(scenario, options_.recordPath, options_.outputs),
      script_(std::move(options_.script)),
      clock_(options_.refresh),
      room_(window.Screen()) {
  // Ctrl+C in the terminal, a hang-up or a kill ends the session as Ctrl+Q does, its outputs
  // written; a second one stops at once.
  output::SetGracefulStop(true);
  if (options_.name.empty()) options_.name = scenario.source;
}

LivePilot::~LivePilot() { output::SetGracefulStop(false); }

void LivePilot::NotWritten(const std::string& what, const std::string& reason) {
  if (what == "the transcript") {
    transcriptNotWritten_ = true;
  } else {
    ++picturesNotWritten_;
  }
  notWrittenReason_ = reason;
  if (cockpit_ != nullptr) LayOut();  // a line more may be needed
  dirty_ = true;
}

std::string LivePilot::NotWrittenText() const {
  return live::NotWrittenText(picturesNotWritten_, transcriptNotWritten_, notWrittenReason_);
}

void LivePilot::Carried(const Event& event, double t) {
  record_.Add(event, t);
  carried_.push_back(event);
}

void LivePilot::OnPaint(const frame::Paint& paint) {
  painted_.insert_or_assign(paint.display, paint.frame);
}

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
    if (output::StopRequested() && !quit_) {
      quit_ = true;
      endedBy_ = "interrupted by a signal";
    }
    if (quit_) {
      output::SetGracefulStop(false);  // from here on a signal stops the commit and cleans up
      record_.Save();
      return false;
    }

    now = Clock::now();
    clock_.Tick(now);
    TakeEvents();
    if (visible_) Refresh(now);
    if (awaited_) pumpNow_ = true;  // the injected input is still on its way
    if (const auto due = FrameDue(); due && now >= *due) {
      DrawFrame(now);
      if (!pumpNow_) script_.FrameShown();
    }
    RunScript(now);
    if (next && !clock_.Paused() && clock_.Sim() >= *next && !pumpNow_) {
      if (!script_.HoldsTheClock(clock_.StepTime())) return true;
      clock_.HoldAt(*next);  // no backlog of steps builds up while the script holds them
    }
  }
}

int LivePilot::WaitMs(Clock::time_point now, std::optional<double> next) {
  if (pumpNow_ || script_.RunsNow(clock_.StepTime(), ended_)) return 0;
  Clock::time_point until = now + kLongestWait;
  if (next && !clock_.Paused() && !script_.HoldsTheClock(clock_.StepTime()))
    until = std::min(until, now + clock_.RealTimeUntil(*next));
  if (visible_) {
    for (const Panel& panel : panels_) {
      if (Host::Get().displays.Find(panel.id) == nullptr) continue;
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

std::optional<LivePilot::Clock::time_point> LivePilot::FrameDue() const {
  // The script goes on once a frame shows its last step.
  if (!script_.Ready() || (visible_ && dirty_)) return frames_.Next();
  if (!visible_) return std::nullopt;  // nothing can be seen: drawn once shown again
  if (Joined(StatusLines()) == shownStatus_ && Title() == shownTitle_) return std::nullopt;
  return frames_.NextForStatus();
}

bool LivePilot::PaintAsked(const Panel& panel) const {
  const HostDisplay* display = Host::Get().displays.Find(panel.id);
  return panel.paintNow || (display != nullptr && display->invalidations != panel.invalidations);
}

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
    case Input::Kind::Quit:
      quit_ = true;
      if (endedBy_.empty()) endedBy_ = window_.Lost();
      break;
    case Input::Kind::Exposed:
      dirty_ = true;
      break;
    case Input::Kind::Resized:
      userSized_ = true;
      room_ = {input.width, input.height};
      LayOut();
      break;
    case Input::Kind::Hidden:
      visible_ = false;
      break;
    case Input::Kind::Shown:
      if (!visible_) {
        visible_ = true;
        for (Panel& panel : panels_) panel.paintNow = true;  // none was painted while hidden
        dirty_ = true;
      }
      break;
    case Input::Kind::Press:
      Press(input.x, input.y, input.right);
      break;
    case Input::Kind::Release:
      if (pressed_) dirty_ = true;
      pressed_.reset();
      break;
    case Input::Kind::Motion:
      Point(input.x, input.y);
      break;
    case Input::Kind::Key:
      HandleKey(input);
      break;
    case Input::Kind::Text:
      if (boxShown_) {
        InputBox& box = Host::Get().inputBox;
        const std::string before = box.IsOpen() ? box.Current()->text : std::string();
        box.Type(input.text);  // the host's box: what it does not take is ignored
        if (box.IsOpen() && box.Current()->text != before) boxRefused_ = false;
        dirty_ = true;
      }
      break;
  }
}

void LivePilot::Point(int x, int y) {
  pointer_.reset();
  if (x >= 0 && y >= 0) pointer_ = {x, y};
  std::optional<ButtonMark> over;
  if (pointer_ && !boxShown_) {
    const std::optional<Hit> hit = HitAt(layout_, x, y);
    if (hit && hit->button) over = ButtonMark{hit->panel, *hit->button};
  }
  const bool same = over.has_value() == hovered_.has_value() &&
                    (!over || (over->panel == hovered_->panel && over->button == hovered_->button));
  if (same) return;
  hovered_ = over;
  dirty_ = true;
}

void LivePilot::Press(int x, int y, bool right) {
  if (boxShown_) {
    // As in the host, a click anywhere, with either button, closes the box and calls nothing:
    // recorded as the box cancelled.
    Event cancel;
    cancel.kind = EventKind::Answer;
    Command(cancel);
    return;
  }
  if (right) return;  // the display's buttons are the left button's
  const std::optional<Hit> hit = HitAt(layout_, x, y);
  if (!hit) return;
  const PanelPlace& place = layout_.panels[hit->panel];
  Select(place.id);
  if (!hit->button) return;
  pressed_ = ButtonMark{hit->panel, *hit->button};
  dirty_ = true;
  Event press = EventOf(EventKind::Button, place.display);
  press.button = *hit->button;
  press.flags = 1;  // the host's press event
  Command(press);
}

void LivePilot::HandleKey(const Input& input) {
  if (input.ctrl) {
    if (input.usage == usage::kQ) quit_ = true;
    return;  // the host keeps the Ctrl keys for itself
  }
  if (boxShown_) {
    HandleBoxKey(input);
    return;
  }
  if (input.usage == usage::kEscape && help_) {
    help_ = false;
    dirty_ = true;
    return;
  }
  if (HostsOwnKey(input.usage)) return;
  if (input.shift != Shift::None) {
    // As the host gives keys: left Shift to its first display, right Shift to its second.
    KeyTo(input.shift == Shift::Left ? 0 : 1, input.usage);
    return;
  }
  switch (input.usage) {
    case usage::k1:
    case usage::k2:
    case usage::k3:
    case usage::k4:
      clock_.SetSpeed(kSpeeds[input.usage - usage::k1]);
      return;
    case usage::kSpace:
    case usage::kPause:
      clock_.TogglePause();
      return;
    case usage::kTab:
      if (!panels_.empty()) {
        const std::optional<std::size_t> at = SelectedIndex();
        Select(panels_[at ? (*at + 1) % panels_.size() : 0].id);
      }
      return;
    case usage::kF12: {
      // A picture of every display, as a scenario's paint makes one.
      std::vector<std::string> displays;
      for (const Panel& panel : panels_) displays.push_back(panel.display);
      for (const std::string& display : displays) Command(EventOf(EventKind::Paint, display));
      return;
    }
    case usage::kH:
      help_ = !help_;
      dirty_ = true;
      return;
    default:
      break;
  }
  if (const std::optional<std::size_t> at = SelectedIndex()) KeyTo(*at, input.usage);
}

void LivePilot::KeyTo(std::size_t panel, std::uint32_t key) {
  const std::optional<std::uint32_t> code = HostKeyCode(key);
  if (!code || panel >= panels_.size()) return;
  Event event = EventOf(EventKind::Key, panels_[panel].display);
  event.key = *code;
  Command(event);
}

// The open box takes every key, as the host's does; no key reaches a display meanwhile.
void LivePilot::HandleBoxKey(const Input& input) {
  InputBox& box = Host::Get().inputBox;
  if (!box.IsOpen()) return;
  const std::uint32_t key = input.usage;
  // Enter and Esc act only without Shift, Ctrl or Alt (the Ctrl keys never come here).
  const bool plain = input.shift == Shift::None && !input.alt && !input.ctrl;
  if (key == usage::kReturn || key == usage::kKeypadEnter || key == usage::kEscape) {
    if (!plain) return;
    Event answer;
    answer.kind = EventKind::Answer;
    if (key != usage::kEscape) answer.text = box.Current()->text;
    Command(answer);
    return;
  }
  static constexpr std::pair<std::uint32_t, InputBox::Key> kEditKeys[] = {
      {usage::kLeft, InputBox::Key::Left},           {usage::kRight, InputBox::Key::Right},
      {usage::kHome, InputBox::Key::Home},           {usage::kEnd, InputBox::Key::End},
      {usage::kBackspace, InputBox::Key::Backspace}, {usage::kDelete, InputBox::Key::Delete},
  };
  for (const auto& [code, edit] : kEditKeys) {
    if (code != key) continue;
    const std::string before = box.Current()->text;
    box.Press(edit);
    if (box.Current()->text != before) boxRefused_ = false;  // edited: a new answer to give
    dirty_ = true;
  }
}

void LivePilot::Command(const Event& event) {
  cockpit_->Carry(event, clock_.StepTime());
  TakeEvents();
}

void LivePilot::Select(int id) {
  if (id == selected_) return;
  selected_ = id;
  for (Panel& panel : panels_) RenderPicture(panel);  // the caption says which has the keys
}

LivePilot::Panel* LivePilot::Selected() {
  const std::optional<std::size_t> at = SelectedIndex();
  return at ? &panels_[*at] : nullptr;
}

std::optional<std::size_t> LivePilot::SelectedIndex() const {
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    if (panels_[i].id == selected_) return i;
  }
  return std::nullopt;
}

void LivePilot::SyncDisplays() {
  synced_ = true;
  Host& host = Host::Get();
  std::vector<Panel> panels;
  sizes_.clear();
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
    sizes_.push_back({name, id, display->width, display->height});
  }
  panels_ = std::move(panels);
  hovered_.reset();
  pressed_.reset();
  if (Selected() == nullptr && !panels_.empty()) selected_ = panels_.front().id;
  LayOut();
}

void LivePilot::LayOut() {
  // The status lines first: how many the width needs is the same at every scale.
  statusColumns_ = StatusColumns(LayOutWindow(sizes_, 1, 0).width);
  stateLines_ = WrapParts(LongestStateParts(duration_, NotWrittenText()), statusColumns_).size();
  keyLines_ = WrapParts(KeyParts(), statusColumns_);
  const int lines = static_cast<int>(stateLines_ + keyLines_.size());
  const int largest = userSized_ ? render::kLargestScale : options_.scale;
  const int scale = FittingScale(sizes_, lines, largest, room_);
  const bool rescaled = scale != layout_.scale || layout_.panels.empty();
  layout_ = LayOutWindow(sizes_, scale, lines);
  picture_.reset();
  dirty_ = true;
  if (rescaled)
    for (Panel& panel : panels_) RenderPicture(panel);
  // Until the user gives it a size, the window takes the picture's, as far as the screen allows.
  if (!userSized_) window_.Fit(layout_.width, layout_.height);
  if (pointer_) Point(pointer_->first, pointer_->second);
}

void LivePilot::SyncBox() {
  const InputBox& box = Host::Get().inputBox;
  if (!box.IsOpen()) {
    if (boxShown_) {
      boxShown_ = false;
      boxRefused_ = false;
      window_.TypeText(false);
      dirty_ = true;
    }
    return;
  }
  const InputBoxRequest& open = *box.Current();
  if (!boxShown_ || box.OpenedCount() != boxOpened_) {
    // A box of its own: the host closed any other without calling it.
    if (!boxShown_) window_.TypeText(true);
    boxShown_ = true;
    boxOpened_ = box.OpenedCount();
    boxRefusals_ = open.refusals;
    boxRefused_ = false;
    hovered_.reset();
    pressed_.reset();
    dirty_ = true;
  } else if (open.refusals != boxRefusals_) {
    // Refused: the host keeps the box open with the text as typed, for the pilot to edit.
    boxRefusals_ = open.refusals;
    boxRefused_ = true;
    dirty_ = true;
  }
}

void LivePilot::TakeEvents() {
  if (synced_ && carried_.empty()) return;
  bool displaysChanged = !synced_;
  for (const Event& event : carried_)
    displaysChanged =
        displaysChanged || event.kind == EventKind::Open || event.kind == EventKind::Close;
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
        panel->invalidations = display->invalidations;
        panel->lastPaint = Clock::now();
        panel->lastPaintSim = clock_.Sim();
        panel->paintNow = false;
        ++modulePaints_;
        TakeFrame(*panel, painted->second);
      }
    } else if (event.kind == EventKind::Key || event.kind == EventKind::Button) {
      panel->paintNow = true;  // the host repaints a display at once after a command
    }
  }
  carried_.clear();
  painted_.clear();
  SyncBox();
}

void LivePilot::Refresh(Clock::time_point now) {
  // As the host paints: when asked, or when its refresh falls due, as the clock paces them.
  for (Panel& panel : panels_) {
    if (Host::Get().displays.Find(panel.id) == nullptr) continue;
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
  panel.invalidations = display.invalidations;
  panel.lastPaint = now;
  panel.lastPaintSim = clock_.Sim();
  panel.paintNow = false;
  TakeFrame(panel, frame::Capture(display));
}

void LivePilot::TakeFrame(Panel& panel, frame::Frame frame) {
  // A repaint that draws what the window shows already (a paused flight) is not drawn again.
  const bool same = panel.frame && SameFrame(*panel.frame, frame);
  panel.frame = std::move(frame);
  if (!same) RenderPicture(panel);
}

void LivePilot::RenderPicture(Panel& panel) {
  if (!panel.frame) return;
  const Clock::time_point start = Clock::now();
  const std::string caption = panel.display + (panel.id == selected_ ? "   < keys" : "");
  panel.picture = render::RenderPanel(*panel.frame, caption, layout_.scale);
  frames_.PanelDrawn(Clock::now() - start);
  dirty_ = true;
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
  return FitParts(StateParts(State()), statusColumns_, stateLines_);
}

std::string LivePilot::Title() const { return WindowTitle(State()); }

HelpView LivePilot::Help() const {
  std::optional<HelpSubject> subject;
  if (const std::optional<std::size_t> at = SelectedIndex()) {
    const Panel& panel = panels_[*at];
    subject = HelpSubject{*at, panel.display, panel.id, panel.frame ? &*panel.frame : nullptr};
  }
  return DisplayHelp(Host::Get(), subject);
}

void LivePilot::DrawFrame(Clock::time_point now) {
  frames_.Begin(now);
  const std::string title = Title();
  if (title != shownTitle_) {
    window_.SetTitle(title);
    shownTitle_ = title;
  }
  if (!visible_) return;  // drawn once it can be seen again
  const std::vector<std::string> status = StatusLines();
  const std::string statusKey = Joined(status);
  if (!dirty_ && statusKey == shownStatus_) return;
  const Clock::time_point start = Clock::now();
  if (!picture_) picture_ = render::MakeRaster(layout_.width, layout_.height);
  WindowView view;
  for (const Panel& panel : panels_)
    view.panels.push_back(panel.picture ? &*panel.picture : nullptr);
  view.withKeys = SelectedIndex();
  view.hovered = hovered_;
  view.pressed = pressed_;
  const InputBox& hostBox = Host::Get().inputBox;
  if (boxShown_ && hostBox.IsOpen()) {
    const auto characters =
        static_cast<std::size_t>(std::clamp(hostBox.Current()->visibleWidth, 1, 80));
    const InputBoxRequest& open = *hostBox.Current();
    BoxLine line = VisibleBoxLine(open.text, open.cursor, characters);
    view.box = InputBoxView{open.title, std::move(line.text), line.cursor,
                            characters, std::nullopt,         boxRefused_};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      const HostDisplay* display = Host::Get().displays.Find(panels_[i].id);
      if (display != nullptr && display->object == hostBox.Current()->userData) view.box->over = i;
    }
  }
  view.status = {status, keyLines_};
  if (help_) view.help = Help();
  ComposeWindow(picture_->get(), layout_, view);
  const Clock::time_point drawn = Clock::now();
  cairo_surface_t* surface = picture_->get();
  window_.Show(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)),
               layout_.width, layout_.height, cairo_image_surface_get_stride(surface));
  frames_.Shown(drawn - start, Clock::now() - drawn);
  dirty_ = false;
  shownStatus_ = statusKey;
}

void LivePilot::RunScript(Clock::time_point now) {
  const ScriptAction action = script_.Next(now, clock_.StepTime(), ended_, layout_);
  if (action.snapshot != nullptr) Snapshot(*action.snapshot);
  if (action.inputs.empty()) return;
  for (const Input& each : action.inputs) window_.Inject(each);
  pumpNow_ = true;
  awaited_ = action.inputs.back().kind;
}

void LivePilot::Snapshot(const ScriptStep& step) {
  SnapshotState state;
  state.status = StatusLines();
  state.statusColumns = statusColumns_;
  state.keyLines = keyLines_;
  if (const InputBox& box = Host::Get().inputBox; boxShown_ && box.IsOpen())
    state.box = std::pair{box.Current()->text, boxRefused_};
  state.help = help_;
  state.steps = steps_;
  state.modulePaints = modulePaints_;
  state.wakeups = wakeups_;
  state.frames = frames_.Frames();
  WriteSnapshot(step, window_, layout_, state);
}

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
