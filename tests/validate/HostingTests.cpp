// The stand-in hosting display modes other than Corvane, through fixture modules loaded fresh as
// the released hosts load them: the optional callbacks, the graph array as the host's records,
// an MFD2's paint through each release's Sketchpad, and the host's exports it does not model.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "simhost/Host.h"
#include "simhost/UnmodelledExports.h"

namespace {

using simhost::Host;

class Hosting : public ::testing::Test {
 protected:
  void SetUp() override {
    Host& host = Host::Get();
    host.Reset();
    host.startsModuleInInitLib = true;
    earth = host.world.AddBody("Earth");
    first = host.world.AddVessel("First", {earth, earth, 1000.0, 280.0, 90000.0, 1.1});
    second = host.world.AddVessel("Second", {earth, earth, 2000.0, 275.0, 80000.0, 1.0});
    host.world.SetFocus(first);
  }
  void TearDown() override {
    Host& host = Host::Get();
    if (host.Fault()) ADD_FAILURE() << *host.Fault();
    host.Reset();
  }
  void Load(const char* path) {
    std::string error;
    ASSERT_TRUE(Host::Get().LoadModule(path, error)) << error;
  }
  // The texts of a paint of a fresh display in `mode`.
  std::vector<std::string> PaintedTexts(const char* mode) {
    Host& host = Host::Get();
    const std::optional<int> display = host.OpenDisplay(mode, 256, 256);
    if (!display) return {"no display"};
    std::vector<std::string> texts;
    for (const auto& text : host.displays.Paint(*display).texts) texts.push_back(text.text);
    host.displays.Close(*display);
    return texts;
  }

  OBJHANDLE earth = nullptr;
  OBJHANDLE first = nullptr;
  OBJHANDLE second = nullptr;
};

TEST_F(Hosting, EveryCallbackIsCalledWhenExportedAndNoStepReachesAPausedModule) {
  Load(FIXTURE_Callbacks);
  Host& host = Host::Get();
  EXPECT_EQ(host.Module().timestep, nullptr);  // exports none, and loads
  host.OpenRenderViewport(1024, 768);
  host.Timestep(1.0, 1.0);
  host.Pause(true);
  host.Timestep(2.0, 1.0);  // the hosts call no step callback while paused
  host.Pause(false);
  host.ChangeTimeAcceleration(10.0);
  host.Timestep(12.0, 10.0);
  host.SwitchFocus(second);
  host.RemoveVessel(first);  // told while the vessel still exists
  host.CloseRenderViewport();
  const std::vector<std::string> expected = {"viewport 1024 768 0",
                                             "pre 0 1",
                                             "post 1 1",
                                             "pause 1",
                                             "pause 0",
                                             "warp 10 1",
                                             "pre 2 10",
                                             "post 12 10",
                                             "focus Second First",
                                             "delete First 10",
                                             "viewport closed"};
  EXPECT_EQ(PaintedTexts("Callbacks"), expected);
}

TEST_F(Hosting, TheEarlierHostsStepCallsOnlyOpcTimestepAndAModuleWithoutItLoads) {
  Load(FIXTURE_Callbacks);
  Host& host = Host::Get();
  host.stepCallbacks = Host::StepCallbacks::Timestep;
  host.Timestep(1.0, 1.0);  // nothing exported to call: nothing called, nothing crashes
  EXPECT_EQ(PaintedTexts("Callbacks"), std::vector<std::string>{});
}

// The status and immediate-key calls, as the host makes them and as the display sees them.
TEST_F(Hosting, AScenarioSavedAndLoadedCallsWriteStatusAndReadStatusWithTheHostsFile) {
  Load(FIXTURE_StatusAndKeys);
  Host& host = Host::Get();
  VESSEL* vessel = host.world.LiveVessel(first)->vessel.get();
  const std::optional<int> saved = host.OpenDisplay("Status and keys", 256, 256);
  ASSERT_TRUE(saved);
  host.displays.WriteStatus(*saved, simhost::ScenarioFile());
  host.displays.Close(*saved);
  // Restored from the scenario: ReadStatus in place of RecallStatus.
  const std::optional<int> restored =
      host.displays.Restore("Status and keys", 256, 256, vessel, simhost::ScenarioFile());
  ASSERT_TRUE(restored);
  std::vector<std::string> texts;
  for (const auto& text : host.displays.Paint(*restored).texts) texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"recall", "write file", "store", "read file"}));
  EXPECT_EQ(host.journal.Matching("MFD::ReadStatus(").size(), 1u);
  EXPECT_FALSE(host.displays.Restore("No such mode", 256, 256, vessel, simhost::ScenarioFile()));
}

