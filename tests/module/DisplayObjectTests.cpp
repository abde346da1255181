// Creating displays through the mode's message handler, and the six graphs each sets up.
#include "support/ModuleFixture.h"

namespace corvane_test {

struct GraphRow {
  const char* name;
  int graph;
  Quantity x;
  Quantity y;
  const char* xTitle;
  const char* yTitle;
};

namespace {

using DisplayObject = ModuleTest;

MFDMessageProc Handler(simhost::Host& host) { return host.displays.FindMode("Corvane")->handler; }

TEST_F(DisplayObject, MessagesOtherThanOpenedCreateNothing) {
  MakeDefaultWorld();
  Load();
  VESSEL* vessel = world.Find(shuttle)->vessel.get();
  for (std::uint32_t msg : {0u, 2u, 3u, 0xFFFFFFFFu}) {
    host.journal.Clear();
    EXPECT_EQ(Handler(host)(msg, 7, 256u | (256u << 16), reinterpret_cast<LPARAM>(vessel)), 0)
        << "message " << msg;
    EXPECT_TRUE(host.journal.Lines().empty()) << "message " << msg;
  }
}

// The released hosts send message 4 first, with the size and the mode's registration; a handler
// that gave an object there would have the host skip message 1. This one declines it.
TEST_F(DisplayObject, OpenedExMessageIsDeclinedSoTheHostSendsMessageOne) {
  MakeDefaultWorld();
  Load();
  VESSEL* vessel = world.Find(shuttle)->vessel.get();
  char name[] = "Corvane";
  MFDMODESPECEX spec{name, OAPI_KEY_M, nullptr, Handler(host)};
  MFDMODEOPENSPEC open{256, 256, &spec};
  host.journal.Clear();
  EXPECT_EQ(Handler(host)(OAPI_MSG_MFD_OPENEDEX, 7, reinterpret_cast<WPARAM>(&open),
                          reinterpret_cast<LPARAM>(vessel)),
            0);
  EXPECT_TRUE(host.journal.Lines().empty());
  EXPECT_EQ(Display(Open()).openMessage, static_cast<int>(OAPI_MSG_MFD_OPENED));
}

TEST_F(DisplayObject, WparamCarriesWidthLowAndHeightHigh) {
  MakeDefaultWorld();
  Load();
  host.journal.Clear();
  const int display = Open(256, 200);
  EXPECT_EQ(
      host.journal.Lines().front(),
      "GraphMFD::GraphMFD(256, 200, " + simhost::Hex(world.Find(shuttle)->vessel.get()) + ")");
  const simhost::Canvas& canvas = Paint(display);
  ASSERT_EQ(canvas.plots.size(), 1u);
  EXPECT_EQ(canvas.plots[0].top, 70);
  EXPECT_EQ(canvas.plots[0].bottom, 198);
}

TEST_F(DisplayObject, ConstructorPointsTheTargetAtTheFocusThenShowsItsOwnVesselsBody) {
  MakeDefaultWorld();
  const OBJHANDLE mars = world.AddBody("Mars");
  const OBJHANDLE rover = world.AddVessel("Rover", InAtmosphere(mars, 100.0, 210.0, 690.0, 0.0158));
  Load();
  host.journal.Clear();
  Open(256, 256, rover);
  std::vector<std::string> head(host.journal.Lines().begin(), host.journal.Lines().begin() + 8);
  EXPECT_THAT(head, ::testing::ElementsAre(
                        ::testing::StartsWith("GraphMFD::GraphMFD(256, 256, "),
                        "oapiGetFocusObject() -> Shuttle",
                        ::testing::StartsWith("oapiGetVesselInterface(Shuttle)"),
                        "VESSEL::GetSurfaceRef(Shuttle) -> Earth", "oapiGetObjectName(Earth, 30)",
                        "oapiGetObjectName(Shuttle, 30)", "VESSEL::GetSurfaceRef(Rover) -> Mars",
                        "oapiGetObjectName(Mars, 30)"));
}

class GraphSet : public ModuleTest, public ::testing::WithParamInterface<GraphRow> {};

TEST_P(GraphSet, PlotsPointAtTheSharedBuffersAndRingStart) {
  const GraphRow& c = GetParam();
  MakeDefaultWorld();
  Load();
  const int first = Open();
  const int second = Open();
  const auto& graphs = Display(first).graphs->graphs;
  ASSERT_EQ(graphs.size(), 6u);
  const simhost::GraphRecord& graph = graphs[c.graph];
  EXPECT_EQ(graph.axisTitle[0], c.xTitle);
  EXPECT_EQ(graph.axisTitle[1], c.yTitle);
  ASSERT_EQ(graph.plots.size(), 1u);
  const simhost::PlotRecord& plot = graph.plots[0];
  EXPECT_EQ(plot.x, Buffer(first, c.x).data());
  EXPECT_EQ(plot.y, Buffer(first, c.y).data());
  EXPECT_EQ(plot.count, 200);
  EXPECT_EQ(plot.colour, 1);
  // Every graph of every display reads the same ring start and the same buffers.
  const simhost::PlotRecord& other = Display(second).graphs->graphs[c.graph].plots.at(0);
  EXPECT_EQ(plot.ringStart, graphs[0].plots[0].ringStart);
  EXPECT_EQ(other.ringStart, plot.ringStart);
  EXPECT_EQ(other.x, plot.x);
  EXPECT_EQ(other.y, plot.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphSet,
    ::testing::Values(GraphRow{"TemperatureOverAltitude", 0, Quantity::Altitude,
                               Quantity::Temperature, "Altitude: km", "Temp: K"},
                      GraphRow{"PressureOverAltitude", 1, Quantity::Altitude, Quantity::Pressure,
                               "Altitude: km", "Pres: N/m2"},
                      GraphRow{"DensityOverAltitude", 2, Quantity::Altitude, Quantity::Density,
                               "Altitude: km", "Dens: kg/m3"},
                      GraphRow{"AltitudeOverTemperature", 3, Quantity::Temperature,
                               Quantity::Altitude, "Temp: K", "Altitude: km"},
                      GraphRow{"AltitudeOverPressure", 4, Quantity::Pressure, Quantity::Altitude,
                               "Pres: N/m2", "Altitude: km"},
                      GraphRow{"AltitudeOverDensity", 5, Quantity::Density, Quantity::Altitude,
                               "Dens: kg/m3", "Altitude: km"}),
    CaseName());

TEST_F(DisplayObject, GraphsAreSetUpInOrderAxisXBeforeY) {
  MakeDefaultWorld();
  Load();
  host.journal.Clear();
  Open();
  const auto calls = host.journal.Matching("GraphMFD::");
  ASSERT_EQ(calls.size(), 1u + 6u * 4u);
  for (int g = 0; g < 6; ++g) {
    const std::string n = std::to_string(g);
    EXPECT_EQ(calls[1 + 4 * g], "GraphMFD::AddGraph() -> " + n);
    EXPECT_THAT(calls[2 + 4 * g], ::testing::StartsWith("GraphMFD::SetAxisTitle(" + n + ", 0, "));
    EXPECT_THAT(calls[3 + 4 * g], ::testing::StartsWith("GraphMFD::SetAxisTitle(" + n + ", 1, "));
    EXPECT_THAT(calls[4 + 4 * g], ::testing::StartsWith("GraphMFD::AddPlot(" + n + ", "));
  }
}

TEST_F(DisplayObject, TwoDisplaysShareModeAxesPauseAndTarget) {
  MakeDefaultWorld();
  AddBuran();
  Load();
  const int first = Open();
  Key(first, OAPI_KEY_T);
  ASSERT_EQ(host.inputBox.Answer("Buran"), true);
  const int second = Open();  // resets the target to the focus, for both
  Press(first, 1);
  Press(first, 2);
  EXPECT_EQ(Paint(second).plots.at(0).graph, 4);
  Press(second, 3);
  EXPECT_EQ(Paint(first).title, "Atmosphere: Earth     PAUSED");
  Press(second, 3);
  EXPECT_EQ(Paint(first).title, "Atmosphere: Earth     Tgt: Shuttle");
}

TEST_F(DisplayObject, ClosingAndReopeningKeepsTheSamples) {
  MakeDefaultWorld();
  Load();
  int display = Open();
  for (int n = 0; n < 10; ++n) Step(5.0 * n);
  host.displays.Close(display);
  Step(50.0);  // recording goes on with no display open
  display = Open();
  EXPECT_EQ(SampleIndex(display), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Buffer(display, Quantity::Altitude)[i], 10.0f) << i;
}

// The host switches a display to another mode by creating the new display first, with the same
// id, and closing the old one after it: the old display's going must leave the new one whole.
TEST_F(DisplayObject, SwitchingADisplayToThisModeAgainOrAwayAndBackKeepsItWorking) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  for (int n = 0; n < 10; ++n) Step(5.0 * n);
  Key(display, OAPI_KEY_M);
  ASSERT_TRUE(host.displays.Switch(display, "Corvane"));
  const simhost::Canvas& again = Paint(display);
  EXPECT_EQ(again.title, "Atmosphere: Earth     Tgt: Shuttle");
  ASSERT_EQ(again.plots.size(), 1u);
  EXPECT_EQ(again.plots.at(0).graph, 1) << "the plot mode is the module's, not the display's";
  EXPECT_EQ(SampleIndex(display), 10);
  ASSERT_TRUE(host.displays.Switch(display, "Map"));
  ASSERT_TRUE(host.displays.Switch(display, "Corvane"));
  Step(50.0);
  EXPECT_EQ(SampleIndex(display), 11);
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[10], 10.0f);
  EXPECT_EQ(Paint(display).plots.size(), 1u);
}

// Corvane keeps the base's defaults for the calls of held keys and of scenarios: it uses no held
// key, saves nothing into a scenario and reads nothing from one; a display restored from a
// scenario (ReadStatus, no RecallStatus) shows what a display opened anew shows, from the
// module-wide state.
TEST_F(DisplayObject, HeldKeysAndScenariosLeaveTheDisplayAsItWas) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  for (int n = 0; n < 10; ++n) Step(5.0 * n);
  Key(display, OAPI_KEY_M);  // a plot mode of the module's own, kept across displays
  const simhost::Canvas before = Paint(display);
  host.journal.Clear();
  for (DWORD key = 0x01; key <= 0x58; ++key) {
    simhost::KeyStates held;
    held.Press(simhost::kLeftShift);
    held.Press(key);
    EXPECT_FALSE(host.displays.ConsumeKeyImmediate(display, held)) << "key " << key;
  }
  host.displays.WriteStatus(display, simhost::ScenarioFile());
  // The host's own lines only: the module asked the host for nothing in these calls.
  EXPECT_EQ(host.journal.Count("MFD::ConsumeKeyImmediate("), 88u);
  EXPECT_EQ(host.journal.Count("MFD::WriteStatus("), 1u);
  EXPECT_EQ(host.journal.Lines().size(), 89u);
  host.displays.Close(display);
  const std::optional<int> restored = host.displays.Restore(
      "Corvane", 256, 256, world.Find(shuttle)->vessel.get(), simhost::ScenarioFile());
  ASSERT_TRUE(restored);
  const simhost::Canvas& after = Paint(*restored);
  EXPECT_EQ(after.title, before.title);
  EXPECT_EQ(after.texts, before.texts);
  ASSERT_EQ(after.plots.size(), 1u);
  EXPECT_EQ(after.plots.at(0).graph, before.plots.at(0).graph);
  EXPECT_EQ(SampleIndex(*restored), 10);
}

}  // namespace
}  // namespace corvane_test
