// The live window's input without a window: which clicks and keys become the host's button
// presses and key codes, and for which display; which become the pilot's own commands; and how
// the host's input box, while shown, takes every key, the typing and any click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/live/InputRouter.h"
#include "sim/live/KeyCodes.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using sim::live::Input;
using sim::live::InputRouter;
using sim::live::PilotCommand;
using sim::live::Routed;
using sim::live::Shift;
using sim::scenario::Event;
using sim::scenario::EventKind;
using test_support::CaseName;
using test_support::PrintTo;
namespace usage = sim::live::usage;

// Host ids that do not follow the order the displays were opened in: a panel's index and its
// display's id cannot stand in for each other unnoticed.
const std::vector<sim::live::DisplaySize> kDisplays = {{"one", 7, 256, 256}, {"two", 4, 320, 200}};
const sim::live::LiveLayout kLayout = sim::live::LayOutWindow(kDisplays, 1, 2);

constexpr std::uint32_t kT = 0x17;  // the host's code 20
constexpr std::uint32_t kLeftCtrl = 0xE0;

Input KeyInput(std::uint32_t hidUsage, Shift shift = Shift::None, bool ctrl = false,
               bool alt = false) {
  Input input;
  input.kind = Input::Kind::Key;
  input.usage = hidUsage;
  input.shift = shift;
  input.ctrl = ctrl;
  input.alt = alt;
  return input;
}
Input At(Input::Kind kind, std::pair<int, int> where, bool right = false) {
  Input input;
  input.kind = kind;
  std::tie(input.x, input.y) = where;
  input.right = right;
  return input;
}
Input Click(std::size_t panel, int button, bool right = false) {
  return At(Input::Kind::Press, sim::live::ButtonCentre(kLayout, panel, button), right);
}
// On a panel's glass, where no button is.
Input ClickGlass(std::size_t panel) {
  const sim::live::PanelPlace& place = kLayout.panels.at(panel);
  const sim::render::Rect& glass = place.panel.glass;
  return At(Input::Kind::Press, {place.left + static_cast<int>((glass.left + glass.right) / 2),
                                 static_cast<int>((glass.top + glass.bottom) / 2)});
}
Input Typed(const std::string& text) {
  Input input;
  input.kind = Input::Kind::Text;
  input.text = text;
  return input;
}
Input OfKind(Input::Kind kind) {
  Input input;
  input.kind = kind;
  return input;
}

simhost::InputBoxRequest Request(const char* title, InputCallback callback = nullptr,
                                 std::optional<std::string> initialText = std::nullopt) {
  simhost::InputBoxRequest request;
  request.title = title;
  request.callback = callback;
  request.initialText = std::move(initialText);
  request.visibleWidth = 20;
  return request;
}

// What was asked of the host, one short line each.
std::string Describe(const Event& event) {
  switch (event.kind) {
    case EventKind::Button:
      return "button " + event.display + " " + std::to_string(event.button) +
             (event.flags == 1 ? "" : " flags " + std::to_string(event.flags));
    case EventKind::Key:
      return "key " + event.display + " " + std::to_string(event.key);
    case EventKind::Paint:
      return "paint " + event.display;
    case EventKind::Answer:
      return event.text ? "answer " + *event.text : "cancel";
    default:
      return std::string("other ") + sim::scenario::EventName(event.kind);
  }
}

struct RoutingCase {
  const char* name;
  bool boxOpen;  // the host's box is open (and shown) holding "Bur"
  std::vector<Input> inputs;
  std::vector<std::string> asked;             // of the host, over every input
  PilotCommand command = PilotCommand::None;  // by the last input
  int speed = 0;
  bool help = false;  // shown after the last input
  std::string boxText = "Bur";
};

