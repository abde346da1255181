#include "LiveFlight.h"

#include <filesystem>
#include <system_error>

#include "WindowLibrary.h"

namespace simhost::live {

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
  if (!command.scriptPath.empty()) live.script = LoadTestScript(command.scriptPath);

  WindowFailure failure;
  std::unique_ptr<Window> window = OpenWindow(
      WindowLibraryBesideProgram(), live.name + " - Corvane (corvane-sim --live)", failure);
  if (window == nullptr) throw LiveError(failure.message);
  LivePilot pilot(*window, scenario, std::move(live));
  options.pilot = &pilot;
  options.progress = nullptr;
  app::FlightLog log = app::Fly(scenario, options);
  times = pilot.Times();
  times.renderer = window->Renderer();
  return log;
}

}  // namespace simhost::live
