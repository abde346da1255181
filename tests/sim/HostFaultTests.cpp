// A module the released host would hang on: corvane-sim stops the flight at that paint with one
// message naming the time, the display and what the host would have done, and leaves no output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SimFlight.h"
#include "sim/scenario/ScenarioParser.h"

namespace corvane_test {
namespace {

TEST(HostFault, AFlightStopsWhereTheHostWouldHangAndLeavesNothing) {
  const std::filesystem::path folder = FreshFolder("hang");
  const sim::scenario::Scenario scenario = sim::scenario::ParseScenario(R"({
    "duration": 30,
    "bodies": [{"name": "Venus", "atmosphere": "none"}],
    "vessels": [{"name": "Lander", "body": "Venus", "trajectory": [[0, 0]]}],
    "focus": "Lander",
    "events": [
      {"t": 0, "event": "open", "display": "left"},
      {"t": 10, "event": "paint", "display": "left"},
      {"t": 20, "event": "paint", "display": "left"}]})",
                                                                        "hang.json");
  sim::app::FlightOptions options;
  options.modulePath = CORVANE_HANGING_MODULE_PATH;
  options.pictureDir = folder / "pictures";
  options.transcriptPath = folder / "transcript.jsonl";
  try {
    sim::app::Fly(scenario, options);
    ADD_FAILURE() << "the flight went on";
  } catch (const sim::app::HostFaultError& error) {
    EXPECT_THAT(error.what(),
                ::testing::StartsWith("at t = 10 s on display \"left\": the host would hang: "
                                      "SetAutoRange(0, 1) over [9200000, 9200000]: "));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the stopped flight left an output";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane_test
