#include "LivePilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "KeyCodes.h"
#include "sim/output/SignalCleanup.h"
#include "sim/render/PngFile.h"
#include "sim/scenario/ScenarioWriter.h"
#include "simhost/Host.h"

namespace simhost::live {

namespace {

using scenario::Event;
using scenario::EventKind;

constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr auto kFigureInterval = std::chrono::seconds(1);
constexpr int kSpeeds[] = {1, 10, 100, 1000};
// Two short lines, to fit under a single 256-pixel display.
constexpr const char* kKeysHelp[] = {"1-4: x1 x10 x100 x1000   Space: pause   Tab: display",
                                     "F12: pictures of the displays   Ctrl+Q: quit"};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, t == std::floor(t) ? "%.0f" : "%.2f", t);
  return text;
}

Event EventOf(EventKind kind, const std::string& display) {
  Event event;
  event.kind = kind;
  event.display = display;
  return event;
}

}  // namespace

LivePilot::LivePilot(Window& window, const scenario::Scenario& scenario, LiveOptions options)
    : window_(window),
      options_(std::move(options)),
      frameInterval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::clamp(window.FramesPerSecond(), 1, 1000)))) {
  // Ctrl+C in the terminal, a hang-up or a kill ends the session as Ctrl+Q does, its outputs
  // written; a second one stops at once.
  output::SetGracefulStop(true);
  if (!options_.recordPath.empty()) {
    std::string description = "A session recorded by corvane-sim --live, flying " + scenario.source;
    if (!scenario.description.empty()) description += ": " + scenario.description;
    recordHeader_ = scenario::HeaderLine(scenario, description);
  }
}

LivePilot::~LivePilot() { output::SetGracefulStop(false); }

void LivePilot::OpenRecord() {
  if (options_.recordPath.empty() || record_ != nullptr) return;
  if (options_.outputs == nullptr) throw LiveError("a session record needs the run's outputs");
  // Opened once the flight is under way (the module loaded, its outputs checked); it takes its
  // name with the flight's other outputs when the session ends.
  record_ = &options_.outputs->Open(options_.recordPath, "the session record");
  WriteRecordLine(recordHeader_);
}

void LivePilot::WriteRecordLine(const std::string& line) {
  if (!record_->Write(line.data(), line.size()) || !record_->Write("\n", 1))
    throw output::OutputError(record_->Failure());
}

void LivePilot::Record(const Event& event, double t) {
  if (options_.recordPath.empty()) return;
  OpenRecord();
  WriteRecordLine(scenario::EventLine(event, t));
}

void LivePilot::Carried(const Event& event, double t) {
  Record(event, t);
  carried_.push_back(event);
}

bool LivePilot::AfterStep(app::Cockpit& cockpit, double t, std::optional<double> next) {
  cockpit_ = &cockpit;
  stepTime_ = t;
  OpenRecord();
  ended_ = !next;
  if (!started_) {
    started_ = true;
    simClock_ = t;
    lastTick_ = nextFrame_ = Clock::now();
  }
  TakeEvents();  // the displays the step's events opened or closed, before any click lands
  for (;;) {
    Clock::time_point now = Clock::now();
    const bool stepDue = next && !paused_ && simClock_ >= *next;
    int waitMs = 0;
    if (!stepDue && !pumpNow_) {
      Clock::time_point until = nextFrame_;
      if (next && !paused_) {
        const std::chrono::duration<double> toStep((*next - simClock_) / speed_);
        until = std::min(until, now + std::chrono::duration_cast<Clock::duration>(toStep));
      }
      waitMs = static_cast<int>(std::max<long long>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()));
    }
    if (waitMs > 0 || pumpNow_ || now - lastPump_ >= kPumpInterval) Pump(waitMs);
    if (output::StopRequested() && !quit_) {
      quit_ = true;
      endedBy_ = "interrupted by a signal";
    }
    if (quit_) {
      output::SetGracefulStop(false);  // from here on a signal stops the commit and cleans up
      return false;
    }

    now = Clock::now();
    if (!paused_) simClock_ += std::chrono::duration<double>(now - lastTick_).count() * speed_;
    lastTick_ = now;
    TakeEvents();
    Refresh(now);
    if (awaited_) pumpNow_ = true;  // the injected input is still on its way
    if (now >= nextFrame_) {
      DrawFrame(now);
      if (!pumpNow_) scriptReady_ = true;
    }
    RunScript();
    if (next && !paused_ && simClock_ >= *next && !pumpNow_) {
      if (!ScriptHoldsTheClock()) return true;
      simClock_ = *next;  // no backlog of steps builds up while the script holds them
    }
  }
}

