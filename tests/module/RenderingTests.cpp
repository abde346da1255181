// Painting: the title line, the readout or the no-atmosphere notice, and the graph bands.
#include <cfenv>
#include <cstring>

#include "ReadoutCases.h"
#include "support/ModuleFixture.h"

namespace corvane_test {

constexpr COLORREF kGreen = 65280;
// A COLORREF keeps red in its lowest byte and green in the next: 65280 is 0x00FF00, full green,
// and 65535 is 0x00FFFF, full red plus full green.
constexpr COLORREF kYellow = 65535;

// One vessel state and the four lines it must give. The altitude goes in as metres and is shown in
// kilometres, so 12000.0 reads 12.00; the other three values are shown unscaled.
struct ReadoutValue {
  const char* name;
  simhost::Ambient ambient;  // surface and atmosphere references are filled in by the test
  std::vector<std::string> lines;
};

// One expected plot: the graph's number, its top and bottom pixel rows, and its title. Stacked
// bands share an edge, as in 10-66 followed by 66-133.
struct Band {
  int graph;
  int top;
  int bottom;
  const char* title;
};

// One display size with the bands expected on it. plotMode and axesReversed are numbers of button
// presses on a newly opened display, so plotMode 3 steps past the three single graphs to the mode
// that draws them all.
struct GraphLayout {
  const char* name;
  std::uint32_t height;
  int plotMode;
  int axesReversed;
  std::vector<Band> bands;
};

namespace {

using ::testing::ElementsAre;

// Keeps the drawing order but drops position and colour, so a whole readout can be compared in one
// expectation.
std::vector<std::string> Texts(const simhost::Canvas& canvas) {
  std::vector<std::string> texts;
  for (const auto& t : canvas.texts) texts.push_back(t.text);
  return texts;
}

class Readout : public ModuleTest, public ::testing::WithParamInterface<ReadoutValue> {};

TEST_P(Readout, FourGreenLinesWithFourSignificantDigitsAndThreeDigitExponents) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  const ReadoutValue& c = GetParam();
  MakeDefaultWorld();
  // The table rows are constant and hold null references, because the planet's handle exists only
  // once the world is built; the test completes a copy.
  simhost::Ambient ambient = c.ambient;
  ambient.surfaceRef = ambient.atmRef = earth;
  world.AmbientOf(shuttle) = ambient;
  Load();
  const simhost::Canvas& canvas = Paint(Open());
  EXPECT_EQ(Texts(canvas), c.lines);
  // Stops the test here if the count differs, since the loop below indexes four entries.
  ASSERT_EQ(canvas.texts.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(canvas.texts[i].x, 5);
    // The lines stand at y 20, 40, 60 and 80.
    EXPECT_EQ(canvas.texts[i].y, 20 + 20 * static_cast<int>(i));
    EXPECT_EQ(canvas.texts[i].colour, kGreen);
  }
}

class ReadoutNumbers : public ModuleTest,
                       public ::testing::WithParamInterface<ReadoutNumberCase> {};

// One value on the three lines that show it unscaled; the altitude line stays at 10 km.
TEST_P(ReadoutNumbers, ShowTheSameTextOnEveryBuild) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  const ReadoutNumberCase& c = GetParam();
  MakeDefaultWorld();
  world.AmbientOf(shuttle) = InAtmosphere(earth, 10000.0, c.value, c.value, c.value);
  Load();
  const simhost::Canvas& canvas = Paint(Open());
  const std::string number = c.text;
  EXPECT_THAT(Texts(canvas),
              ElementsAre("Altitude   (km):   10.00", "Temperature (K):  " + number,
                          "Pressure (N/m2):  " + number, "Density (kg/m3):  " + number));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadoutNumbers, ::testing::ValuesIn(kReadoutNumberCases),
                         CaseName());

// Runtimes break exact ties their own way. glibc follows the floating-point rounding mode, so
// setting it upward and then downward plays both kinds of runtime: the text stays the even one.
TEST_F(ModuleTest, ReadoutTiesGoToTheEvenNeighbourHoweverTheRuntimeRounds) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  MakeDefaultWorld();
  Load();
  const int display = Open();
  int ties = 0;
  for (const ReadoutNumberCase& c : kReadoutNumberCases) {
    // The table is shared with the cases above; only the rows with "Tie" in their name are exact
    // ties.
    if (std::strstr(c.name, "Tie") == nullptr) continue;
    ++ties;
    world.AmbientOf(shuttle) = InAtmosphere(earth, 10000.0, c.value, c.value, c.value);
    for (int rounding : {FE_UPWARD, FE_DOWNWARD}) {
      SCOPED_TRACE(std::string(c.name) +
                   (rounding == FE_UPWARD ? ", rounding up" : ", rounding down"));
      // If the mode could not be set, the paint would run under the default rounding and prove
      // nothing.
      ASSERT_EQ(std::fesetround(rounding), 0);
      // The texts are copied out while the chosen rounding mode is in force; the checks come after
      // it is reset.
      const std::vector<std::string> texts = Texts(Paint(display));
      // Must come before the assertion below: a failed ASSERT leaves the test at once, and the
      // changed rounding mode would carry over into later tests.
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(texts.size(), 4u);
      EXPECT_EQ(texts[1], std::string("Temperature (K):  ") + c.text);
    }
  }
  // Guards the name filter: if the rows were renamed, the loop would skip them all and the test
  // would pass without checking a tie.
  EXPECT_GE(ties, 8);
}

