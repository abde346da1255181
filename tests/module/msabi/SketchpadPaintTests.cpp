// MFD2 displays of a module built in the Microsoft ABI (fixtures/SketchpadModes.cpp, built once
// for each release's Sketchpad), painted as the released hosts paint them: through slot 11 with a
// Sketchpad of the host's release, each call journalled and drawn with the host's pens, fonts and
// colours; a module built for the other release calling the wrong functions from slot 13 on,
// and a draw outside the display, found.
#include <string>
#include <vector>

#include "simhost/windows/msabi/MicrosoftAbiHost.h"
#include "support/ModuleFixture.h"

namespace corvane_test {
namespace {

using simhost::SketchpadRelease;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr bool kX86 = sizeof(void*) == 4;

int Year(SketchpadRelease release) { return release == SketchpadRelease::R2016 ? 2016 : 2024; }

class SketchpadPaint : public ModuleTest {
 protected:
  // The build of the modes for `builtFor`'s Sketchpad, loaded into a host of `hostRelease`.
  void LoadModes(SketchpadRelease builtFor, SketchpadRelease hostRelease) {
    MakeDefaultWorld();
    host.release = hostRelease == SketchpadRelease::R2016 ? simhost::Host::Release::Orbiter2016
                                                          : simhost::Host::Release::Orbiter2024;
    simhost::ResetUnmodelledCalls();
    std::string error;
    ASSERT_TRUE(host.LoadModule("SketchpadModes" + std::to_string(Year(builtFor)) + ".dll", error))
        << error;
  }
  // A 256x256 display in `mode`, painted once: what it drew.
  const simhost::Canvas& PaintMode(const char* mode) {
    const std::optional<int> display = host.OpenDisplay(mode, 256, 256);
    EXPECT_TRUE(display.has_value()) << mode;
    EXPECT_TRUE(host.displays.Get(display.value_or(0)).isMfd2);
    host.journal.Clear();
    return host.displays.Paint(display.value_or(0));
  }
  // The functions the paint's Sketchpad calls ran, in order.
  std::vector<std::string> SketchpadCalls() const {
    std::vector<std::string> calls;
    const std::string prefix = "Sketchpad::";
    for (const std::string& line : host.journal.Matching(prefix))
      calls.push_back(line.substr(prefix.size(), line.find('(') - prefix.size()));
    return calls;
  }
};

struct Releases {
  const char* name;
  SketchpadRelease builtFor;
  SketchpadRelease host;
};
void PrintTo(const Releases& row, std::ostream* out) { *out << row.name; }

class MatchingRelease : public SketchpadPaint, public ::testing::WithParamInterface<Releases> {};

TEST_P(MatchingRelease, DrawsTextLinesAndRectanglesWithTheHostsFontsPensAndColours) {
  ASSERT_NO_FATAL_FAILURE(LoadModes(GetParam().builtFor, GetParam().host));
  const simhost::Canvas& canvas = PaintMode("Drawing");
  EXPECT_THAT(SketchpadCalls(),
              ElementsAre("SetTextColor", "SetTextAlign", "Text", "SetFont", "SetTextColor", "Text",
                          "SetPen", "Line", "SetPen", "Rectangle"));
  EXPECT_THAT(host.journal.Matching("MFD2::Title("), ElementsAre("MFD2::Title(\"Drawing\")"));
  ASSERT_EQ(canvas.shapes.size(), 4u);
  using Kind = simhost::Shape::Kind;
  const simhost::Shape& title = canvas.shapes[0];
  EXPECT_EQ(title.kind, Kind::Text);
  EXPECT_EQ(title.text, "Drawing");
  // As MFD::Title: at (cw/2, 0) of the 7x11 cell, light grey, in the display font.
  EXPECT_THAT(title.points, ElementsAre(std::pair{3, 0}));
  EXPECT_EQ(title.pen, simhost::kTitleTextColour);
  EXPECT_EQ(title.fontHeight, 11);
  const simhost::Shape& text = canvas.shapes[1];
  EXPECT_EQ(text.text, "ready");
  EXPECT_THAT(text.points, ElementsAre(std::pair{10, 30}));
  EXPECT_EQ(text.pen, RGB(255, 96, 96));  // default colour 3, bright
  EXPECT_EQ(text.fontHeight, 8);          // font 1: three quarters of the display font's 11
  const simhost::Shape& line = canvas.shapes[2];
  EXPECT_EQ(line.kind, Kind::Line);
  EXPECT_THAT(line.points, ElementsAre(std::pair{10, 60}, std::pair{200, 60}));
  EXPECT_EQ(line.pen, RGB(255, 255, 0));  // default pen 1, bright
  EXPECT_TRUE(line.stroked);
  const simhost::Shape& rectangle = canvas.shapes[3];
  EXPECT_EQ(rectangle.kind, Kind::Rectangle);
  EXPECT_THAT(rectangle.points, ElementsAre(std::pair{20, 80}, std::pair{119, 139}));
  EXPECT_EQ(rectangle.pen, RGB(144, 144, 144));  // default pen 2, dim
  EXPECT_FALSE(rectangle.filled);                // the host's null brush
  EXPECT_TRUE(canvas.outside.empty());
  // Every call of the display's went to a host function the stand-in models.
  for (const auto& call : simhost::UnmodelledCalls()) ADD_FAILURE() << simhost::Describe(call);
}

INSTANTIATE_TEST_SUITE_P(
    , MatchingRelease,
    ::testing::Values(Releases{"built2016on2016", SketchpadRelease::R2016, SketchpadRelease::R2016},
                      Releases{"built2024on2024", SketchpadRelease::R2024,
                               SketchpadRelease::R2024}),
    [](const ::testing::TestParamInfo<Releases>& row) { return std::string(row.param.name); });

struct SlotCase {
  const char* name;
  SketchpadRelease builtFor;
  SketchpadRelease host;
  std::vector<std::string> calls;
  const char* fault;  // null when the host would go on
};
void PrintTo(const SlotCase& row, std::ostream* out) { *out << row.name; }

class SlotOrder : public SketchpadPaint, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotOrder, EachCallRunsTheFunctionInItsSlotOfTheHostsRelease) {
  const SlotCase& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadModes(row.builtFor, row.host));
  PaintMode("Slots");
  EXPECT_THAT(SketchpadCalls(), ElementsAreArray(row.calls));
  if (row.fault == nullptr) {
    EXPECT_FALSE(host.Fault().has_value()) << *host.Fault();
  } else {
    ASSERT_TRUE(host.Fault().has_value());
    EXPECT_THAT(*host.Fault(), HasSubstr(row.fault));
  }
  host.ClearFault();
}