void LivePilot::Pump(int timeoutMs) {
  lastPump_ = Clock::now();
  pumpNow_ = false;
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
    case Input::Kind::Press:
      Press(input.x, input.y);
      break;
    case Input::Kind::Key:
      HandleKey(input);
      break;
    case Input::Kind::Text:
      if (boxShown_) {
        entry_.Type(input.text);
        dirty_ = true;
      }
      break;
  }
}

void LivePilot::Press(int x, int y) {
  if (boxShown_) return;  // the box has the keyboard and the pointer until it is answered
  const std::optional<Hit> hit = HitAt(layout_, x, y);
  if (!hit) return;
  const PanelPlace& place = layout_.panels[hit->panel];
  Select(place.id);
  if (!hit->button) return;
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
    HandleBoxKey(input.usage);
    return;
  }
  switch (input.usage) {
    case usage::k1:
    case usage::k2:
    case usage::k3:
    case usage::k4:
      speed_ = kSpeeds[input.usage - usage::k1];
      simClock_ = stepTime_;  // steps owed at the old speed are not rushed through at the new one
      return;
    case usage::kSpace:
    case usage::kPause:
      paused_ = !paused_;
      simClock_ = stepTime_;  // a pause holds the display at the step it has seen
      return;
    case usage::kTab:
      if (!panels_.empty()) {
        auto at = std::find_if(panels_.begin(), panels_.end(),
                               [&](const Panel& p) { return p.id == selected_; });
        const std::size_t index =
            at == panels_.end() ? 0 : (at - panels_.begin() + 1) % panels_.size();
        Select(panels_[index].id);
      }
      return;
    case usage::kF12: {
      // A picture of every display, as a scenario's paint makes one.
      std::vector<std::string> displays;
      for (const Panel& panel : panels_) displays.push_back(panel.display);
      for (const std::string& display : displays) Command(EventOf(EventKind::Paint, display));
      return;
    }
    default:
      break;
  }
  const std::optional<std::uint32_t> code = HostKeyCode(input.usage);
  Panel* panel = Selected();
  if (!code || panel == nullptr) return;
  Event key = EventOf(EventKind::Key, panel->display);
  key.key = *code;
  Command(key);
}

void LivePilot::HandleBoxKey(std::uint32_t key) {
  if (key == usage::kReturn || key == usage::kKeypadEnter || key == usage::kEscape) {
    Event answer;
    answer.kind = EventKind::Answer;
    if (key != usage::kEscape) answer.text = entry_.Text();
    Command(answer);
  } else if (key == usage::kBackspace) {
    entry_.Erase();
    dirty_ = true;
  }
}

void LivePilot::Command(const Event& event) {
  cockpit_->Carry(event, stepTime_);
  TakeEvents();
}

void LivePilot::Select(int id) {
  if (id == selected_) return;
  selected_ = id;
  for (Panel& panel : panels_) RenderPicture(panel);  // the caption says which has the keys
}

LivePilot::Panel* LivePilot::Selected() {
  for (Panel& panel : panels_) {
    if (panel.id == selected_) return &panel;
  }
  return nullptr;
}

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
  layout_ = LayOutWindow(sizes, options_.scale);
  picture_.reset();
  dirty_ = true;
  if (Selected() == nullptr && !panels_.empty()) {
    selected_ = panels_.front().id;
    for (Panel& panel : panels_) RenderPicture(panel);
  }
}

