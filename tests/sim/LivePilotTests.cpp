// The live session without a screen: a stand-in window hands the pilot clicks, keys and typed
// text, and the flight goes through the same paths as in a real window. What the module saw is
// read from the transcript, and the recorded session is flown again.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "SimFlight.h"
#include "sim/live/KeyCodes.h"
#include "sim/live/LiveLayout.h"
#include "sim/live/LivePilot.h"
#include "sim/scenario/ScenarioParser.h"

namespace corvane_test {
namespace {

using simhost::live::Input;
namespace usage = simhost::live::usage;

class StandInWindow final : public simhost::live::Window {
 public:
  std::deque<Input> inputs;
  std::vector<bool> typing;  // every change of the text input, in order
  int shownWidth = 0, shownHeight = 0, shows = 0;

  void Show(const std::uint32_t*, int width, int height, int) override {
    shownWidth = width;
    shownHeight = height;
    ++shows;
  }
  bool Next(Input& input, int) override {
    if (inputs.empty()) return false;
    input = inputs.front();
    inputs.pop_front();
    return true;
  }
  void TypeText(bool on) override { typing.push_back(on); }
  int FramesPerSecond() override { return 60; }
  std::string Renderer() override { return "stand-in"; }
  void Inject(const Input& input) override { inputs.push_back(input); }
  simhost::live::Picture ReadBack() override { return {}; }
};

Input Key(std::uint32_t hidUsage, bool ctrl = false) {
  Input input;
  input.kind = Input::Kind::Key;
  input.usage = hidUsage;
  input.ctrl = ctrl;
  return input;
}
Input Text(const std::string& text) {
  Input input;
  input.kind = Input::Kind::Text;
  input.text = text;
  return input;
}
Input Press(const simhost::live::LiveLayout& layout, std::size_t panel, int button) {
  Input input;
  input.kind = Input::Kind::Press;
  std::tie(input.x, input.y) = simhost::live::ButtonCentre(layout, panel, button);
  return input;
}

constexpr const char* kTwoDisplays = R"({"duration": 10,
  "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
  "vessels": [{"name": "A", "body": "Earth", "trajectory": [[0, 0], [10, 5000]]},
              {"name": "B", "body": "Earth", "trajectory": [[0, 3000]]}],
  "events": [{"t": 0, "event": "open", "display": "one"},
             {"t": 0, "event": "open", "display": "two", "width": 320, "height": 200}]})";

const simhost::live::LiveLayout kLayout =
    simhost::live::LayOutWindow({{"one", 1, 256, 256}, {"two", 2, 320, 200}}, 1);

struct Session {
  std::filesystem::path folder;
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

Session FlyLive(StandInWindow& window, std::vector<simhost::live::ScriptStep> script = {}) {
  Session session;
  session.folder = FreshFolder("live");
  session.record = session.folder / "session.jsonl";
  const auto scenario = simhost::scenario::ParseScenario(kTwoDisplays, "two.json");
  simhost::output::OutputSet outputs;  // the record is committed with the flight's outputs
  simhost::live::LiveOptions live;
  live.scale = 1;
  live.recordPath = session.record.string();
  live.outputs = &outputs;
  live.script = std::move(script);
  simhost::live::LivePilot pilot(window, scenario, live);
  simhost::app::FlightOptions options;
  options.modulePath = CORVANE_MODULE_PATH;
  options.pictureDir = session.folder / "pictures";
  options.transcriptPath = session.folder / "transcript.jsonl";
  options.scale = 1;
  options.pilot = &pilot;
  options.outputs = &outputs;
  simhost::app::Fly(scenario, options);
  session.transcript = ReadTranscript(options.transcriptPath);
  session.transcriptText = ReadAll(options.transcriptPath);
  return session;
}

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

TEST(LivePilot, ClicksKeysAndTheInputBoxReachTheModule) {
  StandInWindow window;
  window.inputs = {
      Press(kLayout, 0, 1),          // PLT on "one", which takes the keys
      Key(usage::kA + ('R' - 'A')),  // AXS by its key
      Key(usage::k1 + 5),            // 6: the host's code 7, which the display does not use
      Press(kLayout, 1, 0),          // TGT on "two", which takes the keys from now on
      Press(kLayout, 0, 1),          // ignored: the box has the pointer
      Key(usage::kTab),              // ignored: the box has the keyboard
      Text("Bx"),
      Key(usage::kBackspace),
      Key(usage::kReturn),
      Key(usage::kA + ('T' - 'A')),  // the box again, by its key on "two"
      Text("Nobody"),
      Key(usage::kEscape),
      Key(usage::kF12),  // a picture of each display
  };
  // Let go once the window has shown a frame.
  simhost::live::ScriptStep quit;
  quit.kind = simhost::live::ScriptStep::Kind::Key;
  quit.usage = usage::kQ;
  quit.ctrl = true;
  const Session session = FlyLive(window, {quit});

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
  EXPECT_EQ(window.shownWidth, kLayout.width);
  EXPECT_EQ(window.shownHeight, kLayout.height);
}

TEST(LivePilot, TheRecordedSessionFliesToTheSameTranscript) {
  StandInWindow window;
  window.inputs = {Press(kLayout, 0, 3), Key(usage::kA + ('M' - 'A')),
                   Press(kLayout, 0, 0), Text("A"),
                   Key(usage::kReturn),  Key(usage::kF12),
                   Key(usage::kQ, true)};
  const Session live = FlyLive(window);
  const std::string record = ReadAll(live.record);
  EXPECT_NE(record.find(R"({"t":0.0,"event":"answer","text":"A"})"), std::string::npos) << record;

  const auto again = simhost::scenario::LoadScenarioFile(live.record.string());
  const std::filesystem::path folder = FreshFolder("replay");
  simhost::app::FlightOptions options;
  options.modulePath = CORVANE_MODULE_PATH;
  options.pictureDir = folder;
  options.transcriptPath = folder / "transcript.jsonl";
  options.scale = 1;
  simhost::app::Fly(again, options);
  EXPECT_EQ(ReadAll(options.transcriptPath), live.transcriptText);
}

TEST(LivePilot, FliesToTheEndAndHoldsThereUntilLetGo) {
  using simhost::live::ScriptStep;
  StandInWindow window;
  std::vector<ScriptStep> script(4);
  script[0].kind = ScriptStep::Kind::Key;
  script[0].usage = usage::k4;  // 1000 times real time: ten seconds pass in ten milliseconds
  script[1].kind = ScriptStep::Kind::Until;
  script[1].until = 1e9;  // the end of the flight comes first
  script[2].kind = ScriptStep::Kind::Key;
  script[2].usage = usage::kF12;
  script[3].kind = ScriptStep::Kind::Key;
  script[3].usage = usage::kQ;
  script[3].ctrl = true;
  const Session session = FlyLive(window, script);
  const std::vector<nlohmann::json>& lines = session.transcript;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "paint");
  EXPECT_EQ(lines.back()["t"], 10.0);
  // The readout shows the vessel at its last altitude: the module saw the last step.
  EXPECT_EQ(lines.back()["texts"][0]["text"], "Altitude   (km):   5.000");
}

}  // namespace
}  // namespace corvane_test