TEST_F(Hosting, HeldKeysReachTheDisplayAsTheHostsKeyTableEveryFrameButNotThroughTheInputBox) {
  Load(FIXTURE_StatusAndKeys);
  Host& host = Host::Get();
  const std::optional<int> display = host.OpenDisplay("Status and keys", 256, 256);
  ASSERT_TRUE(display);
  simhost::KeyStates held;
  held.Press(simhost::kLeftShift);
  held.Press(0x11);    // W
  held.Press(0x1000);  // no key: past the table, ignored
  EXPECT_EQ(held.Held(), 2);
  EXPECT_TRUE(host.displays.ConsumeKeyImmediate(*display, held));
  EXPECT_TRUE(host.displays.ConsumeKeyImmediate(*display, held));  // the next frame, still held
  simhost::InputBoxRequest box;
  box.title = "Name";
  host.inputBox.Open(box);
  EXPECT_FALSE(host.displays.ConsumeKeyImmediate(*display, held));  // the box takes every key
  host.inputBox.Cancel();
  EXPECT_FALSE(host.displays.ConsumeKeyImmediate(*display, simhost::KeyStates{}));
  std::vector<std::string> texts;
  for (const auto& text : host.displays.Paint(*display).texts) texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"recall", "immediate 2 down shift 1 W 1",
                                             "immediate 2 down shift 1 W 1",
                                             "immediate 0 down shift 0 W 0"}));
}

TEST_F(Hosting, ADisplayOpenedWithoutAModeNameIsInTheFirstModeTheModuleRegistered) {
  Host& host = Host::Get();
  EXPECT_FALSE(host.OpenDisplay(256, 256)) << "opened with no mode registered";
  Load(FIXTURE_Callbacks);
  const std::optional<int> display = host.OpenDisplay(256, 256);
  ASSERT_TRUE(display);
  EXPECT_EQ(host.displays.Get(*display).mode, "Callbacks");
  EXPECT_NE(host.displays.Get(*display).object, nullptr);
}

TEST_F(Hosting, AGraphModeReadsTheHostsValuesFromItsGraphArrayAgainAfterAReopen) {
  Load(FIXTURE_GraphReader);
  // Auto-ranged over 10 ... 20: a range of 10 is scaled by 1, ticks every 1 from 10, 2 minor
  // ticks; the plot list is the module's own array.
  const std::vector<std::string> expected = {"ngraph 1", "data 10 20 ticks 1 10 1 minor 1",
                                             "plots 1 points 5 first 12.5 title Temp: K"};
  EXPECT_EQ(PaintedTexts("Graph reader"), expected);
  EXPECT_EQ(PaintedTexts("Graph reader"), expected);
}

struct SketchpadCase {
  const char* name;
  Host::Release release;
  std::vector<std::string> calls;  // the Sketchpad's journal lines, in order
  bool crashes;
};

// Named by its row (and not printed byte by byte, padding and all).
void PrintTo(const SketchpadCase& row, std::ostream* out) { *out << row.name; }

class SketchpadReleases : public Hosting, public ::testing::WithParamInterface<SketchpadCase> {};

TEST_P(SketchpadReleases, AModuleBuiltFor2016CallsTheFunctionInEachSlotOfTheHostsRelease) {
  Host& host = Host::Get();
  host.release = GetParam().release;
  Load(FIXTURE_Sketchpad2016);
  const std::optional<int> display = host.OpenDisplay("Sketchpad 2016", 256, 256);
  ASSERT_TRUE(display);
  EXPECT_TRUE(host.displays.Get(*display).isMfd2);
  host.journal.Clear();
  host.displays.Paint(*display);
  std::vector<std::string> calls;
  for (const std::string& line : host.journal.Matching("Sketchpad::")) {
    if (line.rfind("Sketchpad::Set", 0) != 0 && line.rfind("Sketchpad::Text", 0) != 0)
      calls.push_back(line.substr(0, line.find('(')));
  }
  EXPECT_EQ(calls, GetParam().calls);
  EXPECT_EQ(host.Fault().has_value(), GetParam().crashes);
  if (GetParam().crashes) {
    EXPECT_NE(host.Fault()->find("Sketchpad::Polygon reads 40 points from 0x82"), std::string::npos)
        << *host.Fault();
    host.ClearFault();
  }
}

INSTANTIATE_TEST_SUITE_P(
    , SketchpadReleases,
    ::testing::Values(SketchpadCase{"on2016",
                                    Host::Release::Orbiter2016,
                                    {"Sketchpad::Rectangle", "Sketchpad::Ellipse",
                                     "Sketchpad::Pixel", "Sketchpad::Polygon"},
                                    false},
                      // One slot off from 13 on: Rectangle lands in Ellipse, Ellipse in Polygon
                      // (its corner taken for an address), Pixel in MoveTo, Polygon in Polyline.
                      SketchpadCase{"on2024",
                                    Host::Release::Orbiter2024,
                                    {"Sketchpad::Ellipse", "Sketchpad::Polygon",
                                     "Sketchpad::MoveTo", "Sketchpad::Polyline"},
                                    true}),
    [](const ::testing::TestParamInfo<SketchpadCase>& row) { return row.param.name; });

