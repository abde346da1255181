#include "Flyer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <streambuf>

#include "../frame/Frame.h"
#include "../render/PictureWriter.h"
#include "../scenario/Flight.h"
#include "../scenario/JsonReader.h"
#include "../scenario/MessageText.h"
#include "../transcript/Transcript.h"
#include "simhost/CallGuard.h"
#include "simhost/Host.h"

namespace sim::app {

using simhost::Host;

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

// Picture files are numbered in paint order, with as many digits as the last number needs (three
// at least), so that they sort in that order however many there are.
int NumberDigits(const scenario::Scenario& scenario) {
  std::size_t paints = 0;
  for (const Event& event : scenario.events) paints += event.kind == EventKind::Paint ? 1 : 0;
  return std::max<int>(3, static_cast<int>(std::to_string(paints).size()));
}

std::string PictureName(std::size_t number, int digits, const Event& event, double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*zu", digits, number);
  std::string name = text;
  name += '-';
  name += event.display;
  name += '-';
  if (event.picture.empty()) {
    name += 't';
    name += Seconds(t);
  } else {
    name += event.picture;
  }
  return name + ".png";
}

// The time step at which the flight carries out an event at `t`: the first one at or after it.
double CarriedAt(const scenario::Scenario& scenario, double t) {
  const long grid = GridSteps(scenario.step, scenario.duration);
  const long n = std::max(0L, static_cast<long>(std::ceil(t / scenario.step - 1e-9)));
  return n < grid ? static_cast<double>(n) * scenario.step : scenario.duration;
}

// Everything the flight will write, checked before anything is: the folders, the transcript, and
// the name every picture will have.
void CheckOutputs(const scenario::Scenario& scenario, const FlightOptions& options,
                  output::OutputSet& outputs) {
  outputs.CheckFolder(options.pictureDir, "the pictures");
  outputs.Reserve(options.transcriptPath, "the transcript");
  const int digits = NumberDigits(scenario);
  std::size_t number = 0;
  for (const Event& event : scenario.events) {
    if (event.kind != EventKind::Paint) continue;
    outputs.Reserve(
        options.pictureDir / PictureName(++number, digits, event, CarriedAt(scenario, event.t)),
        "the picture");
  }
}

// The mode a display opens in: the one its open event names, or else the first the module
// registered, which for Corvane is "Corvane".
// A module that has since unregistered every mode gets no display.
std::string ModeOf(const Event& event, const Host& host) {
  if (!event.mode.empty()) return event.mode;
  const std::vector<simhost::RegisteredMode>& modes = host.displays.Modes();
  return modes.empty() ? std::string() : modes.front().name;
}

// Every display must open in a mode of the module's: one it did not register would leave the
// flight without a picture of it, so the scenario is refused before anything is flown or written.
void CheckModes(const scenario::Scenario& scenario, const Host& host,
                const std::string& modulePath) {
  const std::vector<simhost::RegisteredMode>& modes = host.displays.Modes();
  const scenario::Reader read(scenario.source);
  for (const Event& event : scenario.events) {
    if (event.kind != EventKind::Open) continue;
    if (modes.empty()) {
      read.Fail(event.path, "display " + scenario::Quoted(event.display) +
                                " cannot open: the module " + scenario::Quoted(modulePath) +
                                " registered no display mode");
    }
    if (event.mode.empty() || host.displays.FindMode(event.mode) != nullptr) continue;
    std::string registered;
    for (const simhost::RegisteredMode& mode : modes)
      registered += (registered.empty() ? "" : ", ") + scenario::Quoted(mode.name);
    read.Fail(scenario::Child(event.path, "mode"),
              "the module registered no mode " + scenario::Quoted(event.mode) + "; its " +
                  (modes.size() == 1 ? "mode is " : "modes are ") + registered);
  }
}

// The transcript's bytes go to its output file; a failed write is kept there, with its reason.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(output::OutputFile& file) : file_(file) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const bool written = size == 0 || file_.Write(pbase(), size);
    setp(buffer_, buffer_ + sizeof buffer_);
    return written ? 0 : -1;
  }

 private:
  output::OutputFile& file_;
  char buffer_[1 << 16];
};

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
  // Each paint goes to `paintOutputs` in their order.
  FlightRun(const scenario::Scenario& scenario, const FlightOptions& options, Host& host,
            transcript::Writer& transcript, std::vector<frame::PaintOutput*> paintOutputs)
      : options_(options),
        host_(host),
        flight_(scenario, host.world),
        transcript_(transcript),
        paintOutputs_(std::move(paintOutputs)),
        digits_(NumberDigits(scenario)) {}

  void Step(double t, double step) {
    flight_.MoveTo(t);
    host_.Timestep(t, step);
    StopOnHostFault(t, "");
  }

  void Carry(const Event& event, double t) override {
    CarryEvent(event, t);
    StopOnHostFault(t, event.display);
    if (options_.pilot != nullptr) options_.pilot->Carried(event, t);
  }

  std::vector<std::pair<std::string, int>> OpenDisplays() const override {
    std::vector<std::pair<std::string, int>> open(displays_.begin(), displays_.end());
    std::sort(open.begin(), open.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return open;
  }

 private:
  // Where the released host would have hung or crashed, the flight goes no further.
  void StopOnHostFault(double t, const std::string& display) {
    const std::optional<std::string>& fault = host_.Fault();
    if (!fault) return;
    std::string where = "at t = " + Seconds(t) + " s";
    if (!display.empty()) where += " on display " + json(display).dump();
    throw HostFaultError(where + ": " + *fault);
  }

  void CarryEvent(const Event& event, double t) {
    switch (event.kind) {
      case EventKind::Focus:
        Log(t, event,
            WithReopened({{"vessel", event.vessel}}, host_.SwitchFocus(flight_.Find(event.vessel))),
            nullptr);
        break;
      case EventKind::Remove:
        Log(t, event,
            WithReopened({{"vessel", event.vessel}},
                         host_.RemoveVessel(flight_.Find(event.vessel))),
            nullptr);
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
                  [&] { return host_.displays.ConsumeKeyBuffered(display->id, event.key); });
        }
        break;
      case EventKind::Button:
        if (HostDisplay* display = Display(event, t)) {
          Command(
              t, event,
              {{"display", event.display}, {"button", event.button}, {"flags", event.flags}},
              [&] { return host_.displays.ConsumeButton(display->id, event.button, event.flags); });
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

  // A focus switch resets the cockpit: the transcript names the cockpit displays the host
  // closed and opened again for the new focus, in the order it opened them.
  json WithReopened(json arguments, const std::vector<int>& ids) const {
    if (ids.empty()) return arguments;
    json names = json::array();
    for (int id : ids) {
      for (const auto& [name, open] : displays_) {
        if (open == id) names.push_back(name);
      }
    }
    arguments["closed_and_reopened"] = std::move(names);
    return arguments;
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
    const std::string mode = ModeOf(event, host_);
    const std::optional<int> id = host_.OpenDisplay(mode, event.width, event.height, vessel);
    if (id) displays_[event.display] = *id;
    json arguments = {{"display", event.display},
                      {"mode", mode},
                      {"width", event.width},
                      {"height", event.height},
                      {"vessel", event.vessel.empty() ? json(nullptr) : json(event.vessel)}};
    Log(t, event, std::move(arguments), id ? json(*id) : json(nullptr));
  }

  // A key or button: the module's answer, and the input box if the command opened one.
  template <typename Call>
  void Command(double t, const Event& event, json arguments, Call call) {
    const unsigned opened = host_.inputBox.OpenedCount();
    // The open input box takes every key, and a click closes it: neither reaches the display.
    if (host_.inputBox.IsOpen())
      arguments[event.kind == EventKind::Key ? "to_input_box" : "closed_input_box"] = true;
    const bool used = call();
    if (host_.inputBox.OpenedCount() != opened) arguments["input_box"] = *OpenBoxTitle(host_);
    Log(t, event, std::move(arguments), used);
  }

  void Answer(const Event& event, double t) {
    json arguments = {{"text", Nullable(event.text)}, {"input_box", Nullable(OpenBoxTitle(host_))}};
    std::optional<bool> accepted;
    if (event.text) {
      accepted = host_.inputBox.Answer(*event.text);
      // A refused name keeps the host's box open, holding the text as typed.
      if (accepted == false) arguments["kept_open"] = true;
    } else {
      host_.inputBox.Cancel();
    }
    Log(t, event, std::move(arguments), Nullable(accepted));
  }

  void Paint(HostDisplay& display, const Event& event, double t) {
    host_.displays.Paint(display.id);
    const frame::Frame frame = frame::Capture(display);
    const std::string name = PictureName(++paints_, digits_, event, t);
    const std::string caption = event.display + "   t = " + Seconds(t) + " s";
    const frame::Paint paint{t, event.display, name, caption, frame};
    for (frame::PaintOutput* output : paintOutputs_) output->OnPaint(paint);
  }

  const FlightOptions& options_;
  Host& host_;
  scenario::Flight flight_;
  transcript::Writer& transcript_;
  std::vector<frame::PaintOutput*> paintOutputs_;
  std::map<std::string, int, std::less<>> displays_;
  int digits_;
  std::size_t paints_ = 0;  // carried out so far, which numbers the pictures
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
  output::OutputSet ownOutputs;
  output::OutputSet& outputs = options.outputs != nullptr ? *options.outputs : ownOutputs;
  outputs.AddInput(options.modulePath, "the module");
  CheckOutputs(scenario, options, outputs);
  Host& host = Host::Get();
  HostSession session(host);
  std::string error;
  if (!host.LoadModule(options.modulePath, error)) {
    throw FlightError(options.modulePath + ": cannot load the module: " + error);
  }
  CheckModes(scenario, host, options.modulePath);
  // From here on, a failure takes back what this run wrote and made (the set, destroyed).
  outputs.MakeFolder(options.pictureDir, "the picture folder");
  output::OutputFile& file = outputs.Open(options.transcriptPath, "the transcript");
  auto failedWrite = [&] { return output::OutputError(file.Failure()); };

  FlightLog log;
  log.transcript = options.transcriptPath;
  OutputBuffer buffer(file);
  std::ostream stream(&buffer);
  transcript::Writer transcript(stream);
  int version = 0;
  {
    const simhost::ModuleCall call("GetModuleVersion");
    version = host.Module().getModuleVersion();
  }
  json modes = json::array();
  for (const simhost::RegisteredMode& mode : host.displays.Modes()) {
    modes.push_back({{"name", mode.name}, {"asked_key", mode.requestedKey}, {"key", mode.key}});
  }
  transcript.Write({{"t", 0.0},
                    {"event", "load"},
                    {"module", options.modulePath},
                    {"modes", std::move(modes)},
                    {"result", version}});
  // A live session gives up a picture it cannot write, tells the pilot, and flies on.
  render::PictureWriter::GiveUp giveUp;
  if (options.keepWhatCanBeWritten) {
    giveUp = [&options](const std::string& reason) {
      if (options.pilot != nullptr) options.pilot->NotWritten("the picture", reason);
    };
  }
  render::PictureWriter pictures(outputs, options.pictureDir, options.scale, std::move(giveUp));
  // The transcript first: it says what was painted whatever becomes of the picture, the same as
  // the session flown again says.
  std::vector<frame::PaintOutput*> paintOutputs = {&transcript, &pictures};
  paintOutputs.insert(paintOutputs.end(), options.paintOutputs.begin(), options.paintOutputs.end());
  FlightRun run(scenario, options, host, transcript, std::move(paintOutputs));
  const long grid = GridSteps(scenario.step, scenario.duration);
  std::size_t next = 0;
  double previous = 0.0;
  bool transcriptGivenUp = false;
  for (long n = 0; n <= grid; ++n) {
    const double t = n < grid ? static_cast<double>(n) * scenario.step : scenario.duration;
    run.Step(t, t - previous);
    previous = t;
    const double due =
        t + scenario.step * 1e-9;  // an event at 1000 s is due at a step of 999.9999999
    for (; next < scenario.events.size() && scenario.events[next].t <= due; ++next) {
      run.Carry(scenario.events[next], t);
    }
    if (!file.Reason().empty() && !transcriptGivenUp) {
      if (!options.keepWhatCanBeWritten) throw failedWrite();
      transcriptGivenUp = true;
      outputs.Abandon(file, file.Reason());
      if (options.pilot != nullptr) options.pilot->NotWritten("the transcript", file.Reason());
    }
    if (options.progress) options.progress(t);
    if (options.pilot != nullptr) {
      const std::optional<double> upcoming =
          n < grid ? std::optional<double>(n + 1 < grid ? static_cast<double>(n + 1) * scenario.step
                                                        : scenario.duration)
                   : std::nullopt;
      if (!options.pilot->AfterStep(run, t, upcoming)) {
        if (upcoming) log.endedEarlyAt = t;
        break;
      }
    }
  }
  host.UnloadModule();
  stream.flush();
  if (options.keepWhatCanBeWritten) {
    log.unwritten = pictures.NotBegun();
    for (std::string& failure : outputs.CommitWhatCan())
      log.unwritten.push_back(std::move(failure));
    log.pictures = pictures.Written();
    return log;
  }
  if (!file.Close()) throw failedWrite();
  outputs.Commit();
  log.pictures = pictures.Written();
  return log;
}

}  // namespace sim::app