const RoutingCase kRoutes[] = {
    // Clicks: the button under the pointer, on the panel's own display.
    {"ButtonOfTheFirstPanel", false, {Click(0, 3)}, {"button one 3"}},
    {"LastButtonOfTheSecondPanel", false, {Click(1, 11)}, {"button two 11"}},
    {"LeftColumnOfTheSecondPanel", false, {Click(1, 0)}, {"button two 0"}},
    {"RightColumnOfTheFirstPanel", false, {Click(0, 6)}, {"button one 6"}},
    {"RightClickPressesNothing", false, {Click(0, 3, true)}, {}},
    {"GlassClickPressesNothing", false, {ClickGlass(1)}, {}},
    {"ClickOnTheStatusPressesNothing",
     false,
     {At(Input::Kind::Press, {10, kLayout.statusTop + 5})},
     {}},
    // Keys: a plain key to the display with the keys, Shift's side to the host's first or second.
    {"PlainKeyToTheFirstOpened", false, {KeyInput(kT)}, {"key one 20"}},
    {"RightShiftToTheSecond", false, {KeyInput(kT, Shift::Right)}, {"key two 20"}},
    {"LeftShiftToTheFirstWhateverHasTheKeys",
     false,
     {KeyInput(usage::kTab), KeyInput(kT, Shift::Left)},
     {"key one 20"}},
    {"RightShiftToTheSecondWhateverHasTheKeys",
     false,
     {ClickGlass(1), KeyInput(kT, Shift::Right), KeyInput(kT, Shift::Left)},
     {"key two 20", "key one 20"}},
    {"ShiftedWindowKeysGoToTheDisplay",
     false,
     {KeyInput(usage::k1, Shift::Left), KeyInput(usage::kH, Shift::Right)},
     {"key one 2", "key two 35"}},
    {"TabMovesThePlainKeys", false, {KeyInput(usage::kTab), KeyInput(kT)}, {"key two 20"}},
    {"TabGoesRound",
     false,
     {KeyInput(usage::kTab), KeyInput(usage::kTab), KeyInput(kT)},
     {"key one 20"}},
    {"AClickOnTheGlassGivesThePanelTheKeys", false, {ClickGlass(1), KeyInput(kT)}, {"key two 20"}},
    {"AClickOnAButtonGivesThePanelTheKeys",
     false,
     {Click(1, 2), KeyInput(kT)},
     {"button two 2", "key two 20"}},
    {"TheHostsOwnKeysReachNoDisplay",
     false,
     {KeyInput(usage::kEscape), KeyInput(usage::kF1), KeyInput(usage::kF2), KeyInput(usage::kGrave),
      KeyInput(usage::kEscape, Shift::Left), KeyInput(usage::kF1, Shift::Right),
      KeyInput(usage::kGrave, Shift::Left)},
     {}},
    {"AKeyWithoutAHostCodeReachesNone", false, {KeyInput(kLeftCtrl)}, {}},
    {"CtrlKeysAreTheHosts", false, {KeyInput(kT, Shift::None, true)}, {}},
    {"DigitsPastFourGoToTheDisplay", false, {KeyInput(usage::k0)}, {"key one 11"}},
    // The pilot's own.
    {"CtrlQQuits", false, {KeyInput(usage::kQ, Shift::None, true)}, {}, PilotCommand::Quit},
    {"PlainQGoesToTheDisplay", false, {KeyInput(usage::kQ)}, {"key one 16"}},
    {"TheWindowClosing", false, {OfKind(Input::Kind::Quit)}, {}, PilotCommand::Close},
    {"OneRunsAtRealTime", false, {KeyInput(usage::k1)}, {}, PilotCommand::Speed, 1},
    {"TwoRunsTenTimes", false, {KeyInput(usage::k2)}, {}, PilotCommand::Speed, 10},
    {"ThreeRunsAHundredTimes", false, {KeyInput(usage::k3)}, {}, PilotCommand::Speed, 100},
    {"FourRunsAThousandTimes", false, {KeyInput(usage::k4)}, {}, PilotCommand::Speed, 1000},
    {"SpacePauses", false, {KeyInput(usage::kSpace)}, {}, PilotCommand::TogglePause},
    {"PausePauses", false, {KeyInput(usage::kPause)}, {}, PilotCommand::TogglePause},
    {"F12PaintsEveryDisplayInOrder", false, {KeyInput(usage::kF12)}, {"paint one", "paint two"}},
    {"HShowsTheHelp", false, {KeyInput(usage::kH)}, {}, PilotCommand::None, 0, true},
    {"HAgainHidesIt", false, {KeyInput(usage::kH), KeyInput(usage::kH)}, {}},
    {"EscHidesTheHelpAndReachesNothing",
     false,
     {KeyInput(usage::kH), KeyInput(usage::kEscape)},
     {}},
    // The open box takes every key but Ctrl's, and any click closes it calling nothing.
    {"TheBoxTakesAPlainKey", true, {KeyInput(kT)}, {}},
    {"TheBoxTakesTheShiftedKeys",
     true,
     {KeyInput(kT, Shift::Left), KeyInput(kT, Shift::Right)},
     {}},
    {"TheBoxTakesTheWindowsKeys",
     true,
     {KeyInput(usage::k1), KeyInput(usage::kSpace), KeyInput(usage::kTab), KeyInput(usage::kF12),
      KeyInput(usage::kH)},
     {}},
    {"CtrlQQuitsWithTheBoxOpen",
     true,
     {KeyInput(usage::kQ, Shift::None, true)},
     {},
     PilotCommand::Quit},
    {"EnterAnswersWithTheText", true, {KeyInput(usage::kReturn)}, {"answer Bur"}},
    {"KeypadEnterAnswersToo", true, {KeyInput(usage::kKeypadEnter)}, {"answer Bur"}},
    {"EscCancels", true, {KeyInput(usage::kEscape)}, {"cancel"}},
    {"ShiftEnterAndAltEscDoNothing",
     true,
     {KeyInput(usage::kReturn, Shift::Left), KeyInput(usage::kEscape, Shift::None, false, true)},
     {}},
    {"TypingGoesIntoTheBox",
     true,
     {Typed("an"), KeyInput(usage::kReturn)},
     {"answer Buran"},
     PilotCommand::None,
     0,
     false,
     "Buran"},
    {"EditKeysEditTheBox",
     true,
     {KeyInput(usage::kBackspace), KeyInput(usage::kLeft), Typed("x"), KeyInput(usage::kReturn)},
     {"answer Bxu"},
     PilotCommand::None,
     0,
     false,
     "Bxu"},
    {"AClickOnAButtonCancelsTheBoxOnly", true, {Click(0, 3)}, {"cancel"}},
    {"ARightClickCancelsToo", true, {Click(1, 3, true)}, {"cancel"}},
    {"TypingWithoutABoxReachesNothing", false, {Typed("an")}, {}},
};

