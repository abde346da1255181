// How a live session's outputs come out when the session ends without Ctrl+Q, and where the test
// hook's snapshots go: a window that is lost (its X connection gone) ends the session as Ctrl+Q
// does, with the transcript and the record committed and the reason kept for the one line; a
// snapshot sent to a device is written in place, with nothing made beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "sim/live/KeyCodes.h"
#include "sim/live/LivePilot.h"
#include "sim/output/OutputSet.h"
#include "sim/scenario/ScenarioParser.h"

namespace corvane_test {
namespace {

namespace fs = std::filesystem;
using sim::live::Input;
using sim::live::ScriptStep;

// Shows nothing and reads back a small grey picture; after `framesBeforeLoss` inputs asked for
// it is lost, as a window whose X server went away: Next gives Quit and Lost says why.
class LosableWindow final : public sim::live::Window {
 public:
  int framesBeforeLoss = 1 << 30;
  std::deque<Input> injected;

  void Show(const std::uint32_t*, int width, int height, int) override {
    width_ = width;
    height_ = height;
  }
  bool Next(Input& input, int) override {
    if (--framesBeforeLoss < 0) {
      input = Input{};
      input.kind = Input::Kind::Quit;
      return true;
    }
    if (injected.empty()) return false;
    input = injected.front();
    injected.pop_front();
    return true;
  }
  std::string Lost() override {
    return framesBeforeLoss < 0 ? "the window was lost: the connection to the X server was closed"
                                : std::string();
  }
  void Fit(int, int) override {}
  sim::live::Area Screen() override { return {1920, 1080}; }
  void SetTitle(const std::string&) override {}
  void TypeText(bool) override {}
  int FramesPerSecond() override { return 60; }
  std::string Renderer() override { return "stand-in"; }
  void Inject(const Input& input) override { injected.push_back(input); }
  sim::live::WindowFacts Facts() override { return {}; }
  sim::live::Picture ReadBack() override {
    sim::live::Picture picture;
    picture.width = std::max(width_, 1);
    picture.height = std::max(height_, 1);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0x00808080u);
    return picture;
  }

 private:
  int width_ = 0;
  int height_ = 0;
};

constexpr const char* kFlight = R"({"duration": 600,
  "vessels": [{"name": "A", "body": null}],
  "events": [{"t": 0, "event": "open", "display": "mfd", "width": 64, "height": 64}]})";

class LiveEnding : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-live-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Flies kFlight live in `window` with `script`; the pilot's EndedBy() afterwards.
  std::string Fly(LosableWindow& window, std::vector<ScriptStep> script) {
    const auto scenario = sim::scenario::ParseScenario(kFlight, "flight.json");
    sim::output::OutputSet outputs;
    sim::live::LiveOptions live;
    live.scale = 1;
    live.recordPath = (folder_ / "session.jsonl").string();
    live.outputs = &outputs;
    live.script = std::move(script);
    sim::live::LivePilot pilot(window, scenario, live);
    sim::app::FlightOptions options;
    options.modulePath = CORVANE_MODULE_PATH;
    options.pictureDir = folder_ / "pictures";
    options.transcriptPath = folder_ / "transcript.jsonl";
    options.scale = 1;
    options.pilot = &pilot;
    options.paintOutputs.push_back(&pilot);  // as corvane-sim --live wires it
    options.outputs = &outputs;
    sim::app::Fly(scenario, options);
    return pilot.EndedBy();
  }

  fs::path folder_;
};

TEST_F(LiveEnding, ALostWindowEndsTheSessionWithItsOutputsWritten) {
  LosableWindow window;
  window.framesBeforeLoss = 3;
  EXPECT_EQ(Fly(window, {}), "the window was lost: the connection to the X server was closed");
  std::ifstream transcript(folder_ / "transcript.jsonl");
  std::string first;
  ASSERT_TRUE(std::getline(transcript, first)) << "no transcript";
  EXPECT_NE(first.find("\"event\":\"load\""), std::string::npos) << first;
  std::ifstream record(folder_ / "session.jsonl");
  std::string header, open;
  ASSERT_TRUE(std::getline(record, header) && std::getline(record, open)) << "no record";
  EXPECT_NE(open.find("\"event\":\"open\""), std::string::npos) << open;
}

TEST_F(LiveEnding, ASnapshotSentToADeviceIsWrittenInPlaceWithNothingBesideIt) {
  // A null device of the test's own where mknod is allowed, so that a fault here cannot harm the
  // system's /dev/null; the system's otherwise (a user cannot replace it or write beside it).
  fs::path device = folder_ / "null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) device = "/dev/null";
  std::vector<ScriptStep> script(2);
  script[0].kind = ScriptStep::Kind::Snapshot;
  script[0].where = "steps.json: step 1";
  script[0].text = device.string();
  script[1].kind = ScriptStep::Kind::Key;
  script[1].usage = sim::live::usage::kQ;
  script[1].ctrl = true;
  LosableWindow window;
  EXPECT_EQ(Fly(window, script), "") << "ended by Ctrl+Q";
  struct stat info {};
  ASSERT_EQ(lstat(device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << device << " is no longer a device";
  const fs::path folder = device.parent_path();
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with(device.filename().string() + ".") ||
                 name.starts_with("." + device.filename().string()))
        << "made beside the device: " << entry.path();
  }
}

TEST_F(LiveEnding, ASnapshotFileComesWithItsGlassPlaces) {
  std::vector<ScriptStep> script(2);
  script[0].kind = ScriptStep::Kind::Snapshot;
  script[0].where = "steps.json: step 1";
  script[0].text = (folder_ / "window.png").string();
  script[1].kind = ScriptStep::Kind::Key;
  script[1].usage = sim::live::usage::kQ;
  script[1].ctrl = true;
  LosableWindow window;
  Fly(window, script);
  EXPECT_TRUE(fs::is_regular_file(folder_ / "window.png"));
  std::ifstream places(folder_ / "window.png.json");
  std::string line;
  ASSERT_TRUE(std::getline(places, line)) << "no glass places beside the snapshot";
  EXPECT_NE(line.find("\"mfd\""), std::string::npos) << line;
}

}  // namespace
}  // namespace corvane_test