// The column before the number holds a blank or the minus sign, so digits line up. 288.15 is
// stored slightly below its decimal value and gives 288.1, while 216.65 is stored slightly above
// and gives 216.7; neither is an exact tie. An altitude of 1.0e105 m becomes 1.000e+102 km, and
// infinity stays inf after the scaling.
INSTANTIATE_TEST_SUITE_P(
    Cases, Readout,
    ::testing::Values(
        ReadoutValue{"SeaLevel",
                     {nullptr, nullptr, 0.0, 288.15, 101325.0, 1.225},
                     {"Altitude   (km):   0.000", "Temperature (K):   288.1",
                      "Pressure (N/m2):   1.013e+005", "Density (kg/m3):   1.225"}},
        ReadoutValue{"HighAndThin",
                     {nullptr, nullptr, 12000.0, 216.65, 19330.4, 1.0e-5},
                     {"Altitude   (km):   12.00", "Temperature (K):   216.7",
                      "Pressure (N/m2):   1.933e+004", "Density (kg/m3):   1.000e-005"}},
        ReadoutValue{"NegativeValuesCarryAMinusSign",
                     {nullptr, nullptr, -120.0, -5.0, -0.5, -2.5e-7},
                     {"Altitude   (km):  -0.1200", "Temperature (K):  -5.000",
                      "Pressure (N/m2):  -0.5000", "Density (kg/m3):  -2.500e-007"}},
        ReadoutValue{"ThreeDigitExponentsStayAsTheyAre",
                     {nullptr, nullptr, 1.0e105, 1.0e-300, 1.0e100, 6.02e-123},
                     {"Altitude   (km):   1.000e+102", "Temperature (K):   1.000e-300",
                      "Pressure (N/m2):   1.000e+100", "Density (kg/m3):   6.020e-123"}},
        ReadoutValue{
            "NotANumberAndInfinity",
            {nullptr, nullptr, std::numeric_limits<double>::infinity(), std::nan(""), 12.0, 0.0},
            {"Altitude   (km):   inf", "Temperature (K):   nan", "Pressure (N/m2):   12.00",
             "Density (kg/m3):   0.000"}}),
    CaseName());

using Rendering = ModuleTest;

TEST_F(Rendering, DrawsTitleThenReadoutThenGraph) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  MakeDefaultWorld();
  Load();
  const int display = Open();
  host.journal.Clear();
  Paint(display);
  std::vector<std::string> drawing;
  for (const std::string& line : host.journal.Lines()) {
    // Drops the queries to the host and the vessel, whose number and order are not the point here,
    // and cuts each drawing call at its bracket: "GraphMFD::Plot(0, 89, ..." becomes
    // "GraphMFD::Plot".
    if (!line.starts_with("oapi") && !line.starts_with("VESSEL::"))
      drawing.push_back(line.substr(0, line.find('(')));
  }
  // The colour is set once for all four lines, and both axis ranges are set before the plot that
  // uses them.
  EXPECT_THAT(drawing, ElementsAre("MFD::Title", "SetTextColor", "TextOutA", "TextOutA", "TextOutA",
                                   "TextOutA", "GraphMFD::SetAutoRange", "GraphMFD::SetAutoRange",
                                   "GraphMFD::Plot"));
  EXPECT_THAT(host.journal.Matching("GraphMFD::"),
              ElementsAre("GraphMFD::SetAutoRange(0, 0, -1)", "GraphMFD::SetAutoRange(0, 1, -1)",
                          "GraphMFD::Plot(0, 89, 253, \"Temperature\")"));
}

TEST_F(Rendering, TitleShowsBodyAndTargetOrThePausedNotice) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  EXPECT_EQ(Paint(display).title, "Atmosphere: Earth     Tgt: Shuttle");
  // Button 3 pauses the data collection, and the notice then takes the place of the target's name.
  Press(display, 3);
  EXPECT_EQ(Paint(display).title, "Atmosphere: Earth     PAUSED");
}

