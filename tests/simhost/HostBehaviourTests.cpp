// The stand-in host behaves as the released hosts' own code does where a display mode meets it:
// the input box, the object names, mode keys, mode switches, and the faults where the host would
// crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "simhost/Host.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using simhost::Host;
using test_support::PrintTo;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The host is one object for the whole process, so each test starts and ends with a Reset to keep
// modes, vessels, faults and an open box from reaching the next. The globals of this file, such as
// boxCalls and declineMessage1, are outside that Reset: a test that uses them has to set them
// itself.
class HostBehaviour : public ::testing::Test {
 protected:
  void SetUp() override { host.Reset(); }
  void TearDown() override { host.Reset(); }
  Host& host = Host::Get();
};

// What the input box's callback was given, and what it answers.
struct BoxCalls {
  // Copies of the text, because the callback is lent only a char pointer and the tests read the
  // texts after the call has ended.
  std::vector<std::string> texts;
  std::vector<void*> ids;
  // Returned by the callback: true accepts the text and closes the box, false refuses it and
  // leaves the box open.
  bool answer = false;
};
// Shared by all tests, since a plain function pointer can carry no state of its own. Assigning {}
// forgets earlier calls and also sets the answer back to false.
BoxCalls boxCalls;
bool RecordingCallback(void* id, char* text, void*) {
  boxCalls.texts.emplace_back(text);
  boxCalls.ids.push_back(id);
  return boxCalls.answer;
}

// The title is copied because the API takes a writable char pointer; anything past 63 characters
// is cut. The copy is gone on return, so tests that read the title later rely on the box having
// kept its own. The 20 does not limit what can be typed, as the 256 character test shows.
void OpenBox(const char* title) {
  char titleText[64];
  std::snprintf(titleText, sizeof titleText, "%s", title);
  oapiOpenInputBox(titleText, RecordingCallback, nullptr, 20, nullptr);
}

// Answer hands back what the callback returned. The refused "Nobody" must stay in the box and be
// counted as one refusal, and the second answer must replace it: the callback sees "Buran", not
// the two texts joined.
TEST_F(HostBehaviour, ARefusedAnswerKeepsTheBoxOpenWithTheTextAsTyped) {
  boxCalls = {};
  OpenBox("Target");
  boxCalls.answer = false;
  EXPECT_EQ(host.inputBox.Answer("Nobody"), false);
  ASSERT_TRUE(host.inputBox.IsOpen());
  EXPECT_EQ(host.inputBox.Current()->text, "Nobody");
  EXPECT_EQ(host.inputBox.Current()->refusals, 1);
  boxCalls.answer = true;
  EXPECT_EQ(host.inputBox.Answer("Buran"), true);
  EXPECT_FALSE(host.inputBox.IsOpen());
  EXPECT_THAT(boxCalls.texts, ElementsAre("Nobody", "Buran"));
  EXPECT_EQ(boxCalls.ids.at(0), static_cast<void*>(&host.inputBox))
      << "the first argument is the box";
}

TEST_F(HostBehaviour, EscapeAndANewBoxCallNothing) {
  boxCalls = {};
  OpenBox("First");
  host.inputBox.Cancel();
  EXPECT_FALSE(host.inputBox.IsOpen());
  // The second OpenBox replaces a box that is still open, the other way for a box to end without
  // an answer. The callback must stay uncalled in both.
  OpenBox("First");
  OpenBox("Second");
  EXPECT_EQ(host.inputBox.Current()->title, "Second") << "one box for the whole host";
  EXPECT_TRUE(boxCalls.texts.empty()) << "closing a box calls nothing";
}

TEST_F(HostBehaviour, TheBoxHoldsAtMost256Characters) {
  boxCalls = {};
  OpenBox("Target");
  boxCalls.answer = false;
  // The callback refuses, so the box stays open and its stored text can be examined along with the
  // text the callback got.
  host.inputBox.Answer(std::string(300, 'x'));
  EXPECT_EQ(boxCalls.texts.at(0).size(), 256u);
  EXPECT_EQ(host.inputBox.Current()->text.size(), 256u);
  // Typing at the start tells a full box from one that inserts and then cuts the end: the latter
  // would now begin with "y".
  host.inputBox.Press(simhost::InputBox::Key::Home);
  host.inputBox.Type("y");
  EXPECT_EQ(host.inputBox.Current()->text, std::string(256, 'x')) << "full: nothing goes in";
}

