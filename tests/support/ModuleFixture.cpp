#include "ModuleFixture.h"

#include <chrono>
#include <cmath>

#include "ModuleBinary.h"
#include "simhost/CallGuard.h"

namespace corvane_test {

simhost::Ambient InAtmosphere(OBJHANDLE body, double altitude, double temperature, double pressure,
                              double density) {
  return {body, body, altitude, temperature, pressure, density};
}

simhost::Ambient InVacuum(OBJHANDLE body, double altitude) {
  return {body, nullptr, altitude, 0.0, 0.0, 0.0};
}

void ModuleTest::SetUp() {
#if !defined(_WIN32)
  // A module that crashes, exits or never returns ends the test program with the host's report
  // and exit status 3. The bound leaves room for the slowest tier (valgrind).
  static const bool guarded = [] {
    simhost::CallGuardOptions options;
    options.program = "module test";
    simhost::InstallCallGuard(options);
    simhost::SetCallBound(std::chrono::seconds(60));
    return true;
  }();
  static_cast<void>(guarded);
#endif
  host.Reset();
}

void ModuleTest::TearDown() {
  // Whatever the case checked, a module that would have hung or crashed the host fails it.
  EXPECT_FALSE(host.Fault().has_value()) << *host.Fault();
  host.Reset();
}

void ModuleTest::Load() {
  const std::string path = ModuleBinaryPath();
  ASSERT_FALSE(ModuleBinaryInProcess(path)) << "the module is still loaded from an earlier case";
  std::string error;
  ASSERT_TRUE(host.LoadModule(path, error)) << error;
}

void ModuleTest::Unload() {
  ASSERT_TRUE(host.UnloadModule()) << "the module stayed in the process";
}

void ModuleTest::MakeDefaultWorld() {
  earth = world.AddBody("Earth");
  shuttle = world.AddVessel("Shuttle", InAtmosphere(earth, 10000.0, 223.25, 26436.0, 0.41351));
  world.SetFocus(shuttle);
}

OBJHANDLE ModuleTest::AddBuran() {
  return world.AddVessel("Buran", InAtmosphere(earth, 3000.0, 268.66, 70121.0, 0.9093));
}

std::vector<double> ModuleTest::StepAndListSamples(double from, double to, double step) {
  std::vector<double> sampled;
  const int steps = static_cast<int>(std::lround((to - from) / step));
  for (int n = 0; n <= steps; ++n) {
    const double t = from + n * step;
    host.journal.Clear();
    Step(t);
    if (!host.journal.Matching("VESSEL::GetAltitude").empty()) sampled.push_back(t);
  }
  return sampled;
}

int ModuleTest::Open(std::uint32_t width, std::uint32_t height, OBJHANDLE vessel) {
  std::optional<int> id = host.OpenDisplay(width, height, vessel);
  EXPECT_TRUE(id.has_value()) << "the module gave no display object";
  return id.value_or(-1);
}

std::span<const float> ModuleTest::Buffer(int id, Quantity quantity) {
  // Graphs 0, 1 and 2 plot temperature, pressure and density (y) against altitude (x).
  const auto& graphs = Display(id).graphs->graphs;
  switch (quantity) {
    case Quantity::Altitude:
      return {graphs.at(0).plots.at(0).x, 200};
    case Quantity::Temperature:
      return {graphs.at(0).plots.at(0).y, 200};
    case Quantity::Pressure:
      return {graphs.at(1).plots.at(0).y, 200};
    case Quantity::Density:
      return {graphs.at(2).plots.at(0).y, 200};
  }
  return {};
}

int ModuleTest::SampleIndex(int id) {
  return *Display(id).graphs->graphs.at(0).plots.at(0).ringStart;
}

}  // namespace corvane_test
