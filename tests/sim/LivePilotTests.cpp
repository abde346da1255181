// The live session without a screen: a stand-in window hands the pilot clicks, keys and typed
// text, and the flight goes through the same paths as in a real window. What the module saw is
// read from the transcript, and the recorded session is flown again.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "SimFlight.h"
#include "sim/live/KeyCodes.h"
#include "sim/live/LiveLayout.h"
#include "sim/live/LivePilot.h"
#include "sim/scenario/ScenarioParser.h"
#include "simhost/Host.h"

namespace corvane_test {
namespace {

using sim::live::Input;
using sim::live::ScriptStep;
using sim::live::Shift;
namespace usage = sim::live::usage;

// Hands out its queued inputs, then waits as a window does: for the whole timeout the pilot asks.
class StandInWindow final : public sim::live::Window {
 public:
  std::deque<Input> inputs;
  std::vector<bool> typing;  // every change of the text input, in order
  sim::live::Area screen{1920, 1080};
  std::vector<sim::live::Area> fits;  // every size the pilot asked for
  std::vector<std::string> titles;
  int shownWidth = 0, shownHeight = 0, shows = 0;
  long nexts = 0;                   // calls of Next
  std::function<void()> whenEmpty;  // called by Next with no input left, before it waits
  std::function<void(const Input&)> onInject;

  void Show(const std::uint32_t*, int width, int height, int) override {
    shownWidth = width;
    shownHeight = height;
    ++shows;
  }
  void Fit(int width, int height) override { fits.push_back({width, height}); }
  sim::live::Area Screen() override { return screen; }
  void SetTitle(const std::string& title) override { titles.push_back(title); }
  bool Next(Input& input, int timeoutMs) override {
    ++nexts;
    if (inputs.empty() && whenEmpty) whenEmpty();
    if (inputs.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
      return false;
    }
    input = inputs.front();
    inputs.pop_front();
    return true;
  }
  void TypeText(bool on) override { typing.push_back(on); }
  int FramesPerSecond() override { return 60; }
  std::string Renderer() override { return "stand-in"; }
  void Inject(const Input& input) override {
    if (onInject) onInject(input);
    inputs.push_back(input);
  }
  sim::live::Picture ReadBack() override { return {}; }
  sim::live::WindowFacts Facts() override { return {}; }
};

Input Key(std::uint32_t hidUsage, bool ctrl = false, Shift shift = Shift::None) {
  Input input;
  input.kind = Input::Kind::Key;
  input.usage = hidUsage;
  input.ctrl = ctrl;
  input.shift = shift;
  return input;
}
Input Letter(char c, Shift shift = Shift::None) {
  return Key(usage::kA + static_cast<std::uint32_t>(c - 'A'), false, shift);
}
Input Text(const std::string& text) {
  Input input;
  input.kind = Input::Kind::Text;
  input.text = text;
  return input;
}
Input Press(const sim::live::LiveLayout& layout, std::size_t panel, int button) {
  Input input;
  input.kind = Input::Kind::Press;
  std::tie(input.x, input.y) = sim::live::ButtonCentre(layout, panel, button);
  return input;
}
Input Resize(int width, int height) {
  Input input;
  input.kind = Input::Kind::Resized;
  input.width = width;
  input.height = height;
  return input;
}

ScriptStep KeyStep(std::uint32_t hidUsage, bool ctrl = false) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Key;
  step.usage = hidUsage;
  step.ctrl = ctrl;
  return step;
}
ScriptStep UntilStep(double t) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Until;
  step.until = t;
  return step;
}
ScriptStep WaitStep(double seconds) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Wait;
  step.until = seconds;
  return step;
}
const ScriptStep kQuit = KeyStep(usage::kQ, true);

constexpr const char* kTwoDisplays = R"({"duration": 10,
  "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
  "vessels": [{"name": "A", "body": "Earth", "trajectory": [[0, 0], [10, 5000]]},
              {"name": "B", "body": "Earth", "trajectory": [[0, 3000]]}],
  "events": [{"t": 0, "event": "open", "display": "one"},
             {"t": 0, "event": "open", "display": "two", "width": 320, "height": 200}]})";

