// The fuzzer's module image: written back after a run of the module, it gives the next
// InitModule the state of a fresh load, which ExitModule and InitModule alone do not.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fuzz/ModuleImage.h"
#include "simhost/Host.h"

namespace corvane_fuzz {
namespace {

constexpr std::uint32_t kPlotKey = 50;
constexpr std::uint32_t kPauseKey = 25;

class ModuleImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Reset();
    const OBJHANDLE earth = host.world.AddBody("Earth");
    host.world.AddVessel("Shuttle", {earth, earth, 10000.0, 223.25, 26436.0, 0.41351});
    std::string error;
    ASSERT_TRUE(host.Loader().Load(CORVANE_MODULE_PATH, error)) << error;
    image = ModuleImage::Capture(host.Loader().Handle(), error);
    ASSERT_TRUE(image.has_value()) << error;
  }
  void TearDown() override { host.Reset(); }

  void Start() { host.Module().initModule(static_cast<HINSTANCE>(host.Loader().Handle())); }
  void Stop() {
    host.displays.CloseAll();
    host.Module().exitModule(static_cast<HINSTANCE>(host.Loader().Handle()));
  }

  // A run that leaves its marks in the module's memory: plot mode 2, paused, the version kept,
  // a sample recorded.
  void RunAndStop() {
    Start();
    const int display = host.OpenDisplay(256, 256).value();
    MFD& object = *host.displays.Get(display).object;
    object.ConsumeKeyBuffered(kPlotKey);
    object.ConsumeKeyBuffered(kPlotKey);
    object.ConsumeKeyBuffered(kPauseKey);
    host.Module().getModuleVersion();
    host.Timestep(0.0);
    Stop();
  }

  // What the next start shows: the title and the graph title of a paint, and whether the version
  // is asked of the host again.
  struct Seen {
    std::string title;
    std::string graph;
    bool asksVersion;
  };
  Seen StartAndLook() {
    Start();
    const int display = host.OpenDisplay(256, 256).value();
    const simhost::Canvas& canvas = host.displays.Paint(display);
    Seen seen{canvas.title.value_or(""), canvas.plots.empty() ? "" : *canvas.plots[0].title, false};
    host.journal.Clear();
    host.Module().getModuleVersion();
    seen.asksVersion = !host.journal.Matching("Date2Int(").empty();
    Stop();
    return seen;
  }

  simhost::Host& host = simhost::Host::Get();
  std::optional<ModuleImage> image;
};

TEST_F(ModuleImageTest, WrittenBackItStartsTheModuleAsAFreshLoadDoes) {
  RunAndStop();
  image->Restore();
  const Seen seen = StartAndLook();
  EXPECT_EQ(seen.title, "Atmosphere: Earth     Tgt: Shuttle");
  EXPECT_EQ(seen.graph, "Temperature");  // plot mode 0
  EXPECT_TRUE(seen.asksVersion);
}

TEST_F(ModuleImageTest, WithoutItTheRunBeforeShows) {
  // ResetState keeps the plot mode, and the version stays kept: only a fresh load clears them.
  RunAndStop();
  const Seen seen = StartAndLook();
  EXPECT_EQ(seen.graph, "Density");  // plot mode 2
  EXPECT_FALSE(seen.asksVersion);
}

}  // namespace
}  // namespace corvane_fuzz
