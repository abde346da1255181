// corvane-sim flies any display-mode module: a display opens in the mode its open event names,
// or in the first mode the module registered; a mode the module did not register refuses the
// scenario before anything is flown or written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "SimFlight.h"
#include "sim/scenario/ScenarioError.h"
#include "sim/scenario/ScenarioParser.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using nlohmann::json;
using test_support::CaseName;
using test_support::PrintTo;

// `events` is the inside of the JSON array: objects separated by commas, without the brackets, or
// an empty string for a scenario with no events. The duration of 2 leaves room for the events that
// the tests put at t 0 and 1.
std::string WithEvents(const std::string& events) {
  return R"({"duration": 2, "vessels": [{"name": "A", "body": null, "trajectory": [[0, 100]]}], "events": [)" +
         events + "]}";
}

// Keeps the order of the paint record. at() throws on a missing key, so a record of another shape
// fails the test instead of giving an empty list.
std::vector<std::string> Texts(const json& paint) {
  std::vector<std::string> texts;
  for (const json& text : paint.at("texts")) texts.push_back(text.at("text"));
  return texts;
}

// One flight covers both ways of choosing: `first` names no mode and no size, `log` names both.
// The load record gives the order of registration, the open records give the mode chosen, and the
// painted text shows which mode drew and at what size.
TEST(OtherMode, DisplaysOpenInTheFirstModeRegisteredOrInTheOneNamed) {
  const FlownScenario flown = FlyScenarioOn(CORVANE_OTHER_MODES_MODULE_PATH, WithEvents(R"(
      {"t": 0, "event": "open", "display": "first"},
      {"t": 0, "event": "open", "display": "log", "mode": "Probe Log", "width": 200, "height": 150},
      {"t": 1, "event": "paint", "display": "first", "picture": "first"},
      {"t": 1, "event": "paint", "display": "log", "picture": "log"})"),
                                            "other-modes");

  const std::vector<json> load = flown.Events("load");
  // An ASSERT, since load[0] below would be out of bounds if there were no record.
  ASSERT_EQ(load.size(), 1u);
  std::vector<std::string> registered;
  for (const json& mode : load[0].at("modes")) registered.push_back(mode.at("name"));
  // The order matters: Probe comes first, which is why the display that names no mode must open in
  // it.
  EXPECT_THAT(registered, ::testing::ElementsAre("Probe", "Probe Log"));

  const std::vector<json> opened = flown.Events("open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].at("mode"), "Probe") << "none named: the first registered";
  EXPECT_EQ(opened[1].at("mode"), "Probe Log");
  EXPECT_TRUE(opened[0].at("result").is_number_integer()) << opened[0].dump();
  EXPECT_TRUE(opened[1].at("result").is_number_integer()) << opened[1].dump();

  // With no size in its event the display is drawn at 256 by 256; the other takes 200 by 150 from
  // its event.
  EXPECT_THAT(Texts(flown.Paint("first")), ::testing::ElementsAre("Probe 256x256"));
  EXPECT_THAT(Texts(flown.Paint("log")), ::testing::ElementsAre("Probe Log 200x150"));
  ASSERT_EQ(flown.log.pictures.size(), 2u);
  // file_size throws for a path that does not exist, so this checks that the picture is there as
  // well as not empty.
  for (const std::filesystem::path& picture : flown.log.pictures)
    EXPECT_GT(std::filesystem::file_size(picture), 0u) << picture;
}

TEST(OtherMode, CorvanesScenariosOpenCorvaneWithOrWithoutTheModeNamed) {
  const FlownScenario flown = FlyScenario(WithEvents(R"(
      {"t": 0, "event": "open", "display": "plain"},
      {"t": 0, "event": "open", "display": "named", "mode": "Corvane"},
      {"t": 1, "event": "paint", "display": "plain", "picture": "plain"},
      {"t": 1, "event": "paint", "display": "named", "picture": "named"})"),
                                          "corvane-modes");
  for (const json& open : flown.Events("open"))
    EXPECT_EQ(open.at("mode"), "Corvane") << open.dump();
  // The same mode draws the same display, named or not.
  EXPECT_EQ(Texts(flown.Paint("plain")), Texts(flown.Paint("named")));
  EXPECT_EQ(flown.Paint("plain").at("title"), flown.Paint("named").at("title"));
  EXPECT_EQ(flown.log.pictures.size(), 2u);
}

// Each row brings its own module, because a mode is judged against what that module registered.
// `message` is only the start of the error text expected: the rows for Orbit and lower-case probe
// stop before the list of modes.
struct RefusedMode {
  const char* name;
  const char* module;
  const char* events;
  const char* message;
};

// Event places count from 0. In the first row the first display could open and the fault lies in
// the second event, /events/1/mode, so an early valid open must not start the flight. The list
// reads "its modes are" for two names and "its mode is" for one. Where no mode is registered the
// place is the event itself, /events/0, as it has no mode key to point to. The module path macro
// must be a string literal, since it is joined to the literals around it.
const RefusedMode kRefusedModes[] = {
    {"corvane_named_to_another_module", CORVANE_OTHER_MODES_MODULE_PATH,
     R"({"t": 0, "event": "open", "display": "mfd"},
        {"t": 1, "event": "open", "display": "other", "mode": "Corvane"})",
     "refused.json: at /events/1/mode: the module registered no mode \"Corvane\"; its modes are "
     "\"Probe\", \"Probe Log\""},
    {"another_modules_mode_named_to_corvane", CORVANE_MODULE_PATH,
     R"({"t": 0, "event": "open", "display": "mfd", "mode": "Probe"})",
     "refused.json: at /events/0/mode: the module registered no mode \"Probe\"; its mode is "
     "\"Corvane\""},
    // The host's own modes draw nothing of the module's: not a mode to fly.
    {"one_of_the_hosts_own_modes", CORVANE_MODULE_PATH,
     R"({"t": 0, "event": "open", "display": "mfd", "mode": "Orbit"})",
     "refused.json: at /events/0/mode: the module registered no mode \"Orbit\""},
    {"a_mode_name_that_differs_in_case", CORVANE_OTHER_MODES_MODULE_PATH,
     R"({"t": 0, "event": "open", "display": "mfd", "mode": "probe"})",
     "refused.json: at /events/0/mode: the module registered no mode \"probe\""},
    {"a_module_of_no_mode", CORVANE_NO_MODES_MODULE_PATH,
     R"({"t": 1, "event": "open", "display": "mfd"})",
     "refused.json: at /events/0: display \"mfd\" cannot open: the module "
     "\"" CORVANE_NO_MODES_MODULE_PATH "\" registered no display mode"},
};

