// Scenarios in the JSON Lines form that recorded sessions are written in: what is written reads
// back as the same scenario, and mistakes are named by their line.
#include <gtest/gtest.h>

#include "sim/scenario/ScenarioParser.h"
#include "sim/scenario/ScenarioWriter.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using sim::scenario::Event;
using sim::scenario::EventKind;
using sim::scenario::ParseScenario;
using sim::scenario::ParseScenarioLines;
using sim::scenario::ScenarioError;

// Every kind of event, with every argument away from its default where it has one.
constexpr const char* kEverything = R"({"description": "all of it", "step": 0.5, "duration": 100,
  "bodies": [{"name": "Earth", "atmosphere": "earth-us1976", "ceiling": 150000},
             {"name": "Vesta", "atmosphere": "none"}],
  "vessels": [{"name": "A", "body": "Earth", "trajectory": [[0, 0], [100, 1234.5]]},
              {"name": "B", "body": "Earth", "surface_reference": false, "trajectory": [[0, 10]]},
              {"name": "C", "body": null}],
  "focus": "B",
  "events": [
    {"t": 0, "event": "open", "display": "one", "width": 320, "height": 200, "vessel": "A"},
    {"t": 0, "event": "open", "display": "two", "mode": "Probe Log"},
    {"t": 1.5, "event": "key", "display": "one", "key": 50},
    {"t": 2, "event": "button", "display": "two", "button": 7, "flags": 4},
    {"t": 2, "event": "answer", "text": "Lander"},
    {"t": 3, "event": "answer", "text": null},
    {"t": 4, "event": "paint", "display": "one", "picture": "named"},
    {"t": 4, "event": "paint", "display": "two"},
    {"t": 5, "event": "focus", "vessel": "C"},
    {"t": 6, "event": "close", "display": "two"},
    {"t": 7, "event": "remove", "vessel": "B"}
  ]})";

std::string Written(const sim::scenario::Scenario& scenario) {
  std::string text = sim::scenario::HeaderLine(scenario, scenario.description) + "\n";
  for (const Event& event : scenario.events)
    text += sim::scenario::EventLine(event, event.t) + "\n";
  return text;
}

// The fields are compared one by one as well as the texts, because neither check is enough alone.
// A field the writer dropped would be missing from both texts and leave them equal, while a field
// not listed here shows only in the texts.
TEST(SessionRecord, WrittenAsLinesReadsBackAsTheSameScenario) {
  const auto original = ParseScenario(kEverything, "everything.json");
  const auto again = ParseScenarioLines(Written(original), "everything.jsonl");
  EXPECT_EQ(again.description, "all of it");
  EXPECT_EQ(again.step, 0.5);
  EXPECT_EQ(again.duration, 100.0);
  EXPECT_EQ(again.focus, "B");
  // The sizes are asserted before the elements are indexed, here and for the vessels and events
  // below.
  ASSERT_EQ(again.bodies.size(), 2u);
  EXPECT_EQ(again.bodies[0].ceiling, 150000.0);
  // Vesta is given no ceiling, and that has to come back as no value, not as a number such as 0.
  EXPECT_FALSE(again.bodies[1].ceiling.has_value());
  ASSERT_EQ(again.vessels.size(), 3u);
  EXPECT_EQ(again.vessels[0].trajectory.back().altitude, 1234.5);
  EXPECT_FALSE(again.vessels[1].surfaceReference);
  // A body of null is likewise kept as no body.
  EXPECT_FALSE(again.vessels[2].body.has_value());
  ASSERT_EQ(again.events.size(), original.events.size());
  for (std::size_t i = 0; i < original.events.size(); ++i) {
    const Event& a = original.events[i];
    const Event& b = again.events[i];
    // Adds the index to every failure in this round of the loop: "event 3" is the button press,
    // counting from 0.
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(b.t, a.t);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.display, a.display);
    EXPECT_EQ(b.vessel, a.vessel);
    EXPECT_EQ(b.mode, a.mode);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(b.button, a.button);
    EXPECT_EQ(b.flags, a.flags);
    // Events 4 and 5 are both answers, one with "Lander" and one with null, so a writer that
    // confused null with a text would fail here.
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(b.picture, a.picture);
  }
  // Written again, it is the same text: nothing is lost or added on the way.
  EXPECT_EQ(Written(again), Written(original));
}

// `text` is a std::string because many rows join the header to further lines; `message` is the
// whole error text, not a part of it.
struct BadLines {
  const char* name;
  std::string text;
  const char* message;
};

constexpr const char* kHeader = R"({"duration": 10, "vessels": [{"name": "A", "body": null}]})"
                                "\n";

const BadLines kBadLines[] = {
    {"empty", "\n\n", "rec.jsonl: empty: expected the scenario's object"},
    {"header_not_an_object", "[1]\n",
     "rec.jsonl: line 1: expected the scenario's object, found array"},
    {"events_in_the_header", R"({"duration": 1, "vessels": [], "events": []})",
     "rec.jsonl: line 1: the events follow on lines of their own, one event a line"},
    {"a_line_cut_short", std::string(kHeader) + "\n" + R"({"t": 0, "event": "open")",
     "rec.jsonl: line 3, column 25: not valid JSON: syntax error while parsing object - unexpected "
     "end of input; expected '}'"},
    {"an_event_at_fault_is_named_by_its_line",
     std::string(kHeader) + R"({"t": 0, "event": "open", "display": "d"})" + "\n" +
         R"({"t": 1, "event": "paint", "display": "e"})",
     "rec.jsonl: at line 3/display: no display \"e\" is open then"},
    {"an_event_time_beyond_a_double", std::string(kHeader) + R"({"t": 1e400, "event": "focus"})",
     "rec.jsonl: at line 2/t: the number 1e400 is beyond the range of a double (about ±1.8e308)"},
    {"an_event_nested_too_deep", std::string(kHeader) + std::string(200, '['),
     "rec.jsonl: at line 2/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"
     "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than the 64 leve"
     "ls a scenario may have"},
};

// The fixture keeps no state; it only carries the row that GetParam() returns.
class BadSessionRecords : public ::testing::TestWithParam<BadLines> {};

// Only ScenarioError is caught, so an exception of another type that does not derive from it fails
// the test instead of passing for a named mistake.
TEST_P(BadSessionRecords, GetOneMessageNamingTheLine) {
  try {
    // The second argument is just the name that messages start with; no file called rec.jsonl is
    // needed.
    ParseScenarioLines(GetParam().text, "rec.jsonl");
    FAIL() << "accepted";
  } catch (const ScenarioError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Each row becomes a test of its own, so one failing row does not stop the others. GoogleTest
// accepts only letters, digits and underscores in such names, which is why the rows are named with
// underscores.
INSTANTIATE_TEST_SUITE_P(SessionRecord, BadSessionRecords, ::testing::ValuesIn(kBadLines),
                         CaseName());

}  // namespace
}  // namespace corvane_test