void LivePilot::SyncBox() {
  const InputBox& box = Host::Get().inputBox;
  if (box.IsOpen() == boxShown_) return;
  boxShown_ = box.IsOpen();
  entry_.Clear();
  if (boxShown_ && box.Current()->initialText) entry_.Type(*box.Current()->initialText);
  window_.TypeText(boxShown_);
  dirty_ = true;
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
    auto panel = std::find_if(panels_.begin(), panels_.end(),
                              [&](const Panel& p) { return p.display == event.display; });
    if (panel == panels_.end()) continue;
    if (event.kind == EventKind::Paint) {
      // The scenario's own paint (or F12's): the window shows what it drew.
      if (const HostDisplay* display = host.displays.Find(panel->id)) {
        panel->frame = render::Capture(*display);
        panel->invalidations = display->invalidations;
        panel->lastPaint = Clock::now();
        panel->paintNow = false;
        RenderPicture(*panel);
      }
    } else if (event.kind == EventKind::Key || event.kind == EventKind::Button) {
      panel->paintNow = true;  // the host repaints a display at once after a command
    }
  }
  carried_.clear();
  SyncBox();
}

void LivePilot::Refresh(Clock::time_point now) {
  Host& host = Host::Get();
  const auto interval = std::chrono::duration<double>(options_.refresh);
  for (Panel& panel : panels_) {
    const HostDisplay* display = host.displays.Find(panel.id);
    if (display == nullptr) continue;
    if (panel.paintNow || display->invalidations != panel.invalidations ||
        now - panel.lastPaint >= interval) {
      PaintPanel(panel, now);
    }
  }
}

void LivePilot::PaintPanel(Panel& panel, Clock::time_point now) {
  Host& host = Host::Get();
  const Clock::time_point start = Clock::now();
  host.displays.Paint(panel.id);
  times_.paint.push_back(Milliseconds(Clock::now() - start));
  const HostDisplay& display = host.displays.Get(panel.id);
  panel.invalidations = display.invalidations;
  panel.frame = render::Capture(display);
  panel.lastPaint = now;
  panel.paintNow = false;
  RenderPicture(panel);
}

void LivePilot::RenderPicture(Panel& panel) {
  if (!panel.frame) return;
  const Clock::time_point start = Clock::now();
  const std::string caption = panel.display + (panel.id == selected_ ? "   < keys" : "");
  panel.picture = render::RenderPanel(*panel.frame, caption, options_.scale);
  drawingSinceFrame_ += Milliseconds(Clock::now() - start);
  dirty_ = true;
}

std::string LivePilot::StatusText() const {
  const Host& host = Host::Get();
  std::string text = "t = " + Seconds(stepTime_) + " s   ";
  if (paused_) {
    text += "paused";
  } else {
    text += 'x';
    text += std::to_string(speed_);
  }
  const SimObject* focus = host.world.LiveVessel(host.world.Focus());
  text += "   Focus: " + (focus != nullptr ? focus->name : std::string("none"));
  char frame[48];
  std::snprintf(frame, sizeof frame, "   frame %.1f ms", shownFrameMs_);
  text += frame;
  if (ended_) text += "   (end of flight)";
  return text;
}

void LivePilot::DrawFrame(Clock::time_point now) {
  nextFrame_ = now + frameInterval_;
  if (now - figureShown_ >= kFigureInterval && !recentFrames_.empty()) {
    // The median of the frames since the figure was last renewed: one slow frame (the first,
    // which loads the fonts) does not stand for a second of them.
    std::nth_element(recentFrames_.begin(), recentFrames_.begin() + recentFrames_.size() / 2,
                     recentFrames_.end());
    shownFrameMs_ = recentFrames_[recentFrames_.size() / 2];
    recentFrames_.clear();
    figureShown_ = now;
  }
  const std::string status = StatusText();
  if (!dirty_ && status == shownStatus_) return;
  const Clock::time_point start = Clock::now();
  if (!picture_) picture_ = render::MakeRaster(layout_.width, layout_.height);
  std::vector<const render::Surface*> pictures;
  for (const Panel& panel : panels_) pictures.push_back(panel.picture ? &*panel.picture : nullptr);
  std::optional<InputBoxView> box;
  const InputBox& hostBox = Host::Get().inputBox;
  if (boxShown_ && hostBox.IsOpen()) {
    const auto characters =
        static_cast<std::size_t>(std::clamp(hostBox.Current()->visibleWidth, 1, 80));
    box = InputBoxView{hostBox.Current()->title, entry_.Visible(characters), characters,
                       std::nullopt};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      const HostDisplay* display = Host::Get().displays.Find(panels_[i].id);
      if (display != nullptr && display->object == hostBox.Current()->userData) box->over = i;
    }
  }
  ComposeWindow(picture_->get(), layout_, pictures, box, {status, {kKeysHelp[0], kKeysHelp[1]}});
  const Clock::time_point drawn = Clock::now();
  cairo_surface_t* surface = picture_->get();
  window_.Show(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)),
               layout_.width, layout_.height, cairo_image_surface_get_stride(surface));
  times_.draw.push_back(drawingSinceFrame_ + Milliseconds(drawn - start));
  times_.present.push_back(Milliseconds(Clock::now() - drawn));
  recentFrames_.push_back(times_.draw.back() + times_.present.back());
  drawingSinceFrame_ = 0.0;
  dirty_ = false;
  shownStatus_ = status;
}

