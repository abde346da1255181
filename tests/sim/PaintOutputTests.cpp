// The flight hands each paint, captured once, to every output in its list: an output the caller
// adds sees the same paints as the pictures and the transcript, and one that cannot be written
// ends the flight with nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimFlight.h"
#include "sim/app/Flyer.h"
#include "sim/frame/PaintOutput.h"
#include "sim/output/OutputError.h"
#include "sim/scenario/ScenarioParser.h"
#include "sim/transcript/Transcript.h"

namespace corvane_test {
namespace {

namespace fs = std::filesystem;

// Two displays of different sizes, painted at whole and fractional times.
constexpr const char* kTwoDisplays = R"({
  "duration": 30,
  "step": 0.5,
  "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
  "vessels": [{"name": "Climber", "body": "Earth", "trajectory": [[0, 0], [30, 3000]]}],
  "events": [
    {"t": 0, "event": "open", "display": "left"},
    {"t": 0, "event": "open", "display": "right", "width": 320, "height": 200},
    {"t": 10, "event": "paint", "display": "left", "picture": "first"},
    {"t": 12.5, "event": "paint", "display": "right"},
    {"t": 30, "event": "paint", "display": "left", "picture": "last"}]})";

struct SeenPaint {
  double t = 0.0;
  std::string display, picture, caption;
  nlohmann::ordered_json drawn;  // the frame as the transcript writes it
};

class RecordingOutput final : public sim::frame::PaintOutput {
 public:
  // Throws, as a full disk would, at paint number `failAt` (from 1); 0: never.
  explicit RecordingOutput(std::size_t failAt = 0) : failAt_(failAt) {}
  void OnPaint(const sim::frame::Paint& paint) override {
    if (seen.size() + 1 == failAt_) throw sim::output::OutputError("the recorder: disk full");
    seen.push_back(
        {paint.t, paint.display, paint.picture, paint.caption,
         sim::transcript::PaintObject(paint.t, paint.display, paint.frame, paint.picture)});
  }
  std::vector<SeenPaint> seen;

 private:
  std::size_t failAt_;
};

sim::app::FlightOptions OptionsInto(const fs::path& folder, RecordingOutput& output) {
  sim::app::FlightOptions options;
  options.modulePath = CORVANE_MODULE_PATH;
  options.pictureDir = folder;
  options.transcriptPath = folder / "transcript.jsonl";
  options.paintOutputs.push_back(&output);
  return options;
}

TEST(FlightOutputs, AnAddedOutputSeesEveryPaintAsThePicturesAndTheTranscriptDo) {
  const fs::path folder = FreshFolder("outputs");
  RecordingOutput recorder;
  const sim::app::FlightLog log = sim::app::Fly(
      sim::scenario::ParseScenario(kTwoDisplays, "two.json"), OptionsInto(folder, recorder));

  const std::vector<nlohmann::json> transcript = ReadTranscript(log.transcript);
  std::vector<nlohmann::json> paints;
  for (const nlohmann::json& line : transcript)
    if (line.at("event") == "paint") paints.push_back(line);

  ASSERT_EQ(recorder.seen.size(), 3u);
  ASSERT_EQ(log.pictures.size(), 3u);
  ASSERT_EQ(paints.size(), 3u);
  const char* const captions[] = {"left   t = 10 s", "right   t = 12.5 s", "left   t = 30 s"};
  for (std::size_t i = 0; i < recorder.seen.size(); ++i) {
    SCOPED_TRACE("paint " + std::to_string(i + 1));
    const SeenPaint& seen = recorder.seen[i];
    EXPECT_EQ(seen.picture, log.pictures[i].filename().string());
    EXPECT_TRUE(fs::is_regular_file(log.pictures[i]));
    EXPECT_EQ(seen.caption, captions[i]);
    // The same capture went to the transcript: every field of the paint, points included.
    EXPECT_EQ(nlohmann::json::parse(seen.drawn.dump()), paints[i]);
  }
  EXPECT_EQ(recorder.seen[0].picture, "001-left-first.png");
  EXPECT_EQ(recorder.seen[1].picture, "002-right-t12.5.png");
  EXPECT_EQ(recorder.seen[1].drawn.at("width"), 320);
}

TEST(FlightOutputs, AnOutputThatCannotBeWrittenEndsTheFlightAndLeavesNothing) {
  const fs::path folder = FreshFolder("failing");
  RecordingOutput recorder(2);
  EXPECT_THROW(
      {
        try {
          sim::app::Fly(sim::scenario::ParseScenario(kTwoDisplays, "two.json"),
                        OptionsInto(folder, recorder));
        } catch (const sim::output::OutputError& error) {
          EXPECT_STREQ(error.what(), "the recorder: disk full");
          throw;
        }
      },
      sim::output::OutputError);
  EXPECT_EQ(recorder.seen.size(), 1u);
  // Neither the first picture, already written, nor the transcript is left.
  EXPECT_TRUE(fs::is_empty(folder)) << fs::directory_iterator(folder)->path();
}

}  // namespace
}  // namespace corvane_test
