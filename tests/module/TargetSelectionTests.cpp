// Choosing the target by a typed name through the input box, or by the empty text.
#include "support/ModuleFixture.h"

namespace corvane_test {

// Checks which vessel a display shows and the recorder samples after a name is typed, the text is
// left empty, the box is cancelled or the focus moves. Button 0 or the T key opens the input box,
// which must be open before it is answered. The target is normally held by name and looked up
// again by later steps and paints, so the cases read it back from the title, the journal or the
// altitude buffer. The altitudes tell the vessels apart: 10 km for the Shuttle, 3 km for Buran and
// 7 km for the long-name focus vessel.
struct TypedName {
  const char* name;
  std::string text;
  // The box's own answer to the text; a refusal leaves the earlier target in place.
  bool accepted;
  std::string targetAfter;  // as the title shows it
};

namespace {

constexpr const char* kLongName = "Orbital Test Vehicle Twenty-9";  // 29 characters

// The world holds near misses on purpose: "Buran" with and without a leading blank, and two long
// names that differ only by a final X.
class TypedTarget : public ModuleTest, public ::testing::WithParamInterface<TypedName> {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    MakeDefaultWorld();
    AddBuran();
    world.AddVessel(" Buran", InAtmosphere(earth, 3000.0, 268.66, 70121.0, 0.9093));
    world.AddVessel(kLongName, InAtmosphere(earth, 3000.0, 268.66, 70121.0, 0.9093));
    // This 30-character vessel really exists, so when its name is refused the cause is the length
    // and not a failed search.
    world.AddVessel(std::string(kLongName) + "X",
                    InAtmosphere(earth, 3000.0, 268.66, 70121.0, 0.9093));
    Load();
  }
};

TEST_P(TypedTarget, IsAcceptedOnlyWhenAVesselHasExactlyThatName) {
  const TypedName& c = GetParam();
  const int display = Open();
  ASSERT_TRUE(Press(display, 0));
  // Without an open box the answer below would say nothing about the name.
  ASSERT_TRUE(host.inputBox.IsOpen());
  EXPECT_EQ(host.inputBox.Answer(c.text), c.accepted);
  EXPECT_EQ(Paint(display).title, "Atmosphere: Earth     Tgt: " + c.targetAfter);
}

// "Earth" names an existing object but not a vessel, and blanks are neither trimmed nor taken as
// empty text. The boundary lies between 29 characters, which fit a 30-byte field with the
// terminator, and 30, which do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTarget,
    ::testing::Values(
        TypedName{"EmptySelectsTheFocus", "", true, "Shuttle"},
        TypedName{"AVesselsName", "Buran", true, "Buran"},
        TypedName{"LeadingBlankIsPartOfTheName", " Buran", true, " Buran"},
        TypedName{"ABodyIsNoVessel", "Earth", false, "Shuttle"},
        TypedName{"NoSuchObject", "Mir", false, "Shuttle"},
        TypedName{"BlanksAreNotEmpty", "   ", false, "Shuttle"},
        TypedName{"CaseMatters", "buran", false, "Shuttle"},
        TypedName{"TwentyNineCharactersFit", kLongName, true, kLongName},
        TypedName{"ThirtyCharactersAreRefused", std::string(kLongName) + "X", false, "Shuttle"},
        TypedName{"HundredsOfCharactersAreRefused", std::string(500, 'B'), false, "Shuttle"}),
    CaseName());

// A focus vessel whose name does not fit the 29-character field cannot be held by name: the
// target follows the focus instead, and the title shows the name cut to fit. A vessel that
// carries the cut name ("Orbital Test Vehicle Twenty-9", 3 km up) is not mistaken for it.
struct FocusName {
  const char* name;
  std::string vesselName;  // the focus when the display opens, 7 km up
  bool followsTheFocus;    // after the focus moves to the Shuttle, 10 km up
};

using test_support::PrintTo;