TEST_F(Rendering, TitleOfLongestNamesIsCutToItsBuffer) {
  const std::string body = "Body With A Very Long Name 29";
  const std::string vessel = "Vessel With Long Name Here 29";
  // 29 characters are the most that a 30-byte name field holds with its terminator, so neither
  // name is cut before the title is put together.
  ASSERT_EQ(body.size(), 29u);
  ASSERT_EQ(vessel.size(), 29u);
  const OBJHANDLE planet = world.AddBody(body);
  world.SetFocus(world.AddVessel(vessel, InAtmosphere(planet, 1000.0, 280.0, 90000.0, 1.1)));
  Load();
  const std::string full = "Atmosphere: " + body + "     Tgt: " + vessel;
  ASSERT_EQ(full.size(), 80u);
  // 12 + 29 + 10 + 29 makes 80 characters, one more than an 80-byte buffer holds with its
  // terminator, so the vessel's last "9" is lost.
  EXPECT_EQ(Paint(Open()).title, full.substr(0, 79));
}

// The first 29 characters end exactly after "Past", so the title runs on with its own five blanks
// and no part of the next word.
TEST_F(Rendering, BodyNameLongerThanItsFieldIsCut) {
  const OBJHANDLE planet = world.AddBody("A Planet Whose Name Runs Past Thirty Characters");
  world.SetFocus(world.AddVessel("Probe", InAtmosphere(planet, 1000.0, 280.0, 90000.0, 1.1)));
  Load();
  EXPECT_EQ(Paint(Open()).title, "Atmosphere: A Planet Whose Name Runs Past     Tgt: Probe");
}

TEST_F(Rendering, WithoutAtmosphereTheNoticeIsYellowAndTheGraphStillDrawn) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // One sample is taken while the vessel is still in the air; the change to vacuum comes
  // afterwards, on a display that is already open.
  Step(0.0);
  world.AmbientOf(shuttle) = InVacuum(earth, 200000.0);
  const simhost::Canvas& canvas = Paint(display);
  EXPECT_EQ(canvas.title, "Atmosphere: Earth     Tgt: Shuttle");
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].text, "No Atmosphere Detected");
  EXPECT_EQ(canvas.texts[0].x, 65);
  EXPECT_EQ(canvas.texts[0].y, 60);
  EXPECT_EQ(canvas.texts[0].colour, kYellow);
  ASSERT_EQ(canvas.plots.size(), 1u);
  EXPECT_EQ(canvas.plots[0].graph, 0);
}

TEST_F(Rendering, InsideAnAtmosphereWithoutSurfaceReferenceShowsNoneAndTheNotice) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  MakeDefaultWorld();
  // Only the surface reference is cleared. That alone turns the body's name to "None" and the
  // readout into the notice, although the ambient values are still there.
  world.AmbientOf(shuttle).surfaceRef = nullptr;
  Load();
  const simhost::Canvas& canvas = Paint(Open());
  EXPECT_EQ(canvas.title, "Atmosphere: None     Tgt: Shuttle");
  EXPECT_THAT(Texts(canvas), ElementsAre("No Atmosphere Detected"));
  EXPECT_EQ(canvas.texts[0].colour, kYellow);
}

// The paint does not put the earlier colour back: the readout leaves green behind and the notice
// leaves yellow.
TEST_F(Rendering, TextColourStaysSetAfterThePaint) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  EXPECT_EQ(Paint(display).textColour, kGreen);
  world.AmbientOf(shuttle) = InVacuum(earth, 200000.0);
  EXPECT_EQ(Paint(display).textColour, kYellow);
}

TEST_F(Rendering, AllThreeModeDrawsNoReadoutOfEitherKind) {
  NEEDS_STAND_IN_SYSTEM_CALLS("the text output");
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // Three presses step from temperature through pressure and density to the mode with all three
  // graphs.
  for (int n = 0; n < 3; ++n) Press(display, 1);
  for (bool atmosphere : {true, false}) {
    world.AmbientOf(shuttle) = atmosphere ? InAtmosphere(earth, 1000.0, 281.65, 89876.0, 1.1117)
                                          : InVacuum(earth, 200000.0);
    // Cleared on each turn, so the search for SetTextColor sees this paint alone.
    host.journal.Clear();
    const simhost::Canvas& canvas = Paint(display);
    EXPECT_TRUE(canvas.texts.empty()) << "atmosphere " << atmosphere;
    EXPECT_TRUE(host.journal.Matching("SetTextColor").empty()) << "atmosphere " << atmosphere;
    EXPECT_EQ(canvas.textColour, simhost::kTitleTextColour);  // as the host's title left it
    EXPECT_EQ(canvas.plots.size(), 3u);
  }
}