// Where the panels are at scale 1; the clicks land there, whatever the status lines below.
const sim::live::LiveLayout kLayout =
    sim::live::LayOutWindow({{"one", 1, 256, 256}, {"two", 2, 320, 200}}, 1, 2);

struct Session {
  std::filesystem::path folder;
  sim::app::FlightLog log;
  std::vector<nlohmann::json> transcript;
  std::string transcriptText;
  std::filesystem::path record;
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each case's folders go when it ends, however it ends.
class LivePilot : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::filesystem::path& folder : folders_) {
      std::filesystem::remove_all(folder);
      // And the case's and the process's folders above it, once nothing else is in them.
      std::error_code notEmpty;
      std::filesystem::remove(folder.parent_path(), notEmpty);
      std::filesystem::remove(folder.parent_path().parent_path(), notEmpty);
    }
  }

  std::filesystem::path Folder(const std::string& name) {
    folders_.push_back(FreshFolder(name));
    return folders_.back();
  }

  Session Fly(StandInWindow& window, std::vector<ScriptStep> script = {},
              const char* scenarioText = kTwoDisplays, int scale = 1) {
    Session session;
    session.folder = Folder("live");
    session.record = session.folder / "session.jsonl";
    const auto scenario = sim::scenario::ParseScenario(scenarioText, "two.json");
    sim::output::OutputSet outputs;  // the record is committed with the flight's outputs
    sim::live::LiveOptions live;
    live.scale = scale;
    live.name = "two.json";
    live.recordPath = session.record.string();
    live.outputs = &outputs;
    live.script = std::move(script);
    sim::live::LivePilot pilot(window, scenario, live);
    sim::app::FlightOptions options;
    options.modulePath = CORVANE_MODULE_PATH;
    options.pictureDir = session.folder / "pictures";
    options.transcriptPath = session.folder / "transcript.jsonl";
    options.scale = 1;
    options.pilot = &pilot;
    options.paintOutputs.push_back(&pilot);  // as corvane-sim --live wires it
    options.outputs = &outputs;
    session.log = sim::app::Fly(scenario, options);
    session.transcript = ReadTranscript(options.transcriptPath);
    session.transcriptText = ReadAll(options.transcriptPath);
    return session;
  }

  // Flies the recorded session again, without a window: its transcript.
  std::string FlyAgain(const Session& live) {
    const auto again = sim::scenario::LoadScenarioFile(live.record.string());
    const std::filesystem::path folder = Folder("replay");
    sim::app::FlightOptions options;
    options.modulePath = CORVANE_MODULE_PATH;
    options.pictureDir = folder;
    options.transcriptPath = folder / "transcript.jsonl";
    options.scale = 1;
    sim::app::Fly(again, options);
    return ReadAll(options.transcriptPath);
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

// The transcript's objects of one event kind, without their time.
std::vector<nlohmann::json> Of(const Session& session, const std::string& event) {
  std::vector<nlohmann::json> found;
  for (nlohmann::json line : session.transcript) {
    if (line["event"] != event) continue;
    line.erase("t");
    line.erase("event");
    found.push_back(line);
  }
  return found;
}

TEST_F(LivePilot, ClicksKeysAndTheInputBoxReachTheModule) {
  StandInWindow window;
  window.inputs = {
      Press(kLayout, 0, 1),      // PLT on "one", which takes the keys
      Letter('R'),               // AXS by its key
      Key(usage::k1 + 5),        // 6: the host's code 7, which the display does not use
      Press(kLayout, 1, 0),      // TGT on "two", which takes the keys from now on
      Key(usage::kTab),          // taken by the box, as every key while it is open
      Letter('R', Shift::Left),  // Shift+key included: no display sees it
      Text("Bx"),
      Key(usage::kBackspace),
      Key(usage::kReturn),
      Letter('T'),  // the box again, by its key on "two"
      Text("Nobody"),
      Key(usage::kEscape),
      Key(usage::kF12),  // a picture of each display
  };
  // Let go once the window has shown a frame.
  const Session session = Fly(window, {kQuit});

  using nlohmann::json;
  const std::vector<json> buttons = Of(session, "button");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0], json::parse(R"({"display":"one","button":1,"flags":1,"result":true})"));
  EXPECT_EQ(buttons[1]["display"], "two");
  EXPECT_EQ(buttons[1]["input_box"], "Target Vessel - empty for Self");
  const std::vector<json> keys = Of(session, "key");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], json::parse(R"({"display":"one","key":19,"result":true})"));
  EXPECT_EQ(keys[1], json::parse(R"({"display":"one","key":7,"result":false})"));
  EXPECT_EQ(keys[2]["display"], "two");
  EXPECT_EQ(keys[2]["key"], 20);
  const std::vector<json> answers = Of(session, "answer");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["text"], "B");  // typed "Bx", the x erased
  EXPECT_EQ(answers[0]["result"], true);
  EXPECT_EQ(answers[1]["text"], nullptr);  // cancelled: the module is not called
  EXPECT_EQ(answers[1]["result"], nullptr);
  const std::vector<json> paints = Of(session, "paint");
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0]["title"], "Atmosphere: Earth     Tgt: B");
  EXPECT_EQ(paints[1]["display"], "two");

  EXPECT_EQ(window.typing, (std::vector<bool>{true, false, true, false}));
  ASSERT_FALSE(window.fits.empty());
  EXPECT_EQ(window.shownWidth, window.fits.back().width);
  EXPECT_EQ(window.shownHeight, window.fits.back().height);
  EXPECT_EQ(window.shownWidth, kLayout.width);
  // Let go at the first step: the flight says it was ended there.
  ASSERT_TRUE(session.log.endedEarlyAt.has_value());
  EXPECT_EQ(*session.log.endedEarlyAt, 0.0);
}

