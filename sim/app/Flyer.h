// Flies a scenario with the module loaded into the stand-in host: each time step moves the world
// (trajectories, atmospheres), runs the module's time step, then carries out the events due by
// then in file order. Each paint becomes a PNG of the display in its panel, and everything goes
// into the transcript.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../render/PictureScale.h"
#include "../scenario/Scenario.h"

namespace simhost::app {

struct FlightOptions {
  std::string modulePath;
  std::filesystem::path pictureDir;
  std::filesystem::path transcriptPath;
  // Picture pixels per display pixel, kSmallestScale to kLargestScale.
  int scale = render::kDefaultScale;
  // Called after every time step with its simulation time.
  std::function<void(double t)> progress;
};

struct FlightLog {
  std::vector<std::filesystem::path> pictures;
  std::filesystem::path transcript;
};

// The module cannot be loaded, or an output cannot be written; the message names the file.
class FlightError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FlightError. The module is loaded fresh for the flight and unloaded after it; the host
// is reset before and after. The transcript appears only once the whole flight is done.
FlightLog Fly(const scenario::Scenario& scenario, const FlightOptions& options);

// The steps at 0, step, 2 step ... that come before the duration: the flight takes these and one
// more at the duration itself.
long GridSteps(double step, double duration);

}  // namespace simhost::app
