// Scenarios flown end to end through the module and the real atmosphere models, checked through
// the transcript: what the display drew and what the module answered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SimFlight.h"
#include "sim/scenario/ScenarioParser.h"

namespace corvane_test {
namespace {

using nlohmann::json;

constexpr std::uint32_t kGreen = 65280;
constexpr std::uint32_t kYellow = 65535;

// The last `count` points of a painted graph: the samples recorded, after the ring's zero fill.
std::vector<std::pair<double, double>> LastPoints(const json& paint, int graph, std::size_t count) {
  for (const json& g : paint.at("graphs")) {
    if (g.at("graph") != graph) continue;
    const json& points = g.at("points");
    std::vector<std::pair<double, double>> last;
    for (std::size_t i = points.size() - count; i < points.size(); ++i) {
      last.emplace_back(points[i][0].get<double>(), points[i][1].get<double>());
    }
    return last;
  }
  ADD_FAILURE() << "graph " << graph << " was not painted";
  return {};
}

// A point as the module holds it: the transcript writes each float in its shortest form.
std::pair<float, float> AsFloats(const std::pair<double, double>& point) {
  return {static_cast<float>(point.first), static_cast<float>(point.second)};
}

std::vector<std::string> Texts(const json& paint) {
  std::vector<std::string> texts;
  for (const json& text : paint.at("texts")) texts.push_back(text.at("text"));
  return texts;
}

TEST(FlownScenario, AClimbThroughTheTropopauseShowsTheTemperatureLevellingAt216_65K) {
  const FlownScenario flown = FlyScenario(R"({
    "duration": 200,
    "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
    "vessels": [{"name": "Climber", "body": "Earth", "trajectory": [[0, 0], [200, 20000]]}],
    "events": [
      {"t": 0, "event": "open", "display": "mfd"},
      {"t": 200, "event": "paint", "display": "mfd", "picture": "end"}]})",
                                          "tropopause");
  // Samples every 5 s at 100 m/s: 0, 0.5 ... 20 km, 41 of them.
  const auto samples = LastPoints(flown.Paint("end"), 0, 41);
  ASSERT_EQ(samples.size(), 41u);
  constexpr double kEarthRadius = 6356.766;  // km, as the standard atmosphere's geopotential uses
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto [km, kelvin] = samples[i];
    SCOPED_TRACE("sample at " + std::to_string(km) + " km");
    EXPECT_NEAR(km, 0.5 * static_cast<double>(i), 1e-4);
    if (km >= 11.02) {  // above the tropopause at 11 km geopotential: the temperature stays put
      EXPECT_NEAR(kelvin, 216.65, 0.01);
    } else {  // below it falls 6.5 K per geopotential kilometre
      const double geopotential = kEarthRadius * km / (kEarthRadius + km);
      EXPECT_NEAR(kelvin, 288.15 - 6.5 * geopotential, 0.001 * kelvin);
    }
  }
}