TEST_F(LivePilot, ShiftGivesTheKeyToTheHostsDisplayForThatSide) {
  StandInWindow window;
  window.inputs = {
      Letter('M', Shift::Left),            // the first display, whichever has the plain keys
      Letter('R', Shift::Right),           // the second
      Letter('L'),                         // alone: the display with the keys, the first
      Key(usage::k1, false, Shift::Left),  // with Shift a digit is a key, not a speed
      Key(usage::kF12, false, Shift::Right),
      Key(usage::kEscape, false, Shift::Left),  // the host's own keys reach no display
      Key(usage::kF1, false, Shift::Left),
      Key(usage::kF2, false, Shift::Right),
      Key(usage::kGrave, false, Shift::Right),
      Key(usage::kF1),
      Key(usage::kTab),
      Letter('P'),  // alone, after Tab: the second
  };
  const Session session = Fly(window, {kQuit});
  using nlohmann::json;
  const std::vector<json> keys = Of(session, "key");
  std::vector<std::pair<std::string, int>> got;
  for (const json& key : keys) got.emplace_back(key["display"], key["key"]);
  const std::vector<std::pair<std::string, int>> expected = {{"one", 50}, {"two", 19}, {"one", 38},
                                                             {"one", 2},  {"two", 88}, {"two", 25}};
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(Of(session, "paint").empty()) << "Shift+F12 is a key of the display's";
}

TEST_F(LivePilot, NoTimeStepReachesTheModuleWhilePaused) {
  StandInWindow window;
  // At 1000 times real time the rest of the flight takes 8 ms: the pause holds it at 2 s for a
  // quarter of a second, and the pictures taken then show the display at 2 s.
  const Session session = Fly(window, {KeyStep(usage::k4), UntilStep(2), KeyStep(usage::kSpace),
                                       WaitStep(0.25), KeyStep(usage::kF12), kQuit});
  const std::vector<nlohmann::json> paints = Of(session, "paint");
  ASSERT_EQ(paints.size(), 2u);
  ASSERT_FALSE(session.transcript.empty());
  EXPECT_EQ(session.transcript.back()["t"], 2.0);
  EXPECT_EQ(paints[0]["texts"][0]["text"], "Altitude   (km):   1.000");
  ASSERT_TRUE(session.log.endedEarlyAt.has_value());
  EXPECT_EQ(*session.log.endedEarlyAt, 2.0);
}

// The calls of Next and the frames shown when the script injects a key or a window event.
struct Counts {
  long nexts = 0;
  int shows = 0;
};

