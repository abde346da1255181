#include "Flyer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "simhost/Host.h"
#include "../render/Frame.h"
#include "../render/Panel.h"
#include "../render/PngFile.h"
#include "../scenario/Flight.h"
#include "../transcript/Transcript.h"

namespace simhost::app {

namespace {

using json = nlohmann::ordered_json;
using scenario::Event;
using scenario::EventKind;

// "1000" for whole seconds, "12.5" otherwise.
std::string Seconds(double t) {
  char text[32];
  const bool whole = t == std::floor(t) && std::fabs(t) < 1e15;
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.6g", t);
  return text;
}

json Nullable(const std::optional<bool>& value) { return value ? json(*value) : json(nullptr); }
json Nullable(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

std::optional<std::string> OpenBoxTitle(const Host& host) {
  if (!host.inputBox.IsOpen()) return std::nullopt;
  return host.inputBox.Current()->title;
}

// One flight: the world moved by the flight model, the open displays by their scenario names,
// and the outputs.
class FlightRun : public Cockpit {
 public:
  FlightRun(const scenario::Scenario& scenario, const FlightOptions& options, Host& host,
            transcript::Writer& transcript)
      : options_(options), host_(host), flight_(scenario, host.world), transcript_(transcript) {}

  void Step(double t, double step) {
    flight_.MoveTo(t);
    host_.Timestep(t, step);
  }

  void Carry(const Event& event, double t) override {
    CarryEvent(event, t);
    if (options_.pilot != nullptr) options_.pilot->Carried(event, t);
  }

  std::vector<std::pair<std::string, int>> OpenDisplays() const override {
    std::vector<std::pair<std::string, int>> open(displays_.begin(), displays_.end());
    std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return open;
  }

  std::vector<std::filesystem::path> TakePictures() { return std::move(pictures_); }

 private:
  void CarryEvent(const Event& event, double t) {
    switch (event.kind) {
      case EventKind::Focus:
        host_.world.SetFocus(flight_.Find(event.vessel));
        Log(t, event, {{"vessel", event.vessel}}, nullptr);
        break;
      case EventKind::Remove:
        host_.world.Remove(flight_.Find(event.vessel));
        Log(t, event, {{"vessel", event.vessel}}, nullptr);
        break;
      case EventKind::Open:
        Open(event, t);
        break;
      case EventKind::Close:
        if (HostDisplay* display = Display(event, t)) {
          host_.displays.Close(display->id);
          displays_.erase(event.display);
          Log(t, event, {{"display", event.display}}, nullptr);
        }
        break;
      case EventKind::Key:
        if (HostDisplay* display = Display(event, t)) {
          Command(t, event, {{"display", event.display}, {"key", event.key}},
                  [&] { return display->object->ConsumeKeyBuffered(event.key); });
        }
        break;
      case EventKind::Button:
        if (HostDisplay* display = Display(event, t)) {
          Command(t, event,
                  {{"display", event.display}, {"button", event.button}, {"flags", event.flags}},
                  [&] { return display->object->ConsumeButton(event.button, event.flags); });
        }
        break;
      case EventKind::Answer:
        Answer(event, t);
        break;
      case EventKind::Paint:
        if (HostDisplay* display = Display(event, t)) Paint(*display, event, t);
        break;
    }
  }

  void Log(double t, const Event& event, json arguments, json result) {
    transcript_.Write(transcript::EventObject(t, scenario::EventName(event.kind),
                                              std::move(arguments), std::move(result)));
  }

  // The display an event names, or null (logged) when it did not open.
  HostDisplay* Display(const Event& event, double t) {
    auto it = displays_.find(event.display);
    HostDisplay* display = it != displays_.end() ? host_.displays.Find(it->second) : nullptr;
    if (display == nullptr) {
      Log(t, event, {{"display", event.display}, {"skipped", "the display did not open"}}, nullptr);
    }
    return display;
  }

  void Open(const Event& event, double t) {
    OBJHANDLE vessel = event.vessel.empty() ? nullptr : flight_.Find(event.vessel);
    const std::optional<int> id = host_.OpenDisplay(event.width, event.height, vessel);
    if (id) displays_[event.display] = *id;
    json arguments = {{"display", event.display},
                      {"width", event.width},
                      {"height", event.height},
                      {"vessel", event.vessel.empty() ? json(nullptr) : json(event.vessel)}};
    Log(t, event, std::move(arguments), id ? json(*id) : json(nullptr));
  }

  // A key or button: the module's answer, and the input box if the command opened one.
  template <typename Call>
  void Command(double t, const Event& event, json arguments, Call call) {
    const bool wasOpen = host_.inputBox.IsOpen();
    const bool used = call();
    if (!wasOpen && host_.inputBox.IsOpen()) arguments["input_box"] = *OpenBoxTitle(host_);
    Log(t, event, std::move(arguments), used);
  }

  void Answer(const Event& event, double t) {
    json arguments = {{"text", Nullable(event.text)}, {"input_box", Nullable(OpenBoxTitle(host_))}};
    std::optional<bool> accepted;
    if (event.text) {
      accepted = host_.inputBox.Answer(*event.text);
    } else {
      host_.inputBox.Cancel();
    }
    Log(t, event, std::move(arguments), Nullable(accepted));
  }

  void Paint(HostDisplay& display, const Event& event, double t) {
    host_.displays.Paint(display.id);
    const render::Frame frame = render::Capture(display);
    char number[16];
    std::snprintf(number, sizeof number, "%03zu", pictures_.size() + 1);
    std::string name = number;
    name += '-';
    name += event.display;
    name += '-';
    if (event.picture.empty()) {
      name += 't';
      name += Seconds(t);
    } else {
      name += event.picture;
    }
    name += ".png";
    const std::filesystem::path path = options_.pictureDir / name;
    render::Surface panel =
        render::RenderPanel(frame, event.display + "   t = " + Seconds(t) + " s", options_.scale);
    const std::string error = render::WritePng(panel.get(), path.string());
    if (!error.empty()) throw FlightError(error);
    pictures_.push_back(path);
    transcript_.Write(transcript::PaintObject(t, event.display, frame, name));
  }

  const FlightOptions& options_;
  Host& host_;
  scenario::Flight flight_;
  transcript::Writer& transcript_;
  std::map<std::string, int, std::less<>> displays_;
  std::vector<std::filesystem::path> pictures_;
};

// Resets the host when the flight ends, however it ends.
struct HostSession {
  Host& host;
  explicit HostSession(Host& h) : host(h) {
    host.Reset();
    host.journal.enabled = false;  // a long flight would fill it with every call
  }
  ~HostSession() { host.Reset(); }
};

}  // namespace

long GridSteps(double step, double duration) {
  return static_cast<long>(std::ceil(duration / step - 1e-9));
}

FlightLog Fly(const scenario::Scenario& scenario, const FlightOptions& options) {
  Host& host = Host::Get();
  HostSession session(host);
  std::string error;
  if (!host.LoadModule(options.modulePath, error)) {
    throw FlightError(options.modulePath + ": cannot load the module: " + error);
  }
  std::error_code made;
  std::filesystem::create_directories(options.pictureDir, made);
  if (made)
    throw FlightError(options.pictureDir.string() +
                      ": cannot make the picture folder: " + made.message());
  if (options.transcriptPath.has_parent_path()) {
    std::filesystem::create_directories(options.transcriptPath.parent_path(), made);
  }
  const std::filesystem::path partial = options.transcriptPath.string() + ".partial";
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  if (!file) throw FlightError(options.transcriptPath.string() + ": cannot write the transcript");

  FlightLog log;
  log.transcript = options.transcriptPath;
  try {
    transcript::Writer transcript(file);
    transcript.Write({{"t", 0.0},
                      {"event", "load"},
                      {"module", options.modulePath},
                      {"result", host.Module().getModuleVersion()}});
    FlightRun run(scenario, options, host, transcript);
    const long grid = GridSteps(scenario.step, scenario.duration);
    std::size_t next = 0;
    double previous = 0.0;
    for (long n = 0; n <= grid; ++n) {
      const double t = n < grid ? static_cast<double>(n) * scenario.step : scenario.duration;
      run.Step(t, t - previous);
      previous = t;
      const double due =
          t + scenario.step * 1e-9;  // an event at 1000 s is due at a step of 999.9999999
      for (; next < scenario.events.size() && scenario.events[next].t <= due; ++next) {
        run.Carry(scenario.events[next], t);
      }
      if (options.progress) options.progress(t);
      if (options.pilot != nullptr) {
        const std::optional<double> upcoming =
            n < grid ? std::optional<double>(n + 1 < grid ? static_cast<double>(n + 1) * scenario.step
                                                          : scenario.duration)
                     : std::nullopt;
        if (!options.pilot->AfterStep(run, t, upcoming)) break;
      }
    }
    log.pictures = run.TakePictures();
    host.UnloadModule();
    file.close();
    if (!file) throw FlightError(options.transcriptPath.string() + ": cannot write the transcript");
    std::filesystem::rename(partial, options.transcriptPath, made);
    if (made)
      throw FlightError(options.transcriptPath.string() +
                        ": cannot write the transcript: " + made.message());
  } catch (...) {
    std::filesystem::remove(partial, made);
    throw;
  }
  return log;
}

}  // namespace simhost::app