const std::vector<std::string> kAsBuilt = {"SetPen", "Rectangle", "Ellipse", "Pixel", "Polygon"};

INSTANTIATE_TEST_SUITE_P(
    , SlotOrder,
    ::testing::Values(SlotCase{"built2016on2016", SketchpadRelease::R2016, SketchpadRelease::R2016,
                               kAsBuilt, nullptr},
                      SlotCase{"built2024on2024", SketchpadRelease::R2024, SketchpadRelease::R2024,
                               kAsBuilt, nullptr},
                      // One slot off from 13 on: the rectangle is drawn as an ellipse, and the
                      // ellipse's corner (130, 40) taken for a point list. On x86 each slot pops
                      // its own arguments, so the paint ends where the host would crash.
                      SlotCase{
                          "built2016on2024", SketchpadRelease::R2016, SketchpadRelease::R2024,
                          kX86 ? std::vector<std::string>{"SetPen", "Ellipse", "Polygon"}
                               : std::vector<std::string>{"SetPen", "Ellipse", "Polygon", "MoveTo",
                                                          "Polyline"},
                          "the host would crash: Sketchpad::Polygon reads 40 points from 0x82"}),
    [](const ::testing::TestParamInfo<SlotCase>& row) { return std::string(row.param.name); });

class OutsideTheDisplay : public SketchpadPaint,
                          public ::testing::WithParamInterface<SketchpadRelease> {};

