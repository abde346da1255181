#include "Host.h"

namespace simhost {

Host& Host::Get() {
  static Host host;
  return host;
}

bool Host::LoadModule(const std::string& path, std::string& error) {
  if (!loader_.Load(path, error)) return false;
  Module().initModule(static_cast<HINSTANCE>(loader_.Handle()));
  return true;
}

bool Host::UnloadModule() {
  displays.CloseAll();
  inputBox.Cancel();  // its callback lives in the module
  const bool gone = loader_.Unload();
  displays.ForgetModes();
  return gone;
}

void Host::Timestep(double simulationTime, double step) {
  Module().timestep(simulationTime, step, 51544.5 + simulationTime / 86400.0);
}

std::optional<int> Host::OpenDisplay(std::uint32_t width, std::uint32_t height, OBJHANDLE vessel) {
  // A cockpit display always belongs to a vessel: without one there is nothing to open.
  SimObject* owner = world.LiveVessel(vessel != nullptr ? vessel : world.Focus());
  if (owner == nullptr) return std::nullopt;
  return displays.Open("Corvane", width, height, owner->vessel.get());
}

void Host::Reset() {
  if (loader_.Loaded()) UnloadModule();
  displays.Clear();
  inputBox.Cancel();
  world.Clear();
  journal.Clear();
  journal.enabled = true;
  initLibInstance.reset();
  date2IntOverride.reset();
  hiddenExports.clear();
  exportAliases.clear();
}

}  // namespace simhost
