// Flies a scenario with the module loaded into the stand-in host: each time step moves the world
// (trajectories, atmospheres), runs the module's time step, then carries out the events due by
// then in file order. Each paint goes to the flight's outputs in turn: the pictures (a PNG of the
// display in its panel), the transcript (where everything else goes too), then any the caller
// adds (the live window).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../frame/PaintOutput.h"
#include "../output/OutputSet.h"
#include "../render/PictureScale.h"
#include "../scenario/Scenario.h"

namespace sim::app {

// What someone at the controls can do during a flight: carry an event now, just as the scenario's
// own events are carried (logged in the transcript with the module's answer).
class Cockpit {
 public:
  virtual void Carry(const scenario::Event& event, double t) = 0;
  // The open displays by their scenario names and host ids, in the order they were opened.
  virtual std::vector<std::pair<std::string, int>> OpenDisplays() const = 0;

 protected:
  ~Cockpit() = default;
};

// Someone at the controls while the flight goes on (corvane-sim --live): given the cockpit after
// each step and the events due by then, it may take its time there (to fly in real time) and act
// on the displays.
class Pilot {
 public:
  virtual ~Pilot() = default;
  // `next` is the next step's time, or none after the last step: the flight then holds for as
  // long as this call lasts. False ends the flight after this step.
  virtual bool AfterStep(Cockpit& cockpit, double t, std::optional<double> next) = 0;
  // Every event carried, the scenario's and the pilot's, in order, right after it was carried.
  virtual void Carried(const scenario::Event& event, double t) = 0;
  // With keepWhatCanBeWritten: an output `what` ("the picture", "the transcript") could not be
  // written, for `reason` (the system's: "No space left on device"); the flight goes on.
  virtual void NotWritten(const std::string& /*what*/, const std::string& /*reason*/) {}
};

struct FlightOptions {
  std::string modulePath;
  std::filesystem::path pictureDir;
  std::filesystem::path transcriptPath;
  // Picture pixels per display pixel, kSmallestScale to kLargestScale.
  int scale = render::kDefaultScale;
  // Called after every time step with its simulation time.
  std::function<void(double t)> progress;
  Pilot* pilot = nullptr;  // none: the flight runs as fast as it can
  // The run's outputs, when the caller has inputs or outputs of its own to add (the scenario
  // file, a session record): the flight's join them and all are committed together at its end.
  // None: the flight's own.
  output::OutputSet* outputs = nullptr;
  // A live session's: a picture or the transcript that cannot be written is given up, the pilot
  // told, and the flight goes on; at the end what can be written is kept (FlightLog::unwritten
  // names the rest). Otherwise the flight's outputs are all written or none.
  bool keepWhatCanBeWritten = false;
  // More outputs of every paint the flight carries out, after the pictures and the transcript.
  std::vector<frame::PaintOutput*> paintOutputs;
};

struct FlightLog {
  std::vector<std::filesystem::path> pictures;
  std::filesystem::path transcript;
  // The time of the last step flown when the pilot ended the flight before its end.
  std::optional<double> endedEarlyAt;
  // With keepWhatCanBeWritten, the outputs that could not be written, one "PATH: cannot write
  // WHAT: REASON" line each; `pictures` holds only those written.
  std::vector<std::string> unwritten;
};

// The module cannot be loaded; the message names the file. (An output that cannot be written
// throws output::OutputError.)
class FlightError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stand-in host found that the released host would have hung for good or crashed: "at t =
// 35 s on display "mfd": the host would hang: ...". The flight stops there, leaving no output.
class HostFaultError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FlightError, HostFaultError and output::OutputError. The module is loaded fresh for the
// flight and unloaded after it; the host is reset before and after. The pictures and the
// transcript appear only once the whole flight is done.
FlightLog Fly(const scenario::Scenario& scenario, const FlightOptions& options);

// The steps at 0, step, 2 step ... that come before the duration: the flight takes these and one
// more at the duration itself.
long GridSteps(double step, double duration);

}  // namespace sim::app
