// The five commands: labels, menu, buttons and keys, and what each command does.
#include <climits>
#include <cstring>

#include "support/ModuleFixture.h"

namespace corvane_test {

// One row binds a command's button number, label, menu text, select character and key, so the
// parameterised tests can check that they all lead to the same command. Those tests compare what a
// display shows before and after a command; the plain tests further down cover input outside the
// table, state shared between displays, and the effect of commands on the sample ring and its
// schedule.
struct CommandRow {
  const char* name;
  int button;
  const char* label;
  const char* menuText;
  char selectCharacter;
  std::uint32_t key;
};

namespace {

using ::testing::ElementsAre;

// Row position equals the button number, which also indexes the menu array, so moving a command
// changes both. The keys are keyboard scan codes, not characters: M is 50, the value of
// OAPI_KEY_M.
const CommandRow kCommandTable[] = {
    {"Target", 0, "TGT", "Select Target Vessel", 'T', 20},
    {"PlotMode", 1, "PLT", "Select Plot Mode", 'M', 50},
    {"Axes", 2, "AXS", "Reverse Axes", 'R', 19},
    {"Pause", 3, "PSE", "Pause Data Collection", 'P', 25},
    {"Clear", 4, "CLR", "Clear Plot Data", 'L', 38},
};

// What a paint shows of the module's switches: graph numbers, title, whether the box is open.
struct Observed {
  std::vector<int> graphs;
  std::optional<std::string> title;
  bool boxOpen;
  // Holds the first four entries only: the samples from SetUp fill 0 to 2 and entry 3 is still
  // unwritten, which is enough for Clear to show as a change.
  std::vector<float> altitudes;
  int sampleIndex;
  // Compares every member, so a field added here joins the before-and-after checks without further
  // code.
  bool operator==(const Observed&) const = default;
};

class Command : public ModuleTest, public ::testing::WithParamInterface<CommandRow> {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    MakeDefaultWorld();
    Load();
    display = Open();
    // Steps 5 s apart each take a sample, which gives Clear something to erase; with an empty ring
    // its button would seem to change nothing.
    for (int n = 0; n < 3; ++n) Step(5.0 * n);
  }
  Observed Observe() {
    Observed o;
    const simhost::Canvas& canvas = Paint(display);
    for (const auto& p : canvas.plots) o.graphs.push_back(p.graph);
    o.title = canvas.title;
    o.boxOpen = host.inputBox.IsOpen();
    const auto altitude = Buffer(display, Quantity::Altitude);
    o.altitudes.assign(altitude.begin(), altitude.begin() + 4);
    o.sampleIndex = SampleIndex(display);
    // Must come after the box state is read. Without it, a box opened by the Target command would
    // still be open at the next observation.
    host.inputBox.Cancel();
    return o;
  }
  int display = -1;
};

TEST_P(Command, LabelMenuAndKeyStandInButtonOrder) {
  const CommandRow& c = GetParam();
  ASSERT_NE(Label(display, c.button), nullptr);
  EXPECT_STREQ(Label(display, c.button), c.label);
  const MFDBUTTONMENU* menu = nullptr;
  EXPECT_EQ(Menu(display, &menu), 5);
  ASSERT_NE(menu, nullptr);
  // The entries are packed: copy each member out rather than bind a reference to it.
  const MFDBUTTONMENU entry = menu[c.button];
  const char* line2 = entry.line2;
  const char selchar = entry.selchar;
  EXPECT_STREQ(entry.line1, c.menuText);
  EXPECT_EQ(line2, nullptr);
  EXPECT_EQ(selchar, c.selectCharacter);
}

// A press of the button and the key of the same row change the same things.
TEST_P(Command, ButtonPressDoesWhatItsKeyDoes) {
  const CommandRow& c = GetParam();
  const Observed before = Observe();
  ASSERT_TRUE(Press(display, c.button));
  const Observed byButton = Observe();
  // Without this check, a command that did nothing by either route would pass the final
  // comparison.
  EXPECT_NE(byButton, before) << "the button changed nothing";
  // The same start again, in a freshly loaded module, for the key.
  Unload();
  Load();
  display = Open();
  for (int n = 0; n < 3; ++n) Step(5.0 * n);
  // The reload has to restore the starting state, or the key would act on switches the button had
  // already moved: a second Pause, for instance, would resume.
  ASSERT_EQ(Observe(), before);
  ASSERT_TRUE(Key(display, c.key));
  EXPECT_EQ(Observe(), byButton);
}

INSTANTIATE_TEST_SUITE_P(Cases, Command, ::testing::ValuesIn(kCommandTable), CaseName());

using Controls = ModuleTest;

TEST_F(Controls, NoLabelOutsideTheFiveButtonsAndNoCommandRun) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // -1 and 5 lie just outside the valid range 0 to 4.
  for (int bt : {-1, 5, 6, 100, INT_MIN, INT_MAX}) {
    EXPECT_EQ(Label(display, bt), nullptr) << bt;
    EXPECT_FALSE(Press(display, bt)) << bt;
  }
  EXPECT_EQ(Paint(display).plots.at(0).graph, 0);
  EXPECT_FALSE(host.inputBox.IsOpen());
}