TEST_F(LivePilot, PausedItWaitsForEventsInsteadOfPolling) {
  StandInWindow window;
  std::vector<Counts> at;  // the pause, and the quit after 1.5 s of it
  window.onInject = [&](const Input&) { at.push_back({window.nexts, window.shows}); };
  Fly(window, {KeyStep(usage::kSpace), UntilStep(0), WaitStep(1.5), kQuit});
  ASSERT_EQ(at.size(), 2u);
  // Drawing at the screen's 60 frames a second would wake it 90 times in 1.5 s; it needs to wake
  // only for the displays' refresh (once a second) and the frames that show it.
  const long woken = at[1].nexts - at[0].nexts;
  EXPECT_LT(woken, 15) << "woke " << woken << " times";
  // The refresh paints draw what the window shows already: nothing is drawn again for them.
  EXPECT_LE(at[1].shows - at[0].shows, 2);
}

TEST_F(LivePilot, MinimisedItDrawsNothingAndWaits) {
  StandInWindow window;
  std::vector<Counts> at;  // the minimise, the restore after 1.5 s, the quit
  window.onInject = [&](const Input&) { at.push_back({window.nexts, window.shows}); };
  ScriptStep hide;
  hide.kind = ScriptStep::Kind::Minimise;
  ScriptStep restore;
  restore.kind = ScriptStep::Kind::Restore;
  // Running at 1x: the time steps (one a second) still come, the frames do not.
  Fly(window, {UntilStep(0), hide, UntilStep(0), WaitStep(1.5), restore, UntilStep(0), kQuit});
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at[1].shows, at[0].shows) << "drawn while minimised";
  EXPECT_LT(at[1].nexts - at[0].nexts, 15) << "woke " << at[1].nexts - at[0].nexts << " times";
  EXPECT_GT(at[2].shows, at[1].shows) << "restored, it is drawn again";
}

TEST_F(LivePilot, ARefusedNameStaysInTheBoxAsTyped) {
  StandInWindow window;
  window.inputs = {
      Press(kLayout, 0, 0),  // TGT
      Text("Bx"),
      Key(usage::kReturn),     // refused: no vessel "Bx"; the box stays with "Bx" in it
      Key(usage::kBackspace),  // "B"
      Key(usage::kReturn),     // taken
  };
  const Session session = Fly(window, {kQuit});
  const std::vector<nlohmann::json> answers = Of(session, "answer");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["text"], "Bx");
  EXPECT_EQ(answers[0]["result"], false);
  EXPECT_EQ(answers[0]["kept_open"], true);
  EXPECT_EQ(answers[1]["text"], "B");
  EXPECT_EQ(answers[1]["result"], true);
  EXPECT_EQ(window.typing, (std::vector<bool>{true, false})) << "one box, open until taken";
  EXPECT_EQ(FlyAgain(session), session.transcriptText);
}

TEST_F(LivePilot, TypingStopsAtWhatTheHostsBoxHolds) {
  StandInWindow window;
  window.inputs = {Press(kLayout, 0, 0), Text(std::string(300, 'x')), Key(usage::kReturn)};
  const Session session = Fly(window, {kQuit});
  const std::vector<nlohmann::json> answers = Of(session, "answer");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["text"].get<std::string>(), std::string(256, 'x'));
}

TEST_F(LivePilot, AScenariosClickWhileTheBoxIsOpenClosesItCallingNothing) {
  // The scenario presses TGT on "two" at 2 s while the pilot's box on "one" holds "Bx": as in
  // the host, the click only closes the box; it reaches no display and opens no box.
  const std::string scenario =
      std::string(kTwoDisplays)
          .replace(std::string(kTwoDisplays).rfind("]}"), 2,
                   R"(, {"t": 2, "event": "button", "display": "two", "button": 0}]})");
  StandInWindow window;
  window.inputs = {Press(kLayout, 0, 0), Text("Bx")};
  const Session session =
      Fly(window, {UntilStep(2), KeyStep(usage::kReturn), kQuit}, scenario.c_str());
  EXPECT_TRUE(Of(session, "answer").empty()) << "no box was left to answer";
  const std::vector<nlohmann::json> buttons = Of(session, "button");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]["result"], false);
  EXPECT_FALSE(buttons[1].contains("input_box"));
  EXPECT_EQ(window.typing, (std::vector<bool>{true, false}));
}