TEST(FlownScenario, ATypedNameSwitchesTheTargetAndNamesOfNonVesselsAreRefused) {
  const FlownScenario flown = FlyScenario(R"({
    "duration": 80,
    "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}, {"name": "Mars", "atmosphere": "mars"}],
    "vessels": [
      {"name": "Sounder", "body": "Earth", "trajectory": [[0, 5000]]},
      {"name": "Lander", "body": "Mars", "trajectory": [[0, 1000]]}],
    "focus": "Sounder",
    "events": [
      {"t": 0, "event": "open", "display": "mfd"},
      {"t": 10, "event": "paint", "display": "mfd", "picture": "before"},
      {"t": 20, "event": "button", "display": "mfd", "button": 0},
      {"t": 21, "event": "answer", "text": "Mars"},
      {"t": 22, "event": "key", "display": "mfd", "key": "P"},
      {"t": 29, "event": "answer", "text": null},
      {"t": 30, "event": "key", "display": "mfd", "key": "T"},
      {"t": 31, "event": "answer", "text": "Nobody"},
      {"t": 39, "event": "answer", "text": null},
      {"t": 40, "event": "button", "display": "mfd", "button": 0},
      {"t": 41, "event": "answer", "text": "Lander"},
      {"t": 50, "event": "paint", "display": "mfd", "picture": "after"},
      {"t": 60, "event": "answer", "text": "Sounder"},
      {"t": 70, "event": "remove", "vessel": "Lander"},
      {"t": 80, "event": "paint", "display": "mfd", "picture": "gone"}]})",
                                          "target-switch");

  EXPECT_EQ(flown.Paint("before").at("title"), "Atmosphere: Earth     Tgt: Sounder");
  std::vector<json> commands = [&] {
    std::vector<json> both = flown.Events("button");
    const std::vector<json> keys = flown.Events("key");
    both.insert(both.begin() + 1, keys.begin(), keys.end());
    return both;
  }();
  ASSERT_EQ(commands.size(), 4u);
  // A refused name keeps the box open, and the open box takes every key: P pauses nothing.
  EXPECT_EQ(commands[1].at("key"), 25);
  EXPECT_EQ(commands[1].at("result"), false);
  EXPECT_EQ(commands[1].at("to_input_box"), true);
  commands.erase(commands.begin() + 1);
  for (const json& command : commands) {
    EXPECT_EQ(command.at("result"), true);
    EXPECT_EQ(command.at("input_box"), "Target Vessel - empty for Self");
  }
  const std::vector<json> answers = flown.Events("answer");
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[0].at("result"), false) << "a body is not a vessel";
  EXPECT_TRUE(answers[1].at("result").is_null()) << "cancelled";
  EXPECT_EQ(answers[2].at("result"), false) << "no such object";
  EXPECT_TRUE(answers[3].at("result").is_null()) << "cancelled";
  EXPECT_EQ(answers[4].at("result"), true);
  EXPECT_TRUE(answers[5].at("result").is_null()) << "no box was open to answer";
  EXPECT_TRUE(answers[5].at("input_box").is_null());

  const json& after = flown.Paint("after");
  EXPECT_EQ(after.at("title"), "Atmosphere: Mars     Tgt: Lander");
  EXPECT_THAT(Texts(after), ::testing::Contains("Altitude   (km):   1.000"));
  // A target that left the simulation: the display draws nothing at all.
  const json& gone = flown.Paint("gone");
  EXPECT_TRUE(gone.at("title").is_null());
  EXPECT_TRUE(gone.at("texts").empty());
  EXPECT_TRUE(gone.at("graphs").empty());
}

// A focus switch resets the cockpit: the host closes both cockpit displays and opens them again
// for the new focus, and each new display points the target at it, whatever name was typed
// before. The display in an external window is left open.
TEST(FlownScenario, AFocusSwitchReopensTheCockpitDisplaysAndTheTargetFollowsTheFocus) {
  const FlownScenario flown = FlyScenarioFile("focus-switch.json", "focus-switch");
  const std::vector<json> opens = flown.Events("open");
  ASSERT_EQ(opens.size(), 3u);
  const std::vector<json> switches = flown.Events("focus");
  ASSERT_EQ(switches.size(), 2u);
  for (const json& change : switches) {
    EXPECT_EQ(change.at("closed_and_reopened"), json({"left", "right"}))
        << "the cockpit's displays, and not the external window's: " << change.dump();
  }
  EXPECT_EQ(flown.Events("answer").at(0).at("result"), true);
  EXPECT_EQ(flown.Paint("sounder").at("title"), "Atmosphere: Earth     Tgt: Sounder");
  EXPECT_EQ(flown.Paint("lander-left").at("title"), "Atmosphere: Mars     Tgt: Lander")
      << "the typed target lasts only until the focus switch";
  EXPECT_EQ(flown.Paint("lander-right").at("title"), "Atmosphere: Mars     Tgt: Lander");
  EXPECT_EQ(flown.Paint("window").at("title"), "Atmosphere: Mars     Tgt: Lander")
      << "the displays share one target";
  EXPECT_EQ(flown.Paint("back-to-sounder").at("title"), "Atmosphere: Earth     Tgt: Sounder");
}

TEST(FlownScenario, PauseStopsTheRecordingAndTheCatchUpAfterItTakesOneSamplePerStep) {
  // 100 m per second, so a sample's altitude tells the step that wrote it.
  const FlownScenario flown = FlyScenario(R"({
    "duration": 200,
    "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
    "vessels": [{"name": "Climber", "body": "Earth", "trajectory": [[0, 0], [300, 30000]]}],
    "events": [
      {"t": 0, "event": "open", "display": "mfd"},
      {"t": 100, "event": "button", "display": "mfd", "button": 3},
      {"t": 120, "event": "paint", "display": "mfd", "picture": "paused"},
      {"t": 159, "event": "key", "display": "mfd", "key": "P"},
      {"t": 200, "event": "paint", "display": "mfd", "picture": "end"}]})",
                                          "pause");
  EXPECT_EQ(flown.Paint("paused").at("title"), "Atmosphere: Earth     PAUSED");
  EXPECT_EQ(flown.Paint("end").at("title"), "Atmosphere: Earth     Tgt: Climber");

  std::vector<double> writtenAt;  // the step time of each sample written
  for (double t = 0; t <= 100; t += 5) writtenAt.push_back(t);
  for (double t = 160; t <= 173; t += 1) writtenAt.push_back(t);  // catching up on 105 ... 170
  for (double t = 175; t <= 200; t += 5) writtenAt.push_back(t);
  const auto samples = LastPoints(flown.Paint("end"), 0, writtenAt.size());
  ASSERT_EQ(samples.size(), writtenAt.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_NEAR(samples[i].first, writtenAt[i] * 0.1, 1e-4) << "sample " << i;
  }
  // Before them, the ring still holds its zero fill: nothing else was written.
  const auto all = LastPoints(flown.Paint("end"), 0, 200);
  for (std::size_t i = 0; i < 200 - writtenAt.size(); ++i)
    EXPECT_EQ(all[i].first, 0.0) << "entry " << i;
}