TEST_F(Controls, ButtonMenuWithNowhereToStoreStillCountsFive) {
  MakeDefaultWorld();
  Load();
  EXPECT_EQ(Menu(Open(), nullptr), 5);
}

TEST_F(Controls, ButtonEventWithoutThePressedBitDoesNothing) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // Each of these has bit 0 clear, -2 included, since its two's complement form ends in 10.
  for (int event : {0, 2, 4, -2}) EXPECT_FALSE(Press(display, 1, event)) << event;
  EXPECT_EQ(Paint(display).plots.at(0).graph, 0);
  EXPECT_TRUE(Press(display, 1, 3));  // bit 0 set among others
  EXPECT_EQ(Paint(display).plots.at(0).graph, 1);
}

TEST_F(Controls, OtherKeysAreNotConsumed) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // The values from 18 to 51 are neighbours of the command keys, such as 18 and 21 around 19 and
  // 20. 0x113 is 0x100 + 19, so it would pass for the Axes key if only the low byte were compared.
  for (std::uint32_t key : {0u, 1u, 18u, 21u, 24u, 26u, 37u, 39u, 49u, 51u, 0x113u, 0xFFFFFFFFu}) {
    host.journal.Clear();
    EXPECT_FALSE(Key(display, key)) << key;
    EXPECT_TRUE(host.journal.Lines().empty()) << key;
  }
  const simhost::Canvas& canvas = Paint(display);
  EXPECT_EQ(canvas.plots.at(0).graph, 0);
  EXPECT_EQ(canvas.title, "Atmosphere: Earth     Tgt: Shuttle");
}

TEST_F(Controls, PlotModeCyclesThroughFourAndAxesThroughTwo) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  std::vector<std::vector<int>> seen;
  auto graphs = [&] {
    std::vector<int> g;
    for (const auto& p : Paint(display).plots) g.push_back(p.graph);
    return g;
  };
  // Graphs are recorded before each press, so the fifth entry shows the wrap to mode 0 and the
  // fifth press leaves mode 1. Reversing the axes then gives graph 1 + 3 = 4.
  for (int n = 0; n < 5; ++n) {
    seen.push_back(graphs());
    Press(display, 1);
  }
  EXPECT_THAT(seen, ElementsAre(ElementsAre(0), ElementsAre(1), ElementsAre(2),
                                ElementsAre(0, 1, 2), ElementsAre(0)));
  Press(display, 2);
  EXPECT_THAT(graphs(), ElementsAre(4));
  Press(display, 2);
  EXPECT_THAT(graphs(), ElementsAre(1));
}