// The box edits as the host's: the cursor moves and the text goes in at it; Enter with a
// modifier does nothing; a click anywhere, with either button, closes the box calling nothing.
TEST_F(LivePilot, TheBoxEditsAsTheHostsAndAClickAnywhereClosesIt) {
  StandInWindow window;
  Input rightClick = Press(kLayout, 1, 2);
  rightClick.right = true;
  Input altReturn = Key(usage::kReturn);
  altReturn.alt = true;
  window.inputs = {
      Press(kLayout, 0, 0),  // TGT on "one"
      Text("xB\xC3\xBC"),    // the host's box takes no character beyond ASCII: "xB"
      Key(usage::kLeft),
      Key(usage::kBackspace),  // "B"
      Text("z"),               // "zB"
      Key(usage::kHome),
      Key(usage::kDelete),  // "B"
      Key(usage::kEnd),
      Text("q"),
      Key(usage::kBackspace),                   // "B", the name of a vessel
      Key(usage::kReturn, false, Shift::Left),  // ignored: Shift held
      altReturn,                                // ignored: Alt held
      Key(usage::kReturn),
      Letter('T'),  // the box again
      rightClick,   // closes it, and presses no button of "two"
  };
  const Session session = Fly(window, {kQuit});
  const std::vector<nlohmann::json> answers = Of(session, "answer");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["text"], "B");
  EXPECT_EQ(answers[0]["result"], true);
  EXPECT_EQ(answers[1]["text"], nullptr) << "closed, as cancelled";
  EXPECT_EQ(answers[1]["result"], nullptr);
  EXPECT_EQ(Of(session, "button").size(), 1u) << "only the TGT press reached a display";
  EXPECT_EQ(window.typing, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(FlyAgain(session), session.transcriptText);
}

// A focus switch in the scenario resets the window's displays as the host resets the cockpit:
// both are made anew for the new focus, and the target follows it.
TEST_F(LivePilot, AFocusSwitchReopensTheDisplaysAndTheTargetFollows) {
  const std::string scenario = std::string(kTwoDisplays)
                                   .replace(std::string(kTwoDisplays).rfind("]}"), 2,
                                            R"(, {"t": 2, "event": "focus", "vessel": "B"},
                      {"t": 3, "event": "paint", "display": "one", "picture": "after"}]})");
  StandInWindow window;
  const Session session = Fly(window, {UntilStep(4), kQuit}, scenario.c_str());
  const std::vector<nlohmann::json> switches = Of(session, "focus");
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0]["closed_and_reopened"], nlohmann::json({"one", "two"}));
  const std::vector<nlohmann::json> paints = Of(session, "paint");
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0]["title"], "Atmosphere: Earth     Tgt: B");
  EXPECT_EQ(FlyAgain(session), session.transcriptText);
}

TEST_F(LivePilot, TheWindowFitsTheScreenAndFollowsTheUsersSize) {
  StandInWindow window;
  window.screen = {1200, 800};           // two displays at scale 2 want 1664 pixels
  window.inputs = {Resize(1800, 1000)};  // then the user makes room for scale 2
  Fly(window, {UntilStep(1), kQuit}, kTwoDisplays, 2);
  // Opened at scale 1, the largest that fits the screen.
  ASSERT_EQ(window.fits.size(), 1u) << "no size asked for after the user's";
  EXPECT_LE(window.fits[0].width, 1200);
  EXPECT_LE(window.fits[0].height, 800);
  EXPECT_EQ(window.fits[0].width, kLayout.width);
  // Resized, drawn at scale 2 in the user's window.
  const auto two = sim::live::LayOutWindow({{"one", 1, 256, 256}, {"two", 2, 320, 200}}, 2, 2);
  EXPECT_EQ(window.shownWidth, two.width);
  EXPECT_EQ(window.shownHeight, two.height);
}