TEST_P(OutsideTheDisplay, EveryCallReachingPastTheEdgeIsFound) {
  ASSERT_NO_FATAL_FAILURE(LoadModes(GetParam(), GetParam()));
  const simhost::Canvas& canvas = PaintMode("Outside");
  // The host clips them: the pilot sees the line and the text cut off at the right edge.
  EXPECT_THAT(canvas.outside, ElementsAre("Line reaches (276, 128), outside the 256x256 display",
                                          "Text reaches (324, 50), outside the 256x256 display"));
  EXPECT_EQ(canvas.shapes.size(), 2u);
  for (const auto& call : simhost::UnmodelledCalls()) ADD_FAILURE() << simhost::Describe(call);
}

INSTANTIATE_TEST_SUITE_P(, OutsideTheDisplay,
                         ::testing::Values(SketchpadRelease::R2016, SketchpadRelease::R2024),
                         [](const ::testing::TestParamInfo<SketchpadRelease>& row) {
                           return "built" + std::to_string(Year(row.param));
                         });

TEST_F(SketchpadPaint, APenTheHostNeverMadeIsWhereTheHostWouldCrash) {
  ASSERT_NO_FATAL_FAILURE(LoadModes(SketchpadRelease::R2024, SketchpadRelease::R2024));
  PaintMode("Foreign pen");
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(*host.Fault(), HasSubstr("Sketchpad::SetPen got a pen the host never made (0x"));
  // On x64 the module's paint goes on as the host's would until it crashed; on x86 it ends there.
  EXPECT_THAT(SketchpadCalls(),
              kX86 ? ElementsAreArray({"SetPen"}) : ElementsAreArray({"SetPen", "Line"}));
  host.ClearFault();
}

// oapiCreatePen and oapiCreateBrush are the host's: what the module makes with them draws in its
// colours, and each is given back.
TEST_P(MatchingRelease, PensAndBrushesTheModuleMakesDrawWithTheirColours) {
  ASSERT_NO_FATAL_FAILURE(LoadModes(GetParam().builtFor, GetParam().host));
  const simhost::Canvas& canvas = PaintMode("Own pens");
  EXPECT_FALSE(host.Fault().has_value()) << host.Fault().value_or("");
  ASSERT_EQ(canvas.shapes.size(), 1u);
  const simhost::Shape& box = canvas.shapes[0];
  EXPECT_EQ(box.kind, simhost::Shape::Kind::Rectangle);
  EXPECT_EQ(box.pen, 0x00112233u);
  EXPECT_EQ(box.penWidth, 3);
  EXPECT_TRUE(box.filled);
  EXPECT_EQ(box.fill, 0x00445566u);
  EXPECT_EQ(host.journal.Matching("oapiReleasePen(").size(), 1u);
  EXPECT_EQ(host.journal.Matching("oapiReleaseBrush(").size(), 1u);
  EXPECT_THAT(simhost::UnmodelledCalls(), ::testing::IsEmpty());
}

TEST_F(SketchpadPaint, TheQuickPenOf2024DrawsWithItsColour) {
  ASSERT_NO_FATAL_FAILURE(LoadModes(SketchpadRelease::R2024, SketchpadRelease::R2024));
  const simhost::Canvas& canvas = PaintMode("Quick pen");
  EXPECT_THAT(SketchpadCalls(), ElementsAre("QuickPen", "SetPen", "Line"));
  ASSERT_EQ(canvas.shapes.size(), 1u);
  EXPECT_EQ(canvas.shapes[0].pen, 0x00336699u);
}

TEST_F(SketchpadPaint, A2024SlotPastThe2016TableIsWhereTheHostWouldCrash) {
  ASSERT_NO_FATAL_FAILURE(LoadModes(SketchpadRelease::R2024, SketchpadRelease::R2016));
  PaintMode("Quick pen");
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(*host.Fault(), HasSubstr("the module called slot 26 of the 2016 Sketchpad, which "
                                       "has 26"));
  // On x64 the paint goes on, with the null the stand-in returned and 2024's Line landing on
  // 2016's LineTo; on x86 it ends at the call.
  if (kX86) {
    EXPECT_THAT(SketchpadCalls(), ::testing::IsEmpty());
  } else {
    EXPECT_THAT(SketchpadCalls(), ElementsAre("SetPen", "LineTo"));
  }
  host.ClearFault();
}

}  // namespace
}  // namespace corvane_test