TEST_F(Rendering, AllThreeModeSetsEveryRangeBeforeThePlots) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  for (int n = 0; n < 3; ++n) Press(display, 1);
  // Reversing the axes switches to the second set of graphs, 3 to 5, in place of 0 to 2.
  Press(display, 2);
  host.journal.Clear();
  Paint(display);
  EXPECT_THAT(host.journal.Matching("GraphMFD::"),
              ElementsAre("GraphMFD::SetAutoRange(3, 0, -1)", "GraphMFD::SetAutoRange(3, 1, -1)",
                          "GraphMFD::SetAutoRange(4, 0, -1)", "GraphMFD::SetAutoRange(4, 1, -1)",
                          "GraphMFD::SetAutoRange(5, 0, -1)", "GraphMFD::SetAutoRange(5, 1, -1)",
                          "GraphMFD::Plot(3, 10, 85, \"Temperature\")",
                          "GraphMFD::Plot(4, 85, 170, \"Pressure\")",
                          "GraphMFD::Plot(5, 170, 253, \"Density\")"));
}

class Layout : public ModuleTest, public ::testing::WithParamInterface<GraphLayout> {};

TEST_P(Layout, GraphsOfTheModeStandInTheirBands) {
  const GraphLayout& c = GetParam();
  MakeDefaultWorld();
  Load();
  const int display = Open(256, c.height);
  for (int n = 0; n < c.plotMode; ++n) Press(display, 1);
  for (int n = 0; n < c.axesReversed; ++n) Press(display, 2);
  std::vector<std::string> got;
  for (const simhost::PlotCall& p : Paint(display).plots) {
    // Each plot becomes one string such as "0 89-253 Temperature", so that a mismatch prints the
    // whole layout and a missing title shows as "(none)" instead of failing on an empty optional.
    got.push_back(std::to_string(p.graph) + " " + std::to_string(p.top) + "-" +
                  std::to_string(p.bottom) + " " + p.title.value_or("(none)"));
  }
  std::vector<std::string> want;
  for (const Band& b : c.bands) {
    want.push_back(std::to_string(b.graph) + " " + std::to_string(b.top) + "-" +
                   std::to_string(b.bottom) + " " + b.title);
  }
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        GraphLayout{"Temperature256", 256, 0, 0, {{0, 89, 253, "Temperature"}}},
        GraphLayout{"Temperature200", 200, 0, 0, {{0, 70, 198, "Temperature"}}},
        GraphLayout{"Density199", 199, 2, 0, {{2, 69, 197, "Density"}}},
        GraphLayout{"PressureReversed", 256, 1, 1, {{4, 89, 253, "Pressure"}}},
        GraphLayout{"TemperatureReversed", 256, 0, 1, {{3, 89, 253, "Temperature"}}},
        GraphLayout{
            "AllThree200",
            200,
            3,
            0,
            {{0, 10, 66, "Temperature"}, {1, 66, 133, "Pressure"}, {2, 133, 198, "Density"}}},
        GraphLayout{
            "AllThreeReversed301",
            301,
            3,
            1,
            {{3, 10, 100, "Temperature"}, {4, 100, 200, "Pressure"}, {5, 200, 297, "Density"}}}),
    CaseName());

TEST_F(Rendering, TargetThatNoLongerExistsDrawsNothingAndRefreshesNothing) {
  MakeDefaultWorld();
  // The focus ends on the Shuttle, which the display then takes as its target. Buran stays in the
  // world after the removal, so there is another vessel that the paint must not fall back to.
  world.SetFocus(AddBuran());
  world.SetFocus(shuttle);
  Load();
  const int display = Open();
  world.Remove(shuttle);
  host.journal.Clear();
  EXPECT_TRUE(Paint(display).Empty());
  // The failed lookup by name is the paint's only call: no title, no focus query and no body
  // refresh follow it.
  EXPECT_THAT(host.journal.Lines(), ElementsAre("oapiGetVesselByName(\"Shuttle\") -> null"));
}

TEST_F(Rendering, PaintRefreshesTheBodyFromTheTarget) {
  MakeDefaultWorld();
  const OBJHANDLE mars = world.AddBody("Mars");
  Load();
  const int display = Open();
  // The same vessel is moved to another planet with the display open, so a body name kept from the
  // opening would still read Earth.
  world.AmbientOf(shuttle) = InAtmosphere(mars, 100.0, 210.0, 690.0, 0.0158);
  EXPECT_EQ(Paint(display).title, "Atmosphere: Mars     Tgt: Shuttle");
}

}  // namespace
}  // namespace corvane_test