class Routing : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(Routing, AsksTheHostAndThePilotWhatTheInputMeans) {
  const RoutingCase& c = GetParam();
  simhost::InputBox box;
  InputRouter router;
  router.DisplaysChanged(kDisplays);
  if (c.boxOpen) {
    box.Open(Request("Target", nullptr, "Bur"));
    router.SyncBox(box);
  }
  std::vector<std::string> asked;
  Routed last;
  for (const Input& input : c.inputs) {
    last = router.Route(input, kLayout, box);
    for (const Event& event : last.asked) asked.push_back(Describe(event));
  }
  EXPECT_EQ(asked, c.asked);
  EXPECT_EQ(last.command, c.command);
  if (c.command == PilotCommand::Speed) {
    EXPECT_EQ(last.speed, c.speed);
  }
  EXPECT_EQ(router.Marks(kLayout).help, c.help);
  if (c.boxOpen) {
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(box.Current()->text, c.boxText);
  }
}

INSTANTIATE_TEST_SUITE_P(Live, Routing, ::testing::ValuesIn(kRoutes), CaseName());

TEST(InputRouter, TheKeysStayWithTheirDisplayWhileItIsOpen) {
  InputRouter router;
  router.DisplaysChanged(kDisplays);
  EXPECT_EQ(router.Selected(), 7);  // the first opened, not the lowest id
  simhost::InputBox box;
  Routed routed = router.Route(KeyInput(usage::kTab), kLayout, box);
  EXPECT_TRUE(routed.reselected);
  EXPECT_EQ(router.Selected(), 4);
  EXPECT_EQ(router.SelectedIndex(kLayout), 1u);
  // A click on the panel that has the keys already changes no caption.
  EXPECT_FALSE(router.Route(ClickGlass(1), kLayout, box).reselected);

  // Another display opens before it: the keys stay with "two".
  const std::vector<sim::live::DisplaySize> three = {
      {"three", 9, 256, 256}, kDisplays[0], kDisplays[1]};
  router.DisplaysChanged(three);
  EXPECT_EQ(router.Selected(), 4);
  // "two" closes: the keys go to the first open.
  router.DisplaysChanged({kDisplays[0]});
  EXPECT_EQ(router.Selected(), 7);
}

