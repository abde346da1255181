// The host may call ExitModule itself while displays are still open (the module's unload
// notification calls it again later). The buffers are gone from then on: the open displays'
// commands, paints and input box, the recorder and the final unload must not touch them.
#include "support/Allocations.h"
#include "support/ModuleFixture.h"

namespace corvane_test {
namespace {

using EarlyExit = ModuleTest;

TEST_F(EarlyExit, DisplaysOpenAcrossExitModuleStayHarmless) {
  MakeDefaultWorld();
  AddBuran();
  Load();
  const int display = Open();
  for (double t = 0.0; t <= 20.0; t += 5.0) Step(t);
  host.Module().exitModule(nullptr);
  EXPECT_EQ(allocations::LiveNothrow(), 0) << "the display lives in storage kept from load";
  EXPECT_TRUE(host.displays.Modes().empty());

  // Every command still answers; the clear command finds no buffers to clear. TGT comes last: a
  // click while its box is open only closes the box.
  for (int button : {1, 2, 3, 4, 0}) EXPECT_TRUE(Press(display, button)) << "button " << button;
  EXPECT_EQ(host.inputBox.Answer("Buran"), true);
  const simhost::Canvas& canvas = Paint(display);
  EXPECT_EQ(canvas.title, "Atmosphere: Earth     PAUSED");
  host.journal.Clear();
  for (double t = 25.0; t <= 60.0; t += 5.0) Step(t);
  EXPECT_TRUE(host.journal.Lines().empty()) << "the recorder ran without buffers";
  EXPECT_EQ(SampleIndex(display), 5);

  Unload();
  EXPECT_TRUE(host.journal.Matching("oapiUnregisterMFDMode").empty()) << "unregistered twice";
  EXPECT_EQ(allocations::LiveNothrow(), 0);
}

}  // namespace
}  // namespace corvane_test