TEST_F(LivePilot, ADisplayOpenedLaterRefitsTheWindowToTheScreen) {
  const std::string scenario =
      std::string(kTwoDisplays)
          .replace(std::string(kTwoDisplays).find(R"({"t": 0, "event": "open", "display": "two")"),
                   9, R"({"t": 1,)");
  StandInWindow window;
  window.screen = {1200, 800};
  Fly(window, {UntilStep(2), kQuit}, scenario.c_str(), 2);
  const auto one = sim::live::LayOutWindow({{"one", 1, 256, 256}}, 2, 5);
  ASSERT_EQ(window.fits.size(), 2u);
  // One display at scale 2 fits; two need 1664 pixels there, so they come at scale 1.
  EXPECT_EQ(window.fits[0].width, one.width);
  EXPECT_EQ(window.fits[1].width, kLayout.width);
  EXPECT_LE(window.fits[1].height, 800);
}

TEST_F(LivePilot, AWindowSmallerThanScaleOneShowsScaleOne) {
  StandInWindow window;
  window.inputs = {Resize(500, 300)};
  Fly(window, {UntilStep(1), kQuit}, kTwoDisplays, 2);
  // The window scales that picture down to fit: nothing of it is left out.
  EXPECT_EQ(window.shownWidth, kLayout.width);
}

TEST_F(LivePilot, TheTitleNamesTheScenarioAndItsState) {
  StandInWindow window;
  Session session = Fly(window, {KeyStep(usage::k2), KeyStep(usage::kSpace), UntilStep(0), kQuit});
  ASSERT_FALSE(window.titles.empty());
  EXPECT_NE(std::find(window.titles.begin(), window.titles.end(),
                      "two.json - running x10 - Corvane (corvane-sim --live)"),
            window.titles.end());
  EXPECT_EQ(window.titles.back(), "two.json - paused - Corvane (corvane-sim --live)");
}

TEST_F(LivePilot, TheRecordedSessionFliesToTheSameTranscript) {
  StandInWindow window;
  window.inputs = {Press(kLayout, 0, 3), Letter('M'),
                   Press(kLayout, 0, 0), Text("A"),
                   Key(usage::kReturn),  Letter('R', Shift::Right),
                   Key(usage::kF12),     Key(usage::kQ, true)};
  const Session live = Fly(window);
  const std::string record = ReadAll(live.record);
  EXPECT_NE(record.find(R"({"t":0.0,"event":"answer","text":"A"})"), std::string::npos) << record;
  EXPECT_EQ(FlyAgain(live), live.transcriptText);
}

TEST_F(LivePilot, FliesToTheEndAndHoldsThereUntilLetGo) {
  StandInWindow window;
  // 1000 times real time: ten seconds pass in ten milliseconds; the end of the flight comes
  // before 1e9 s.
  const Session session =
      Fly(window, {KeyStep(usage::k4), UntilStep(1e9), KeyStep(usage::kF12), kQuit});
  const std::vector<nlohmann::json>& lines = session.transcript;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "paint");
  EXPECT_EQ(lines.back()["t"], 10.0);
  // The readout shows the vessel at its last altitude: the module saw the last step.
  EXPECT_EQ(lines.back()["texts"][0]["text"], "Altitude   (km):   5.000");
  EXPECT_FALSE(session.log.endedEarlyAt.has_value()) << "let go at the end: the whole flight";
}

TEST_F(LivePilot, AHostFaultStopsTheSessionWithTheTimeAndTheDisplay) {
  StandInWindow window;
  window.inputs = {Letter('M')};
  bool faulted = false;
  window.whenEmpty = [&] {
    if (faulted) return;
    // As a host operation does where the released host would hang: the fault is kept, and the
    // flight stops at the next event carried.
    faulted = true;
    simhost::Host::Get().WouldHang("a test's loop that never ends");
    window.inputs.push_back(Letter('R'));
  };
  try {
    Fly(window, {UntilStep(3), kQuit});
    FAIL() << "the session went on past the host's fault";
  } catch (const sim::app::HostFaultError& error) {
    EXPECT_STREQ(error.what(),
                 "at t = 0 s on display \"one\": the host would hang: a test's loop that never "
                 "ends");
  }
}

}  // namespace
}  // namespace corvane_test