// The box takes printable characters and the space and ignores everything else, whatever
// encoding the pilot's keyboard gives.
struct Typing {
  const char* name;
  // A std::string rather than a char pointer, so that a case can carry a NUL in the middle.
  std::string typed;
  std::string held;
};
class BoxTyping : public HostBehaviour, public ::testing::WithParamInterface<Typing> {};

// The callback must run exactly once and get the filtered text, so characters are dropped before
// the answer is given and do not cause a refusal.
TEST_P(BoxTyping, TakesPrintableCharactersAndSpacesOnly) {
  boxCalls = {};
  OpenBox("Target");
  boxCalls.answer = true;
  EXPECT_EQ(host.inputBox.Answer(GetParam().typed), true);
  ASSERT_EQ(boxCalls.texts.size(), 1u);
  EXPECT_EQ(boxCalls.texts[0], GetParam().held);
}

// The NUL case states its length of 6, as the literal would otherwise end at "Bu". In the last
// case the one letter is two UTF-8 bytes, and both must go: dropping only one would leave a stray
// byte between "Gr" and "n".
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxTyping,
    ::testing::Values(Typing{"Plain", "Buran", "Buran"},
                      Typing{"SpacesAreText", " Bu ran ", " Bu ran "},
                      Typing{"ControlCharactersAreIgnored", "Bu\tr\nan\x7f", "Buran"},
                      Typing{"ANulIsIgnored", std::string("Bu\0ran", 6), "Buran"},
                      Typing{"NonAsciiIsIgnored", "Gr\xC3\xBCn", "Grn"}),
    test_support::CaseName());

// Editing keys move the cursor and erase at it; Enter and Esc act only without a modifier.
TEST_F(HostBehaviour, TheBoxEditsAtTheCursorAndIgnoresEnterAndEscWithModifiers) {
  using Key = simhost::InputBox::Key;
  boxCalls = {};
  OpenBox("Target");
  simhost::InputBox& box = host.inputBox;
  // Press gives an optional: it is empty when the key led to no answer, and holds the callback's
  // answer after an Enter that was taken.
  EXPECT_FALSE(box.Press(Key::Backspace).has_value()) << "nothing to erase";
  box.Type("Bran");
  // Three steps left from the end of "Bran" put the cursor after the B, so the "u" makes "Buran".
  box.Press(Key::Left);
  box.Press(Key::Left);
  box.Press(Key::Left);
  box.Type("u");
  EXPECT_EQ(box.Current()->text, "Buran");
  // Delete at the start takes the B and leaves "uran", Backspace at the end takes the n and leaves
  // "ura", and Right cannot move further, so the "!" lands at the end.
  box.Press(Key::Home);
  box.Press(Key::Delete);
  box.Press(Key::End);
  box.Press(Key::Backspace);
  box.Press(Key::Right);  // at the end already
  box.Type("!");
  EXPECT_EQ(box.Current()->text, "ura!");
  // Each modifier is held alone, so a box that respects only some of them fails in one of the
  // turns.
  for (const simhost::InputBox::Modifiers held :
       {simhost::InputBox::Modifiers{true, false, false},
        simhost::InputBox::Modifiers{false, true, false},
        simhost::InputBox::Modifiers{false, false, true}}) {
    EXPECT_FALSE(box.Press(Key::Enter, held).has_value());
    box.Press(Key::Escape, held);
    EXPECT_TRUE(box.IsOpen());
  }
  EXPECT_TRUE(boxCalls.texts.empty());
  boxCalls.answer = true;
  EXPECT_EQ(box.Press(Key::Enter), true);
  EXPECT_THAT(boxCalls.texts, ElementsAre("ura!"));
  EXPECT_FALSE(box.IsOpen());
}

// The "n" shows where the cursor is: at the start it would give "nBura". The second box tests the
// largest text that fits, 256 characters plus the terminator.
TEST_F(HostBehaviour, AnInitialTextIsHeldWithTheCursorAfterIt) {
  std::string initial = "Bura";
  char title[] = "Target";
  oapiOpenInputBox(title, RecordingCallback, initial.data(), 20, nullptr);
  host.inputBox.Type("n");
  EXPECT_EQ(host.inputBox.Current()->text, "Buran");
  std::string longest(256, 'x');
  oapiOpenInputBox(title, RecordingCallback, longest.data(), 20, nullptr);
  EXPECT_EQ(host.inputBox.Current()->text, longest);
  EXPECT_FALSE(host.Fault().has_value()) << "256 characters and the terminator fit";
}