TEST(InputRouter, MarksTheButtonUnderThePointerAndTheOneHeldDown) {
  InputRouter router;
  router.DisplaysChanged(kDisplays);
  simhost::InputBox box;
  const auto over = [&](std::size_t panel, int button) {
    return router.Route(At(Input::Kind::Motion, sim::live::ButtonCentre(kLayout, panel, button)),
                        kLayout, box);
  };
  EXPECT_TRUE(over(1, 4).redraw);
  ASSERT_TRUE(router.Marks(kLayout).hovered);
  EXPECT_EQ(router.Marks(kLayout).hovered->panel, 1u);
  EXPECT_EQ(router.Marks(kLayout).hovered->button, 4);
  EXPECT_FALSE(over(1, 4).redraw);  // the same button: nothing to draw again

  EXPECT_TRUE(router.Route(Click(1, 4), kLayout, box).redraw);
  ASSERT_TRUE(router.Marks(kLayout).pressed);
  EXPECT_EQ(router.Marks(kLayout).pressed->button, 4);
  EXPECT_TRUE(router.Route(At(Input::Kind::Release, {0, 0}), kLayout, box).redraw);
  EXPECT_FALSE(router.Marks(kLayout).pressed);
  EXPECT_FALSE(router.Route(At(Input::Kind::Release, {0, 0}), kLayout, box).redraw);

  EXPECT_TRUE(router.Route(At(Input::Kind::Motion, {-1, -1}), kLayout, box).redraw);
  EXPECT_FALSE(router.Marks(kLayout).hovered);

  // The pointer stands still while the window is laid out at twice the scale: button 4 of the
  // second panel is no longer under it.
  over(1, 4);
  const sim::live::LiveLayout larger = sim::live::LayOutWindow(kDisplays, 2, 2);
  EXPECT_TRUE(router.Repoint(larger));
  EXPECT_FALSE(router.Repoint(larger));

  // An open box lights no button.
  over(0, 1);
  box.Open(Request("Target"));
  router.SyncBox(box);
  EXPECT_FALSE(router.Marks(kLayout).hovered);
  over(0, 2);
  EXPECT_FALSE(router.Marks(kLayout).hovered);
}

bool Refuse(void*, char*, void*) { return false; }

TEST(InputRouter, FollowsTheHostsBoxOpenedRefusedEditedAndClosed) {
  InputRouter router;
  router.DisplaysChanged(kDisplays);
  simhost::InputBox box;
  EXPECT_EQ(router.SyncBox(box).typing, std::nullopt);  // none open: nothing to change

  box.Open(Request("Target", Refuse, "Bur"));
  sim::live::BoxChange change = router.SyncBox(box);
  EXPECT_EQ(change.typing, true);
  EXPECT_TRUE(router.Marks(kLayout).box);
  EXPECT_FALSE(router.Marks(kLayout).refused);
  EXPECT_FALSE(router.SyncBox(box).redraw);  // nothing changed since

  box.Press(simhost::InputBox::Key::Enter);  // refused: the box stays open as typed
  change = router.SyncBox(box);
  EXPECT_EQ(change.typing, std::nullopt);  // still on
  EXPECT_TRUE(change.redraw);
  EXPECT_TRUE(router.Marks(kLayout).refused);

  router.Route(KeyInput(usage::kLeft), kLayout, box);  // the cursor moves, the text stands
  EXPECT_TRUE(router.Marks(kLayout).refused);
  router.Route(Typed("a"), kLayout, box);
  EXPECT_FALSE(router.Marks(kLayout).refused);

  // A box the module opens in place of the shown one is a new one, not refused.
  box.Press(simhost::InputBox::Key::Enter);
  router.SyncBox(box);
  EXPECT_TRUE(router.Marks(kLayout).refused);
  box.Open(Request("Other"));
  change = router.SyncBox(box);
  EXPECT_EQ(change.typing, std::nullopt);
  EXPECT_TRUE(change.redraw);
  EXPECT_FALSE(router.Marks(kLayout).refused);

  box.Cancel();
  change = router.SyncBox(box);
  EXPECT_EQ(change.typing, false);
  EXPECT_TRUE(change.redraw);
  EXPECT_FALSE(router.Marks(kLayout).box);
  // Closed, the keys reach the displays again.
  EXPECT_EQ(Describe(router.Route(KeyInput(kT), kLayout, box).asked.at(0)), "key one 20");
}

}  // namespace
}  // namespace corvane_test