TEST_F(Controls, TargetCommandOpensTheBoxAndAsksForARepaint) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  host.journal.Clear();
  ASSERT_TRUE(Key(display, OAPI_KEY_T));
  ASSERT_TRUE(host.inputBox.IsOpen());
  const simhost::InputBoxRequest& box = *host.inputBox.Current();
  EXPECT_EQ(box.title, "Target Vessel - empty for Self");
  EXPECT_NE(box.callback, nullptr);
  EXPECT_FALSE(box.initialText.has_value());
  EXPECT_EQ(box.visibleWidth, 20);
  // User data is how the input box callback learns which display opened the box.
  EXPECT_EQ(box.userData, static_cast<void*>(Display(display).object));
  EXPECT_THAT(
      host.journal.Lines(),
      ElementsAre(::testing::StartsWith("oapiOpenInputBox(\"Target Vessel - empty for Self\", 0x"),
                  "MFD::InvalidateDisplay(display#" + std::to_string(display) + ")"));
  EXPECT_EQ(Display(display).invalidations, 1);
}

TEST_F(Controls, OnlyTheTargetCommandAsksForARepaint) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  for (std::uint32_t key : {OAPI_KEY_M, OAPI_KEY_R, OAPI_KEY_P, OAPI_KEY_L}) Key(display, key);
  EXPECT_EQ(Display(display).invalidations, 0);
}

TEST_F(Controls, ClearZeroesEveryEntryAndKeepsTheWritePosition) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  // The ring filled and wrapped round, so that every entry holds a sample before the clear.
  for (int n = 0; n < 237; ++n) Step(5.0 * n);
  // 237 samples in 200 entries leave the write position at 237 - 200 = 37, with the last sample
  // taken at 1180 s.
  ASSERT_EQ(SampleIndex(display), 37);
  Press(display, 4);
  for (Quantity q :
       {Quantity::Altitude, Quantity::Temperature, Quantity::Pressure, Quantity::Density}) {
    const auto buffer = Buffer(display, q);
    for (std::size_t i = 0; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0.0f) << "entry " << i;
  }
  EXPECT_EQ(SampleIndex(display), 37);
  Step(1185.0);  // the schedule is untouched: due at 1185 s
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[37], 10.0f);
  // Entry 36 held the newest sample before the clear; still 0, it shows that clearing did not move
  // the write position back.
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[36], 0.0f);
  EXPECT_EQ(SampleIndex(display), 38);
}

TEST_F(Controls, PauseTwiceResumesWithTheCatchUp) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  Step(0.0);
  Key(display, OAPI_KEY_P);
  for (double t = 1.0; t <= 12.0; t += 1.0) Step(t);
  EXPECT_EQ(SampleIndex(display), 1);
  Key(display, OAPI_KEY_P);
  // Each sample moves the due time on by 5 s from its old value, not from the current time. It
  // stood at 5 s when the pause began, so the samples at 13, 14 and 15 s move it to 10, 15 and 20
  // s, and the steps from 16 to 19 s take none.
  EXPECT_EQ(StepAndListSamples(13.0, 20.0, 1.0), (std::vector<double>{13.0, 14.0, 15.0, 20.0}));
}

TEST_F(Controls, ACommandOnOneDisplayChangesEveryDisplay) {
  MakeDefaultWorld();
  Load();
  const int first = Open();
  const int second = Open();
  Key(first, OAPI_KEY_M);
  Key(second, OAPI_KEY_R);
  // Graph 4 is plot mode 1, chosen on the first display, with the axes reversed on the second, so
  // both changes must land in one shared state.
  EXPECT_EQ(Paint(first).plots.at(0).graph, 4);
  EXPECT_EQ(Paint(second).plots.at(0).graph, 4);
}

TEST_F(Controls, TheModeKeyIsAlsoThePlotModeKey) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  EXPECT_EQ(host.displays.FindMode("Corvane")->requestedKey, OAPI_KEY_M);
  // Uses the key the mode asked for, which may differ from the one the host assigned; an open
  // display takes it as the plot mode command.
  EXPECT_TRUE(Key(display, host.displays.FindMode("Corvane")->requestedKey));
  EXPECT_EQ(Paint(display).plots.at(0).graph, 1);
}

}  // namespace
}  // namespace corvane_test