TEST_F(HostBehaviour, AnInitialTextTooLongForTheBufferWouldCrashTheHost) {
  std::string initial(257, 'x');
  char title[] = "Target";
  oapiOpenInputBox(title, RecordingCallback, initial.data(), 20, nullptr);
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(*host.Fault(),
              StartsWith("the host would crash: oapiOpenInputBox copies an initial text of 257"));
}

// A callback that opens a box of its own: accepting, the host closes that new box too; refusing,
// the new box stays open as it was opened.
bool reopenAnswer = false;
bool ReopeningCallback(void*, char*, void*) {
  OpenBox("Again");
  return reopenAnswer;
}

TEST_F(HostBehaviour, ABoxOpenedByTheCallbackIsClosedWhenItAnswersTrue) {
  char title[] = "Target";
  // True runs first and leaves no box behind; false leaves the new box open. Its text must be
  // empty: the "Buran" typed into the first box must not carry over into the one opened during the
  // answer.
  for (const bool answer : {true, false}) {
    reopenAnswer = answer;
    oapiOpenInputBox(title, ReopeningCallback, nullptr, 20, nullptr);
    EXPECT_EQ(host.inputBox.Answer("Buran"), answer);
    EXPECT_EQ(host.inputBox.IsOpen(), !answer);
    if (!answer) {
      EXPECT_EQ(host.inputBox.Current()->title, "Again");
      EXPECT_EQ(host.inputBox.Current()->text, "");
    }
  }
}

