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

// Marks a case that watches the module through system calls that only the stand-in host provides
// on ELF systems: its GDI text output (the canvas's texts, SetTextColor and TextOutA in the
// journal), its own-export lookup (GetProcAddress in the journal, hidden exports) or its
// allocator's counts. On Windows the module calls the system's own, which record nothing; there
// the case is skipped, by name and with this reason in every run, and tests/windows checks the
// same behaviour through the system: the paint's pixels, and module builds without ExitModule.
#if defined(_WIN32)
#define NEEDS_STAND_IN_SYSTEM_CALLS(what) \
  GTEST_SKIP() << "watches " what         \
                  " through the stand-in's system calls; on Windows see tests/windows"
#else
#define NEEDS_STAND_IN_SYSTEM_CALLS(what) static_cast<void>(0)
#endif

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
  // The display's operations, called as the host calls them (in the module's ABI).
  const simhost::Canvas& Paint(int id) { return host.displays.Paint(id); }
  bool Press(int id, int button, int event = 1) {
    return host.displays.ConsumeButton(id, button, event);
  }
  bool Key(int id, DWORD key) { return host.displays.ConsumeKeyBuffered(id, key); }
  const char* Label(int id, int button) { return host.displays.ButtonLabel(id, button); }
  int Menu(int id, const MFDBUTTONMENU** menu) { return host.displays.ButtonMenu(id, menu); }

  // What the module's buffers hold, read through the plots of display `id` as the host reads them.
  std::span<const float> Buffer(int id, Quantity quantity);
  int SampleIndex(int id);
};

}  // namespace corvane_test