TEST(FlownScenario, AVesselLeavingTheAtmosphereGetsTheYellowNotice) {
  const FlownScenario flown = FlyScenario(R"({
    "duration": 20,
    "bodies": [{"name": "Earth", "atmosphere": "earth-us1976", "ceiling": 100000}],
    "vessels": [
      {"name": "Climber", "body": "Earth", "trajectory": [[0, 95000], [20, 105000]]},
      {"name": "Drifter", "body": "Earth", "surface_reference": false, "trajectory": [[0, 50000]]}],
    "events": [
      {"t": 0, "event": "open", "display": "mfd"},
      {"t": 5, "event": "paint", "display": "mfd", "picture": "inside"},
      {"t": 15, "event": "paint", "display": "mfd", "picture": "outside"},
      {"t": 16, "event": "focus", "vessel": "Drifter"},
      {"t": 16, "event": "close", "display": "mfd"},
      {"t": 16, "event": "open", "display": "mfd"},
      {"t": 17, "event": "paint", "display": "mfd", "picture": "no-surface"}]})",
                                          "leaving");
  struct Expected {
    const char* picture;
    const char* title;
    bool notice;
  };
  const Expected cases[] = {
      {"inside", "Atmosphere: Earth     Tgt: Climber", false},
      {"outside", "Atmosphere: Earth     Tgt: Climber", true},
      {"no-surface", "Atmosphere: None     Tgt: Drifter", true},
  };
  for (const Expected& expected : cases) {
    SCOPED_TRACE(expected.picture);
    const json& paint = flown.Paint(expected.picture);
    EXPECT_EQ(paint.at("title"), expected.title);
    const json& texts = paint.at("texts");
    if (expected.notice) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(
          texts[0],
          (json{{"x", 65}, {"y", 60}, {"color", kYellow}, {"text", "No Atmosphere Detected"}}));
    } else {
      ASSERT_EQ(texts.size(), 4u);
      for (const json& text : texts) EXPECT_EQ(text.at("color"), kGreen);
    }
  }
}

TEST(FlownScenario, EveryPaintIsAPictureAndATranscriptObjectWithTwoHundredPointsPerGraph) {
  const FlownScenario flown = FlyScenario(R"({
    "duration": 10,
    "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
    "vessels": [{"name": "Climber", "body": "Earth", "trajectory": [[0, 1000]]}],
    "events": [
      {"t": 0, "event": "open", "display": "mfd", "width": 300, "height": 200},
      {"t": 10, "event": "paint", "display": "mfd"},
      {"t": 10, "event": "key", "display": "mfd", "key": 50},
      {"t": 10, "event": "key", "display": "mfd", "key": "M"},
      {"t": 10, "event": "key", "display": "mfd", "key": "m"},
      {"t": 10, "event": "paint", "display": "mfd", "picture": "all-three"}]})",
                                          "pictures");
  ASSERT_EQ(flown.log.pictures.size(), 2u);
  for (const auto& picture : flown.log.pictures)
    EXPECT_TRUE(std::filesystem::is_regular_file(picture));
  const std::vector<json> paints = flown.Events("paint");
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0].at("picture"), "001-mfd-t10.png");
  EXPECT_EQ(paints[0].at("width"), 300);
  EXPECT_EQ(paints[0].at("height"), 200);
  // Plot mode 3 after three presses of M: three graphs in the bands for a height of 200.
  const json& graphs = paints[1].at("graphs");
  ASSERT_EQ(graphs.size(), 3u);
  const int bands[3][2] = {{10, 66}, {66, 133}, {133, 198}};
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(graphs[g].at("graph"), g);
    EXPECT_EQ(graphs[g].at("top"), bands[g][0]);
    EXPECT_EQ(graphs[g].at("bottom"), bands[g][1]);
    EXPECT_EQ(graphs[g].at("points").size(), 200u);
  }
  EXPECT_EQ(paints[1].at("buttons"), (json{"TGT", "PLT", "AXS", "PSE", "CLR", nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr}));
}

