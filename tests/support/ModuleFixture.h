// A test that loads the module binary fresh into the stand-in host, drives it as the host would
// and observes what it asks of the host and what it draws.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "NamedCases.h"
#include "simhost/Host.h"

namespace corvane_test {

// A vessel flying at `altitude` m over `body`, inside its atmosphere, with these ambient values.
simhost::Ambient InAtmosphere(OBJHANDLE body, double altitude, double temperature, double pressure,
                              double density);
// A vessel over `body` (or over nothing, when null) with no atmosphere around it.
simhost::Ambient InVacuum(OBJHANDLE body, double altitude);

// The quantities recorded, in the module's buffer order.
enum class Quantity { Altitude, Temperature, Pressure, Density };

using test_support::CaseName;
using test_support::PrintTo;

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  simhost::Host& host = simhost::Host::Get();
  simhost::World& world = host.world;

  // Loads the module binary (asserting it was not already in the process) and calls InitModule.
  void Load();
  void Unload();

  // The default world: the body "Earth" and the focus vessel "Shuttle" in its atmosphere.
  OBJHANDLE earth = nullptr;
  OBJHANDLE shuttle = nullptr;
  void MakeDefaultWorld();
  // A second vessel of the default world, "Buran", at 3 km over Earth.
  OBJHANDLE AddBuran();

  void Step(double simulationTime) { host.Timestep(simulationTime); }
  // Steps from `from` to `to` inclusive, `step` apart; returns the times at which a sample was
  // written (seen as the module reading the target's altitude).
  std::vector<double> StepAndListSamples(double from, double to, double step);

  int Open(std::uint32_t width = 256, std::uint32_t height = 256, OBJHANDLE vessel = nullptr);
  HostDisplay& Display(int id) { return host.displays.Get(id); }
  MFD& Object(int id) { return *Display(id).object; }
  const simhost::Canvas& Paint(int id) { return host.displays.Paint(id); }
  bool Press(int id, int button, int event = 1) { return Object(id).ConsumeButton(button, event); }
  bool Key(int id, std::uint32_t key) { return Object(id).ConsumeKeyBuffered(key); }

  // What the module's buffers hold, read through the plots of display `id` as the host reads them.
  std::span<const float> Buffer(int id, Quantity quantity);
  int SampleIndex(int id);
};

}  // namespace corvane_test