bool LivePilot::ScriptHoldsTheClock() const {
  if (scriptNext_ >= options_.script.size()) return false;
  const ScriptStep& step = options_.script[scriptNext_];
  return step.kind != ScriptStep::Kind::Until || stepTime_ >= step.until;
}

void LivePilot::RunScript() {
  if (!scriptReady_ || scriptNext_ >= options_.script.size()) return;
  const ScriptStep& step = options_.script[scriptNext_];
  Input input;
  switch (step.kind) {
    case ScriptStep::Kind::Until:
      if (stepTime_ < step.until && !ended_) return;
      ++scriptNext_;
      scriptReady_ = false;  // the next step sees the window drawn at this time
      return;
    case ScriptStep::Kind::Snapshot:
      Snapshot(step);
      ++scriptNext_;
      return;
    case ScriptStep::Kind::Key:
      input.kind = Input::Kind::Key;
      input.usage = step.usage;
      input.ctrl = step.ctrl;
      break;
    case ScriptStep::Kind::Click: {
      auto place = std::find_if(layout_.panels.begin(), layout_.panels.end(),
                                [&](const PanelPlace& p) { return p.display == step.display; });
      if (place == layout_.panels.end())
        throw LiveError(step.where + ": no display \"" + step.display + "\" is open");
      if (step.button < 0 || static_cast<std::size_t>(step.button) >= place->panel.buttons.size())
        throw LiveError(step.where + ": the panel has no button " + std::to_string(step.button));
      const auto [x, y] = ButtonCentre(
          layout_, static_cast<std::size_t>(place - layout_.panels.begin()), step.button);
      input.kind = Input::Kind::Press;
      input.x = x;
      input.y = y;
      break;
    }
    case ScriptStep::Kind::Type:
      input.kind = Input::Kind::Text;
      input.text = step.text;
      break;
  }
  window_.Inject(input);
  ++scriptNext_;
  scriptReady_ = false;
  pumpNow_ = true;
  awaited_ = input.kind;
}

void LivePilot::Snapshot(const ScriptStep& step) {
  Picture shown = window_.ReadBack();
  if (shown.pixels.empty()) throw LiveError(step.where + ": cannot read back the window");
  render::Surface surface(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(shown.pixels.data()), CAIRO_FORMAT_RGB24, shown.width,
      shown.height, shown.width * 4));
  nlohmann::ordered_json glass = nlohmann::ordered_json::object();
  for (const PanelPlace& place : layout_.panels) {
    const render::Rect& g = place.panel.glass;
    glass[place.display] = {{"left", place.left + static_cast<int>(g.left)},
                            {"top", static_cast<int>(g.top)},
                            {"width", static_cast<int>(g.Width())},
                            {"height", static_cast<int>(g.Height())}};
  }
  const std::string places =
      nlohmann::ordered_json{{"scale", options_.scale}, {"glass", glass}}.dump() + "\n";
  // The picture and its glass places, written as a run's outputs are: both or neither.
  try {
    output::OutputSet outputs;
    output::OutputFile& picture = outputs.Open(step.text, "the snapshot");
    if (!render::WritePng(surface.get(), picture)) throw output::OutputError(picture.Failure());
    // Beside a picture file only: a snapshot sent to a device or a pipe makes no file beside it.
    if (!picture.InPlace()) {
      output::OutputFile& sidecar =
          outputs.Open(step.text + ".json", "the snapshot's glass places");
      if (!sidecar.Write(places.data(), places.size()))
        throw output::OutputError(sidecar.Failure());
    }
    outputs.Commit();
  } catch (const output::OutputError& error) {
    throw LiveError(step.where + ": " + error.what());
  }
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

}  // namespace simhost::live
