// The stand-in host behaves as the released hosts' own code does where a display mode meets it:
// the input box, the object names, mode keys, mode switches, and the faults where the host would
// crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "simhost/Host.h"

namespace corvane_test {
namespace {

using simhost::Host;
using ::testing::ElementsAre;
using ::testing::StartsWith;

class HostBehaviour : public ::testing::Test {
 protected:
  void SetUp() override { host.Reset(); }
  void TearDown() override { host.Reset(); }
  Host& host = Host::Get();
};

// What the input box's callback was given, and what it answers.
struct BoxCalls {
  std::vector<std::string> texts;
  std::vector<void*> ids;
  bool answer = false;
};
BoxCalls boxCalls;
bool RecordingCallback(void* id, char* text, void*) {
  boxCalls.texts.emplace_back(text);
  boxCalls.ids.push_back(id);
  return boxCalls.answer;
}

void OpenBox(const char* title) {
  char titleText[64];
  std::strncpy(titleText, title, sizeof titleText);
  oapiOpenInputBox(titleText, RecordingCallback, nullptr, 20, nullptr);
}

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
  OpenBox("First");
  OpenBox("Second");
  EXPECT_EQ(host.inputBox.Current()->title, "Second") << "one box for the whole host";
  EXPECT_TRUE(boxCalls.texts.empty()) << "closing a box calls nothing";
}

TEST_F(HostBehaviour, TheBoxHoldsAtMost255Characters) {
  boxCalls = {};
  OpenBox("Target");
  boxCalls.answer = false;
  host.inputBox.Answer(std::string(300, 'x'));
  EXPECT_EQ(boxCalls.texts.at(0).size(), 255u);
  EXPECT_EQ(host.inputBox.Current()->text.size(), 255u);
}

TEST_F(HostBehaviour, AnInitialTextTooLongForTheBufferWouldCrashTheHost) {
  std::string initial(256, 'x');
  char title[] = "Target";
  oapiOpenInputBox(title, RecordingCallback, initial.data(), 20, nullptr);
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(*host.Fault(),
              StartsWith("the host would crash: oapiOpenInputBox copies an initial text of 256"));
}

TEST_F(HostBehaviour, ObjectNamesAreCopiedAsStrncpyCopiesThem) {
  const OBJHANDLE exact = host.world.AddVessel("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 30 characters
  const OBJHANDLE shorter = host.world.AddVessel("Buran");
  char buffer[31];
  std::memset(buffer, '#', sizeof buffer);
  oapiGetObjectName(exact, buffer, 30);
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

// A display mode of the test's own, whose handler journals its messages.
class PlainDisplay : public MFD {
 public:
  using MFD::MFD;
  void Redraw(HDC) override {}
};
bool declineMessage1 = false;
OAPI_MSGTYPE PlainHandler(UINT msg, UINT id, WPARAM wparam, LPARAM lparam) {
  Host::Get().journal.Record("message ", msg, " display ", id);
  if (msg != OAPI_MSG_MFD_OPENED || declineMessage1) return 0;
  return reinterpret_cast<OAPI_MSGTYPE>(new PlainDisplay(wparam & 0xFFFF, (wparam >> 16) & 0xFFFF,
                                                         reinterpret_cast<VESSEL*>(lparam)));
}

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
  for (int n = 0; n < 7; ++n) RegisterPlain(("More" + std::to_string(n)).c_str(), 0x32);
  EXPECT_EQ(key("More6"), 0x0Bu) << "0, the last free digit";
  RegisterPlain("Beyond", 0x32);
  EXPECT_EQ(key("Beyond"), 0u) << "no key left";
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
  EXPECT_THAT(host.journal.Matching("message "),
              ElementsAre("message 4" + d, "message 1" + d, "message 2" + d));
  host.journal.Clear();
  ASSERT_TRUE(host.displays.Switch(*id, "Map"));
  EXPECT_THAT(host.journal.Matching("message "), ElementsAre("message 2" + d));
  EXPECT_EQ(host.displays.Get(*id).object, nullptr) << "the host's own mode";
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
  static float ordinary[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  static float infinite[4] = {1.0f, std::numeric_limits<float>::infinity(), 2.0f, 3.0f};
  static int start = 0;
  Plots display(256, 256, nullptr);
  const int graph = display.AddGraph();
  for (int p = 0; p < 12; ++p) display.AddPlot(graph, ordinary, ordinary, 4, 1, &start);
  display.SetAutoRange(graph, 1, -1);
  EXPECT_FALSE(host.Fault().has_value());
  display.AddPlot(graph, ordinary, infinite, 4, 1, &start);
  display.SetAutoRange(graph, 1, -1);
  ASSERT_TRUE(host.Fault().has_value()) << "the thirteenth plot was not read";
  EXPECT_THAT(*host.Fault(), StartsWith("the host would hang: SetAutoRange(0, 1) over [1, inf]"));
}

TEST_F(HostBehaviour, MessageOneAnsweredWithZeroWouldCrashTheHost) {
  RegisterPlain("Plain", 0x10);
  const OBJHANDLE ship = host.world.AddVessel("Ship");
  declineMessage1 = true;
  EXPECT_FALSE(host.displays.Open("Plain", 256, 256, host.world.Find(ship)->vessel.get()));
  declineMessage1 = false;
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(
      *host.Fault(),
      StartsWith("the host would crash: the handler of mode \"Plain\" answered message 1 with 0"));
}

}  // namespace
}  // namespace corvane_test
