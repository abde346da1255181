// corvane-sim --live from the command line's point of view: opens the window, flies the scenario
// in it with the user at the controls, and says what was written and how long frames took.
#pragma once

#include <string>

#include "LivePilot.h"
#include "sim/app/Flyer.h"

namespace simhost::live {

struct LiveCommand {
  double refresh = 1.0;
  std::string recordPath;
  std::string scriptPath;  // the test hook's steps; empty: none
};

// Throws LiveError (no window: the message is the one line to print), ScriptError and what Fly
// throws.
app::FlightLog FlyLive(const scenario::Scenario& scenario, app::FlightOptions options,
                       const LiveCommand& command, FrameTimes& times);

// The window library built beside the running program.
std::string WindowLibraryBesideProgram();

}  // namespace simhost::live