TEST(FlownScenario, TheDefaultFlightEndsWithEveryPlotModeInBothOrientations) {
  const FlownScenario flown = FlyScenario(sim::scenario::DefaultScenarioText(), "default");
  // At the end: graphs 0, 1, 2 alone with the readout, then 0 to 2 stacked, and the same for the
  // reversed axes, 3 to 5.
  std::set<std::vector<int>> drawn;
  for (const json& paint : flown.Events("paint")) {
    if (paint.at("t") != 1000.0) continue;
    std::vector<int> graphs;
    for (const json& graph : paint.at("graphs")) graphs.push_back(graph.at("graph"));
    EXPECT_EQ(paint.at("texts").empty(), graphs.size() == 3)
        << "the readout goes only with a single plot";
    drawn.insert(graphs);
  }
  const std::set<std::vector<int>> everyMode = {{0}, {1}, {2}, {0, 1, 2}, {3}, {4}, {5}, {3, 4, 5}};
  EXPECT_EQ(drawn, everyMode);
  // Above the atmosphere on the way: the notice.
  EXPECT_EQ(flown.Paint("above-atmosphere").at("texts").at(0).at("text"), "No Atmosphere Detected");
}

// A landing on Venus and 1300 s at rest on the surface: by the end every sample in the ring is
// the surface's, in every plot mode and orientation; on the way down the profile shows.
TEST(FlownScenario, TheVenusLandingEndsWithTheWholeRingOnTheSurfaceInEveryPlotMode) {
  const FlownScenario flown = FlyScenarioFile("venus-landing.json", "venus-landing");
  ASSERT_EQ(flown.log.pictures.size(), 12u);
  for (const auto& picture : flown.log.pictures)
    EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;
  EXPECT_EQ(flown.Paint("above-atmosphere").at("texts").at(0).at("text"), "No Atmosphere Detected");

  // Touchdown after the descent: the last 200 samples, 995 s of it, fall from 21.6 km to the
  // ground, ever warmer, and end at the table's surface temperature.
  const auto descent = LastPoints(flown.Paint("touchdown-temperature"), 0, 200);
  ASSERT_EQ(descent.size(), 200u);
  for (std::size_t i = 1; i < descent.size(); ++i) {
    SCOPED_TRACE("sample " + std::to_string(i));
    EXPECT_LT(descent[i].first, descent[i - 1].first);
    EXPECT_GT(descent[i].second, descent[i - 1].second);
  }
  EXPECT_NEAR(descent.front().first, 65.0 * 995.0 / 3000.0, 1e-4);
  EXPECT_EQ(AsFloats(descent.back()), (std::pair<float, float>{0.0f, 735.3f}));

  // The surface's values as the module recorded them (in float), by graph: temperature,
  // pressure and density against altitude, then the same with the axes swapped.
  const std::pair<float, float> kSurface[] = {{0.0f, 735.3f}, {0.0f, 9.21e6f}, {0.0f, 64.79f},
                                              {735.3f, 0.0f}, {9.21e6f, 0.0f}, {64.79f, 0.0f}};
  std::set<std::vector<int>> drawn;
  for (const json& paint : flown.Events("paint")) {
    if (paint.at("t") != 4600.0) continue;
    SCOPED_TRACE(paint.at("picture").get<std::string>());
    std::vector<int> graphs;
    for (const json& graph : paint.at("graphs")) {
      const int g = graph.at("graph");
      graphs.push_back(g);
      ASSERT_TRUE(g >= 0 && g < 6);
      for (const auto& point : LastPoints(paint, g, 200)) ASSERT_EQ(AsFloats(point), kSurface[g]);
    }
    if (graphs.size() == 1) {
      EXPECT_THAT(Texts(paint), ::testing::ElementsAre(
                                    "Altitude   (km):   0.000", "Temperature (K):   735.3",
                                    "Pressure (N/m2):   9.210e+006", "Density (kg/m3):   64.79"));
    } else {
      EXPECT_TRUE(paint.at("texts").empty()) << "the readout goes only with a single plot";
    }
    drawn.insert(graphs);
  }
  const std::set<std::vector<int>> everyMode = {{0}, {1}, {2}, {0, 1, 2}, {3}, {4}, {5}, {3, 4, 5}};
  EXPECT_EQ(drawn, everyMode);
}

}  // namespace
}  // namespace corvane_test