class FocusNameLength : public ModuleTest, public ::testing::WithParamInterface<FocusName> {};

TEST_P(FocusNameLength, ShowsTheFocusVesselAndFollowsTheFocusOnlyWhenTheNameDoesNotFit) {
  const FocusName& c = GetParam();
  MakeDefaultWorld();
  world.AddVessel(kLongName, InAtmosphere(earth, 3000.0, 268.66, 70121.0, 0.9093));
  const OBJHANDLE focus =
      world.AddVessel(c.vesselName, InAtmosphere(earth, 7000.0, 242.7, 41105.0, 0.59));
  world.SetFocus(focus);
  Load();
  const int display = Open();
  // Leaves a shorter name whole: "Soyuz" stays as it is, while the 30-character name loses its X
  // and then reads the same as the other vessel's.
  const std::string shown = c.vesselName.substr(0, 29);
  const simhost::Canvas& first = Paint(display);
  EXPECT_EQ(first.title, "Atmosphere: Earth     Tgt: " + shown);
#if !defined(_WIN32)  // the readout's text is seen through the stand-in's GDI text output
  ASSERT_EQ(first.texts.size(), 4u) << "the readout of the focus vessel";
  EXPECT_EQ(first.texts[0].text, "Altitude   (km):   7.000");
#endif
  Step(0.0);
  // Altitudes are recorded in kilometres, so 7000 m gives 7. A value of 3 would mean that the
  // vessel carrying the cut name had been sampled.
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[0], 7.0f);

  world.SetFocus(shuttle);
  Step(5.0);
  // The second sample, five seconds after the first, separates the two behaviours: a target held
  // by name stays at 7 km, and one that follows the focus reads the Shuttle's 10 km.
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[1], c.followsTheFocus ? 10.0f : 7.0f);
  EXPECT_EQ(Paint(display).title,
            "Atmosphere: Earth     Tgt: " + (c.followsTheFocus ? std::string("Shuttle") : shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusNameLength,
                         ::testing::Values(FocusName{"ShortNameIsHeld", "Soyuz", false},
                                           FocusName{"TwentyNineCharactersAreHeld",
                                                     "Orbital Test Vehicle Number 9", false},
                                           FocusName{"ThirtyCharactersFollowTheFocus",
                                                     std::string(kLongName) + "X", true},
                                           FocusName{"HundredsOfCharactersFollowTheFocus",
                                                     std::string(300, 'V'), true}),
                         CaseName());

using TargetSelection = ModuleTest;

// "Shuttle" comes back far shorter than the 30 bytes offered, so it cannot have been cut, and
// opening the display needs no lookup to confirm that the name leads back to the vessel.
TEST_F(TargetSelection, AFocusNameShorterThanTheFieldIsNotLookedUpAgain) {
  MakeDefaultWorld();
  Load();
  host.journal.Clear();
  Open();
  EXPECT_THAT(host.journal.Lines(), ::testing::Contains("oapiGetObjectName(Shuttle, 30)"));
  EXPECT_THAT(host.journal.Lines(),
              ::testing::Not(::testing::Contains(::testing::StartsWith("oapiGetVesselByName("))));
}

TEST_F(TargetSelection, EmptyTextStaysWithTheFocusVesselAfterTheFocusMoves) {
  MakeDefaultWorld();
  const OBJHANDLE buran = AddBuran();
  Load();
  const int display = Open();
  // The display took the Shuttle's name when it opened. Had it followed the focus instead, the
  // sample would show Buran's 3 km and not 10.
  world.SetFocus(buran);
  host.journal.Clear();
  Step(0.0);
  EXPECT_THAT(host.journal.Lines(),
              ::testing::Contains("oapiGetVesselByName(\"Shuttle\") -> Shuttle"));
  EXPECT_EQ(Buffer(display, Quantity::Altitude)[0], 10.0f);
  EXPECT_EQ(Paint(display).title, "Atmosphere: Earth     Tgt: Shuttle");
}

TEST_F(TargetSelection, EmptyTextRefreshesTheBodyFromTheFocus) {
  MakeDefaultWorld();
  const OBJHANDLE mars = world.AddBody("Mars");
  const OBJHANDLE rover = world.AddVessel("Rover", InAtmosphere(mars, 100.0, 210.0, 690.0, 0.0158));
  Load();
  const int display = Open();
  world.SetFocus(rover);
  Key(display, OAPI_KEY_T);
  // Cleared once the box is open, so the journal holds only what the answer itself causes.
  host.journal.Clear();
  // The empty text reads everything from the focus at once, in this order: the vessel, its surface
  // reference, the body's name and the vessel's own name.
  EXPECT_EQ(host.inputBox.Answer(""), true);
  EXPECT_THAT(
      host.journal.Lines(),
      ::testing::ElementsAre("oapiGetFocusObject() -> Rover",
                             ::testing::StartsWith("oapiGetVesselInterface(Rover)"),
                             "VESSEL::GetSurfaceRef(Rover) -> Mars", "oapiGetObjectName(Mars, 30)",
                             "oapiGetObjectName(Rover, 30)"));
}

TEST_F(TargetSelection, TypedNameIsNotRefreshedUntilTheNextPaint) {
  MakeDefaultWorld();
  AddBuran();
  Load();
  const int display = Open();
  Key(display, OAPI_KEY_T);
  host.journal.Clear();
  // A typed name is only checked for existence and object type. The body's name is left alone
  // until a paint looks the target up.
  EXPECT_EQ(host.inputBox.Answer("Buran"), true);
  EXPECT_THAT(host.journal.Lines(),
              ::testing::ElementsAre("oapiGetObjectByName(\"Buran\") -> Buran",
                                     "oapiGetObjectType(Buran) -> 10"));
}

TEST_F(TargetSelection, NewTargetSamplesContinueInTheSameRing) {
  MakeDefaultWorld();
  AddBuran();
  Load();
  const int display = Open();
  // Steps at 0 to 245 seconds, five apart, fill entries 0 to 49 with the Shuttle's altitude.
  for (int n = 0; n < 50; ++n) Step(5.0 * n);
  Key(display, OAPI_KEY_T);
  ASSERT_EQ(host.inputBox.Answer("Buran"), true);
  Step(250.0);
  const auto altitude = Buffer(display, Quantity::Altitude);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(altitude[i], 10.0f) << "entry " << i;
  // The step at 250 seconds goes into the next entry: a change of target neither clears the
  // earlier samples nor starts again from the front.
  EXPECT_EQ(altitude[50], 3.0f);
  EXPECT_EQ(SampleIndex(display), 51);
}

TEST_F(TargetSelection, InputBoxAnsweredAfterItsDisplayClosedStillSelects) {
  MakeDefaultWorld();
  AddBuran();
  Load();
  const int display = Open();
  Key(display, OAPI_KEY_T);
  host.displays.Close(display);  // the sanitizer reports any touch of the destroyed object
  EXPECT_EQ(host.inputBox.Answer("Buran"), true);
  host.journal.Clear();
  // No display is open now, yet the recorder still samples and looks up the new name, so the
  // selection outlives the display whose box was answered.
  Step(0.0);
  EXPECT_THAT(host.journal.Lines(), ::testing::Contains("oapiGetVesselByName(\"Buran\") -> Buran"));
}

TEST_F(TargetSelection, CancelledBoxChangesNothing) {
  MakeDefaultWorld();
  AddBuran();
  Load();
  const int display = Open();
  Key(display, OAPI_KEY_T);
  // Cancelling is not the same as answering with empty text, which would select the focus vessel.
  host.inputBox.Cancel();
  EXPECT_EQ(Paint(display).title, "Atmosphere: Earth     Tgt: Shuttle");
}

}  // namespace
}  // namespace corvane_test