// The name fills the 30 bytes exactly, and the buffer has one byte more. That last "#" must
// survive both calls, which shows that nothing is written beyond the given length.
TEST_F(HostBehaviour, ObjectNamesAreCopiedAsStrncpyCopiesThem) {
  const OBJHANDLE exact = host.world.AddVessel("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 30 characters
  const OBJHANDLE shorter = host.world.AddVessel("Buran");
  char buffer[31];
  std::memset(buffer, '#', sizeof buffer);
  oapiGetObjectName(exact, buffer, 30);
  // The string is built with an explicit length because the buffer may hold no terminator. For
  // "Buran" the 31 bytes are 5 letters, 25 NULs and the untouched "#".
  EXPECT_EQ(std::string(buffer, 31), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123#")
      << "no terminator when the name fills it";
  std::memset(buffer, '#', sizeof buffer);
  oapiGetObjectName(shorter, buffer, 30);
  EXPECT_EQ(std::string(buffer, 31), std::string("Buran") + std::string(25, '\0') + "#")
      << "padded with NULs";
}

TEST_F(HostBehaviour, AVesselInterfaceOfNoObjectWouldCrashTheHost) {
  VESSEL* vessel = oapiGetVesselInterface(nullptr);
  ASSERT_NE(vessel, nullptr) << "the stand-in goes on, to report the fault";
  EXPECT_EQ(vessel->GetAtmRef(), nullptr);
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_EQ(*host.Fault(),
            "the host would crash: oapiGetVesselInterface(NULL) dereferences the null handle");
}

// A display mode of the test's own, whose handler and display journal what the host asks. Its
// constructor may call one of the host's display operations too early.
enum class InConstructor { Nothing, Title, InvalidateDisplay };
// The display is made inside the handler, which the test does not call itself, so the choice has
// to reach the constructor through a global.
InConstructor inConstructor = InConstructor::Nothing;
class PlainDisplay : public MFD {
 public:
  PlainDisplay(DWORD w, DWORD h, VESSEL* vessel) : MFD(w, h, vessel) {
    if (inConstructor == InConstructor::Title) Title(nullptr, "Plain");
    if (inConstructor == InConstructor::InvalidateDisplay) InvalidateDisplay();
  }
  void Redraw(HDC) override {}
  // A journal line proves that the key got past the host to the display, and the true comes back
  // through the host's ConsumeKeyBuffered, so a test can tell a delivered key from a swallowed
  // one.
  bool ConsumeKeyBuffered(DWORD key) override {
    Host::Get().journal.Record("key ", key);
    return true;
  }
  bool ConsumeButton(int bt, int) override {
    Host::Get().journal.Record("button ", bt);
    return true;
  }
  void StoreStatus() const override { Host::Get().journal.Record("StoreStatus"); }
  void RecallStatus() override { Host::Get().journal.Record("RecallStatus"); }
  // Exposes the inherited vessel pointer, so a test can check for which vessel the display was
  // built, apart from what the host has recorded about it.
  VESSEL* Vessel() const { return pV; }
};
// Makes the handler answer the opening message with 0. It outlives a test, so whoever sets it must
// clear it again.
bool declineMessage1 = false;
// Each message is journalled before it is answered, so the journal shows the order in which the
// host sent them, declined ones included. Anything but the opening message gets 0.
OAPI_MSGTYPE PlainHandler(UINT msg, UINT id, WPARAM wparam, LPARAM lparam) {
  Host::Get().journal.Record("message ", msg, " display ", id);
  if (msg != OAPI_MSG_MFD_OPENED || declineMessage1) return 0;
  // The size is packed in wparam, the width in the low 16 bits and the height in the next 16: a
  // display of 128 by 100 arrives as 100 * 65536 + 128 = 6553728. The vessel's address comes in
  // lparam.
  return reinterpret_cast<OAPI_MSGTYPE>(new PlainDisplay(wparam & 0xFFFF, (wparam >> 16) & 0xFFFF,
                                                         reinterpret_cast<VESSEL*>(lparam)));
}

// Returns the number the host gave the mode. The name's buffer lives only for this call, while the
// tests look modes up by name afterwards, so the host has to hold its own copy.
int RegisterPlain(const char* name, DWORD key) {
  std::string text = name;
  MFDMODESPEC spec{text.data(), key, PlainHandler};
  return oapiRegisterMFDMode(spec);
}

TEST_F(HostBehaviour, APluginModeWhoseKeyIsTakenGetsTheFirstFreeDigit) {
  RegisterPlain("First", 0x32);  // M: the host's Map
  RegisterPlain("Second", 0x32);
  RegisterPlain("Own", 0x10);     // Q: free
  RegisterPlain("Orbits", 0x18);  // O: the host's Orbit
  const auto key = [&](const char* name) { return host.displays.FindMode(name)->key; };
  EXPECT_EQ(key("First"), 0x02u) << "1";
  EXPECT_EQ(key("Second"), 0x03u) << "2";
  EXPECT_EQ(key("Own"), 0x10u);
  EXPECT_EQ(key("Orbits"), 0x04u) << "3";
  // Digits 1 to 3 are gone by now, so the seven modes take 4 to 9 and then 0, the codes 0x05 to
  // 0x0B. More6 gets the last, and Beyond is left with none.
  for (int n = 0; n < 7; ++n) RegisterPlain(("More" + std::to_string(n)).c_str(), 0x32);
  EXPECT_EQ(key("More6"), 0x0Bu) << "0, the last free digit";
  RegisterPlain("Beyond", 0x32);
  EXPECT_EQ(key("Beyond"), 0u) << "no key left";
}

TEST_F(HostBehaviour, PluginModesAreNumberedFrom11AndKey0AsksForNoKey) {
  EXPECT_EQ(RegisterPlain("First", 0x10), 11) << "the host's own modes hold 0 to 10";
  EXPECT_EQ(RegisterPlain("Keyless", 0), 12);
  EXPECT_EQ(RegisterPlain("Also keyless", 0), 13);
  EXPECT_EQ(host.displays.FindMode("Keyless")->key, 0u) << "no free digit given";
  EXPECT_EQ(host.displays.FindMode("Also keyless")->key, 0u);
  // Both keyless modes used up a number but no digit, so a mode refused the key M still gets 1,
  // code 0x02.
  RegisterPlain("Map again", 0x32);
  EXPECT_EQ(host.displays.FindMode("Map again")->key, 0x02u) << "1 is still free";
  host.Reset();
  EXPECT_EQ(RegisterPlain("First", 0x10), 11) << "numbered afresh for every flight";
}

// The 2024 host accepts the older registration and logs it as obsolete, once a run; the current
// form is not logged, and the 2016 host logs neither.
TEST_F(HostBehaviour, The2024HostLogsTheOlderRegistrationOnceAsObsolete) {
  // The current form is registered first, while the log is empty, so a line logged for it could
  // not hide behind the one that the older form causes.
  std::string name = "Current";
  MFDMODESPECEX current{name.data(), 0x10, nullptr, PlainHandler};
  oapiRegisterMFDMode(current);
  EXPECT_TRUE(host.log.empty());
  // Two older registrations must give a single line. After the Reset one more registration must
  // give one line again, so both the log and the memory of having logged start afresh.
  RegisterPlain("Older", 0x11);
  RegisterPlain("Older again", 0x12);
  EXPECT_THAT(host.log, ElementsAre("obsolete function used: oapiRegisterMFDMode(MFDMODESPEC&)"));
  host.Reset();
  RegisterPlain("Older", 0x11);
  EXPECT_EQ(host.log.size(), 1u) << "once in every run";
  host.Reset();
  host.release = Host::Release::Orbiter2016;
  RegisterPlain("Older", 0x11);
  EXPECT_TRUE(host.log.empty());
}

// The host writes a display's members only once the handler has returned it: the display's
// operations that read them crash the host when called from the constructor.
struct ConstructorCall {
  const char* name;
  InConstructor call;
  const char* fault;  // the start of the host's fault; empty: none
};
class DisplayConstructor : public HostBehaviour,
                           public ::testing::WithParamInterface<ConstructorCall> {};

// The mode is opened through the host, so the constructor runs inside the handler, before the host
// has the display in hand. A fault is recorded rather than raised, so Open still yields a display
// and the fault can be read.
TEST_P(DisplayConstructor, TitleOrInvalidateDisplayBeforeTheHostsMembersWouldCrashTheHost) {
  RegisterPlain("Plain", 0x10);
  const OBJHANDLE ship = host.world.AddVessel("Ship");
  inConstructor = GetParam().call;
  const std::optional<int> id =
      host.displays.Open("Plain", 256, 256, host.world.Find(ship)->vessel.get());
  // Put back before the first assertion, since ASSERT_TRUE leaves the test on failure and the
  // setting would then spoil later tests.
  inConstructor = InConstructor::Nothing;
  ASSERT_TRUE(id) << "the stand-in goes on, to report the fault";
  if (*GetParam().fault == '\0') {
    EXPECT_FALSE(host.Fault().has_value()) << *host.Fault();
    // Once the host has written its members, both are the display's to call.
    auto* display = static_cast<PlainDisplay*>(host.displays.Get(*id).object);
    display->InvalidateDisplay();
    EXPECT_EQ(host.displays.Get(*id).invalidations, 1);
    EXPECT_FALSE(host.Fault().has_value());
  } else {
    ASSERT_TRUE(host.Fault().has_value());
    EXPECT_THAT(*host.Fault(), StartsWith(GetParam().fault));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayConstructor,
    ::testing::Values(
        ConstructorCall{"NothingIsFine", InConstructor::Nothing, ""},
        ConstructorCall{"Title", InConstructor::Title,
                        "the host would crash: MFD::Title was called before the host wrote"},
        ConstructorCall{"InvalidateDisplay", InConstructor::InvalidateDisplay,
                        "the host would crash: MFD::InvalidateDisplay was called before the host "
                        "wrote"}),
    test_support::CaseName());

// A focus switch resets the cockpit: every cockpit display is closed, and only then is each
// opened again, under its id and in its mode, for the new focus. An external window's display
// is left alone, and so is everything when the focus does not change.
TEST_F(HostBehaviour, AFocusSwitchClosesEveryCockpitDisplayThenOpensEachForTheNewFocus) {
  RegisterPlain("Plain", 0x10);
  const OBJHANDLE first = host.world.AddVessel("First");
  const OBJHANDLE second = host.world.AddVessel("Second");
  VESSEL* firstVessel = host.world.Find(first)->vessel.get();
  VESSEL* secondVessel = host.world.Find(second)->vessel.get();
  // Four displays cover the kinds that matter: two of the plugin mode in the cockpit, one in the
  // host's own Map, and one in an external window, marked by the final true.
  const int left = *host.displays.Open("Plain", 256, 256, firstVessel);
  const int own = *host.displays.Open("Map", 256, 256, firstVessel);
  const int window = *host.displays.Open("Plain", 300, 200, firstVessel, true);
  const int right = *host.displays.Open("Plain", 128, 100, firstVessel);
  const void* windowObject = host.displays.Get(window).object;
  // Drops the messages of the four openings, so that the journal holds only what the switch itself
  // causes.
  host.journal.Clear();

  // The ids returned are those of the cockpit displays reset, including the Map display, which has
  // no handler and so leaves no line in the journal expected below.
  EXPECT_THAT(host.SwitchFocus(second), ElementsAre(left, own, right));
  EXPECT_EQ(host.world.Focus(), second);
  const auto d = [](int id) { return " display " + std::to_string(id); };
  // Both displays store their status and close before either opens again. Each is asked with
  // message 4 first, then message 1, then told to recall its status, and opcFocusChanged comes
  // after all of that with the new focus first and the old one second.
  EXPECT_THAT(
      host.journal.Lines(),
      ElementsAre("focus switch to Second", "StoreStatus", "message 2" + d(left), "StoreStatus",
                  "message 2" + d(right), "message 4" + d(left), "message 1" + d(left),
                  "RecallStatus", "message 4" + d(right), "message 1" + d(right), "RecallStatus",
                  "opcFocusChanged(" + simhost::Hex(second) + ", " + simhost::Hex(first) + ")"));
  // The Map display is not in this loop because a display in the host's own mode has no object to
  // cast.
  for (int id : {left, right}) {
    const HostDisplay& display = host.displays.Get(id);
    EXPECT_EQ(display.vessel, secondVessel);
    EXPECT_EQ(static_cast<PlainDisplay*>(display.object)->Vessel(), secondVessel);
  }
  EXPECT_EQ(host.displays.Get(right).width, 128u) << "opened again at its size";
  EXPECT_EQ(host.displays.Get(own).mode, "Map") << "in its last mode";
  EXPECT_EQ(host.displays.Get(window).object, windowObject) << "the external window keeps its own";
  EXPECT_EQ(host.displays.Get(window).vessel, firstVessel);

  host.journal.Clear();
  EXPECT_TRUE(host.SwitchFocus(second).empty()) << "the focus already";
  EXPECT_TRUE(host.SwitchFocus(host.world.AddBody("Earth")).empty()) << "not a vessel";
  EXPECT_TRUE(host.journal.Lines().empty());
  EXPECT_EQ(host.world.Focus(), second);

  // Removing the focused vessel must pick another and reset the cockpit in the same way, which
  // gives the same ids as the switch above.
  EXPECT_THAT(host.RemoveVessel(second), ElementsAre(left, own, right))
      << "the focus left the world: it moves on, and the cockpit is reset for it";
  EXPECT_EQ(host.world.Focus(), first);
  EXPECT_EQ(host.displays.Get(left).vessel, firstVessel);
  EXPECT_TRUE(host.RemoveVessel(host.world.AddVessel("Third")).empty()) << "not the focus";
  EXPECT_FALSE(host.Fault().has_value());
}

// Without a vessel argument OpenDisplay makes a cockpit display for the focus. The external window
// is opened for the vessel that does not have the focus, so using the focus by mistake would show.
TEST_F(HostBehaviour, ACockpitDisplayIsMadeForTheFocusAndAWindowsForItsOwnVessel) {
  std::string name = "Corvane";
  MFDMODESPEC spec{name.data(), 0x10, PlainHandler};
  oapiRegisterMFDMode(spec);
  const OBJHANDLE first = host.world.AddVessel("First");
  const OBJHANDLE second = host.world.AddVessel("Second");
  host.world.SetFocus(second);
  const HostDisplay& cockpit = host.displays.Get(*host.OpenDisplay(256, 256));
  EXPECT_EQ(cockpit.vessel, host.world.Find(second)->vessel.get());
  EXPECT_FALSE(cockpit.externalWindow);
  const HostDisplay& window = host.displays.Get(*host.OpenDisplay(256, 256, first));
  EXPECT_EQ(window.vessel, host.world.Find(first)->vessel.get());
  EXPECT_TRUE(window.externalWindow);
}

// While the box is open it takes every key, and a click anywhere closes it: neither reaches a
// display, and the box's callback is not called.
TEST_F(HostBehaviour, TheOpenBoxTakesEveryKeyAndAClickClosesItCallingNothing) {
  RegisterPlain("Plain", 0x10);
  const OBJHANDLE ship = host.world.AddVessel("Ship");
  const int id = *host.displays.Open("Plain", 256, 256, host.world.Find(ship)->vessel.get());
  boxCalls = {};
  OpenBox("Target");
  host.journal.Clear();
  // A false result alone could also come from a display that ignored the key. The journal checks
  // below are what prove that neither the key nor the click was passed on.
  EXPECT_FALSE(host.displays.ConsumeKeyBuffered(id, 0x14));
  EXPECT_TRUE(host.inputBox.IsOpen()) << "a key leaves the box open";
  EXPECT_FALSE(host.displays.ConsumeButton(id, 0, 1));
  EXPECT_FALSE(host.inputBox.IsOpen()) << "a click closes it";
  EXPECT_TRUE(host.journal.Matching("key ").empty());
  EXPECT_TRUE(host.journal.Matching("button ").empty());
  EXPECT_TRUE(boxCalls.texts.empty());
  // The same key and button are now taken, which rules out that they failed earlier for some
  // reason other than the box.
  EXPECT_TRUE(host.displays.ConsumeKeyBuffered(id, 0x14)) << "the box closed, keys reach it again";
  EXPECT_TRUE(host.displays.ConsumeButton(id, 0, 1));
}

TEST_F(HostBehaviour, ASwitchCreatesTheNewDisplayBeforeClosingTheOldWithTheSameId) {
  RegisterPlain("Plain", 0x10);
  const OBJHANDLE ship = host.world.AddVessel("Ship");
  VESSEL* vessel = host.world.Find(ship)->vessel.get();
  const std::optional<int> id = host.displays.Open("Plain", 256, 256, vessel);
  ASSERT_TRUE(id);
  host.journal.Clear();
  ASSERT_TRUE(host.displays.Switch(*id, "Plain"));
  const std::string d = " display " + std::to_string(*id);
  // The new display is asked for with 4 and 1 before 2 closes the old one, and all three carry one
  // id. A mode must therefore cope with two of its displays alive under the same id, unlike on a
  // focus switch, where the closing comes first.
  EXPECT_THAT(host.journal.Matching("message "),
              ElementsAre("message 4" + d, "message 1" + d, "message 2" + d));
  host.journal.Clear();
  ASSERT_TRUE(host.displays.Switch(*id, "Map"));
  EXPECT_THAT(host.journal.Matching("message "), ElementsAre("message 2" + d));
  EXPECT_EQ(host.displays.Get(*id).object, nullptr) << "the host's own mode";
  // An unknown name has to be refused before the old display is closed, or the id would be left
  // without a mode.
  EXPECT_FALSE(host.displays.Switch(*id, "No such mode"));
  EXPECT_EQ(host.displays.Get(*id).mode, "Map") << "the old display stays";
}

// SetAutoRange over every plot of a graph reads them all, however many there are.
TEST_F(HostBehaviour, AutoRangeOverAllPlotsReadsEveryOne) {
  class Plots : public GraphMFD {
   public:
    using GraphMFD::GraphMFD;
    void Redraw(HDC) override {}
  };
  // Static, so the arrays outlive the display, whose plots are given pointers to them.
  static float ordinary[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  static float infinite[4] = {1.0f, std::numeric_limits<float>::infinity(), 2.0f, 3.0f};
  static int start = 0;
  Plots display(256, 256, nullptr);
  const int graph = display.AddGraph();
  // Twelve finite plots come first and must raise no fault. The infinity is placed only in the
  // thirteenth, so a reader that stops at any smaller number of plots misses it and the test
  // fails.
  for (int p = 0; p < 12; ++p) display.AddPlot(graph, ordinary, ordinary, 4, 1, &start);
  display.SetAutoRange(graph, 1, -1);
  EXPECT_FALSE(host.Fault().has_value());
  display.AddPlot(graph, ordinary, infinite, 4, 1, &start);
  // The -1 asks for all plots of the graph. The smallest value is 1 and the largest infinity,
  // hence the [1, inf] in the fault, after graph 0 and axis 1.
  display.SetAutoRange(graph, 1, -1);
  ASSERT_TRUE(host.Fault().has_value()) << "the thirteenth plot was not read";
  EXPECT_THAT(*host.Fault(), StartsWith("the host would hang: SetAutoRange(0, 1) over [1, inf]"));
}

TEST_F(HostBehaviour, MessageOneAnsweredWithZeroWouldCrashTheHost) {
  RegisterPlain("Plain", 0x10);
  const OBJHANDLE ship = host.world.AddVessel("Ship");
  declineMessage1 = true;
  EXPECT_FALSE(host.displays.Open("Plain", 256, 256, host.world.Find(ship)->vessel.get()));
  // Cleared before the assertions, as a failing ASSERT_TRUE would leave the test with the flag set
  // and every later opening would be declined.
  declineMessage1 = false;
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(
      *host.Fault(),
      StartsWith("the host would crash: the handler of mode \"Plain\" answered message 1 with 0"));
}

}  // namespace
}  // namespace corvane_test
