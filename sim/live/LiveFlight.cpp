#include "LiveFlight.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "WindowLibrary.h"

namespace sim::live {

std::string WindowLibraryBesideProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const char* name = "corvane-sim-window.so";
  return (error ? std::filesystem::path(name) : self.parent_path() / name).string();
}

app::FlightLog FlyLive(const scenario::Scenario& scenario, app::FlightOptions options,
                       const LiveCommand& command, FrameTimes& times) {
  LiveOptions live;
  live.scale = options.scale;
  live.refresh = command.refresh;
  live.recordPath = command.recordPath;
  live.name = std::filesystem::path(scenario.source).filename().string();
  output::OutputSet ownOutputs;
  live.outputs = options.outputs != nullptr ? options.outputs : &ownOutputs;
  options.outputs = live.outputs;
  // An hour at the controls is not thrown away for one picture the disk had no room for.
  options.keepWhatCanBeWritten = true;
  // Checked with the flight's outputs, before the window opens.
  if (!live.recordPath.empty()) live.outputs->Reserve(live.recordPath, "the session record");
  if (!command.scriptPath.empty()) live.script = LoadTestScript(command.scriptPath);

  WindowFailure failure;
  std::unique_ptr<Window> window = OpenWindow(
      WindowLibraryBesideProgram(), live.name + " - Corvane (corvane-sim --live)", failure);
  if (window == nullptr) throw LiveError(failure.message);
  LivePilot pilot(*window, scenario, std::move(live));
  options.pilot = &pilot;
  options.paintOutputs.push_back(&pilot);
  options.progress = nullptr;
  app::FlightLog log = app::Fly(scenario, options);
  times = pilot.Times();
  times.renderer = window->Renderer();
  // A session the window or a signal ended is complete all the same; one line says what ended it.
  if (!pilot.EndedBy().empty())
    std::fprintf(stderr, "corvane-sim: %s: the session ended as Ctrl+Q ends it\n",
                 pilot.EndedBy().c_str());
  return log;
}

}  // namespace sim::live