class RefusedModes : public ::testing::TestWithParam<RefusedMode> {};

TEST_P(RefusedModes, AreTheScenariosFaultNamingTheModesRegisteredAndLeaveNothing) {
  const RefusedMode& refused = GetParam();
  // Parsing stays outside the try because it has to succeed: no module has been given yet to check
  // the modes against. A ScenarioError thrown here fails the test.
  const auto scenario = sim::scenario::ParseScenario(WithEvents(refused.events), "refused.json");
  const std::filesystem::path folder = FreshFolder("refused");
  sim::app::FlightOptions options;
  options.modulePath = refused.module;
  // Both outputs are placed in the fresh folder, so that finding it empty at the end covers the
  // pictures, their folder and the transcript.
  options.pictureDir = folder / "pictures";
  options.transcriptPath = folder / "transcript.jsonl";
  try {
    sim::app::Fly(scenario, options);
    // Unlike FAIL, this records the failure without returning, so the folder is still checked
    // below.
    ADD_FAILURE() << "the flight was not refused";
  } catch (const sim::scenario::ScenarioError& error) {
    // An exception of an unrelated type is not caught here and fails the test.
    EXPECT_THAT(error.what(), ::testing::StartsWith(refused.message));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the refused flight wrote into " << folder;
}

INSTANTIATE_TEST_SUITE_P(OtherMode, RefusedModes, ::testing::ValuesIn(kRefusedModes), CaseName());

// A module of no mode flies a scenario that opens nothing: there is nothing to refuse.
TEST(OtherMode, AModuleOfNoModeFliesAScenarioThatOpensNoDisplay) {
  const FlownScenario flown =
      FlyScenarioOn(CORVANE_NO_MODES_MODULE_PATH, WithEvents(""), "no-modes");
  ASSERT_EQ(flown.Events("load").size(), 1u);
  // The load record is written even so, with `modes` present but empty: at() would throw if the
  // key were left out.
  EXPECT_TRUE(flown.Events("load")[0].at("modes").empty());
  EXPECT_TRUE(flown.log.pictures.empty());
}

}  // namespace
}  // namespace corvane_test