TEST_F(Hosting, AnMfd2PaintIsDrawnOntoTheCanvasWithThePenAndBrushInForce) {
  Host& host = Host::Get();
  host.release = Host::Release::Orbiter2016;
  Load(FIXTURE_Sketchpad2016);
  const std::optional<int> display = host.OpenDisplay("Sketchpad 2016", 256, 256);
  ASSERT_TRUE(display);
  const simhost::Canvas& canvas = host.displays.Paint(*display);
  using Kind = simhost::Shape::Kind;
  std::vector<Kind> kinds;
  for (const simhost::Shape& shape : canvas.shapes) kinds.push_back(shape.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Text, Kind::Rectangle, Kind::Ellipse, Kind::Pixel,
                                      Kind::Polygon}));
  const simhost::Shape& rectangle = canvas.shapes[1];
  EXPECT_EQ(rectangle.points, (std::vector<std::pair<int, int>>{{20, 40}, {119, 99}}));
  EXPECT_TRUE(rectangle.filled);
  EXPECT_EQ(rectangle.fill, RGB(0, 0, 160));  // default colour 4, dim
  EXPECT_EQ(rectangle.pen, RGB(0, 255, 0));   // default pen 0
  ASSERT_FALSE(canvas.texts.empty());
  EXPECT_EQ(canvas.texts[0].text, "Sketchpad 2016");  // the title, light grey at (cw/2, 0)
  EXPECT_EQ(canvas.texts[0].colour, simhost::kTitleTextColour);
  EXPECT_EQ(canvas.texts[0].x, 3);  // the cell of a 256-pixel display is 7 wide
  EXPECT_TRUE(canvas.outside.empty());
}

// A module importing host exports the stand-in does not model loads, and each call answers the
// defined value; the host counts them by the names of the host's list, and only them.
TEST_F(Hosting, UnmodelledExportsAnswerDefinedValuesAndAreCounted) {
  simhost::ResetUnmodelledCalls();
  Load(FIXTURE_UnmodelledCalls);
  const std::vector<std::string> defined = {"sim time 0",          "command line length 0",
                                            "sketchpad null",      "colour 0, custom command 0",
                                            "ground vector 0 0 0", "mass 0, name length 0"};
  EXPECT_EQ(PaintedTexts("Unmodelled calls"), defined);
  EXPECT_EQ(PaintedTexts("Unmodelled calls"), defined);
  std::vector<std::string> names;
  for (const simhost::UnmodelledCall& call : simhost::UnmodelledCalls()) {
    names.push_back(call.name);
    EXPECT_EQ(call.calls, 2u) << call.name;
  }
  // In the order of the host's list, as it names them.
  const std::vector<std::string> called = {
      "char const * __cdecl oapiGetCmdLine(void)",
      "class oapi::Sketchpad * __cdecl oapiGetSketchpad(void *)",
      "double __cdecl oapiGetSimTime(void)",
      "public: char * __thiscall VESSEL::GetName(void)const",
      "public: double __thiscall VESSEL::GetMass(void)const",
      "union VECTOR3 __cdecl oapiGetGroundVector(void *,double,double,int)",
      "unsigned long __cdecl oapiGetColour(unsigned long,unsigned long,unsigned long)",
      "unsigned long __cdecl oapiRegisterCustomCmd(char *,char *,void (__cdecl*)(void *),void *)"};
  EXPECT_EQ(names, called);
  simhost::ResetUnmodelledCalls();
  EXPECT_TRUE(simhost::UnmodelledCalls().empty());
}

extern "C" int corvane_UnmodelledCount();  // the stubs' own count

// Of the host's 1,146 exports, 23 are vftables (Microsoft-ABI data) and 39 + 13 are modelled:
// every other one is a stub, none dropped on the way.
TEST(UnmodelledCall, EveryExportOfTheHostsListThatIsNotModelledIsAStub) {
  EXPECT_EQ(corvane_UnmodelledCount(), 1146 - 23 - 39 - 13);
}

TEST(UnmodelledCall, IsDescribedWithItsCalls) {
  EXPECT_EQ(simhost::Describe({"double __cdecl oapiGetSimTime(void)", 1}),
            "not modelled: double __cdecl oapiGetSimTime(void) (1 call)");
  EXPECT_EQ(simhost::Describe({"bool __cdecl oapiGetPause(void)", 3}),
            "not modelled: bool __cdecl oapiGetPause(void) (3 calls)");
}

}  // namespace
