// Scenario files: what a good one turns into, and the one message each kind of mistake gets,
// naming the file, the place and what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SimFlight.h"
#include "sim/scenario/ScenarioParser.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using sim::scenario::EventKind;
using sim::scenario::ParseScenario;
using sim::scenario::ScenarioError;

// A valid scenario with `events` spliced in.
std::string WithEvents(const std::string& events) {
  // The text goes in unchecked between the brackets, so `events` must be comma-separated JSON
  // objects, or empty for a flight without events. An event's place in the argument is its index
  // in the paths that messages give: the second one is /events/1. The flight ends at 100 s, so an
  // event at 101 s is too late. A flies over Earth and B over no body, which is why B needs no
  // trajectory.
  return R"({"duration": 100,
    "bodies": [{"name": "Earth", "atmosphere": "earth-us1976"}],
    "vessels": [{"name": "A", "body": "Earth", "trajectory": [[0, 0], [100, 1000]]},
                {"name": "B", "body": null}],
    "events": [)" +
         events + "]}";
}

// One document the parser must refuse, with the complete text of the refusal. Rows are written as
// aggregates, so the order of the fields matters to the table below.
struct BadScenario {
  // Row names keep to letters, digits and underscores and differ from one another, as GoogleTest
  // demands of the names of parameterised tests.
  const char* name;
  // A std::string and not a pointer, because some rows are built by WithEvents or by repeating a
  // bracket, and two hold a NUL byte, at which a C string would end.
  std::string json;
  // The whole message, from the file name to the last word. A plain C string is enough, since a
  // NUL in the input is expected here in its escaped form, \x00.
  const char* message;
};

// Places are JSON pointers counted from 0. In trajectory_times_go_back the third point repeats 5
// s, so the fault is at /vessels/0/trajectory/2/0: point 2, its time; equal times are refused too.
// Lines and columns count from 1: in nul_after_the_document the object takes 30 characters, so the
// NUL is at column 31. Where a row has two faults, the message fixes which is told: a trajectory
// point {"a": 1, "a": 2} is reported for its doubled key, not its shape. The explicit lengths 39
// and 31 carry the text past its NUL and must follow any edit of it.
const BadScenario kBadScenarios[] = {
    {"syntax_error_gives_line_and_column", "{\n  \"duration\": 10,\n  \"vessels\": [}\n",
     "case.json: line 3, column 15: not valid JSON: syntax error while parsing value - unexpected "
     "'}'; "
     "expected '[', '{', or a literal"},
    {"top_level_not_an_object", "[1, 2]", "case.json: at /: expected an object, found array"},
    {"missing_duration", R"({"vessels": []})", "case.json: at /: missing \"duration\""},
    {"negative_duration", R"({"duration": -1, "vessels": []})",
     "case.json: at /duration: must not be negative, found -1"},
    {"zero_step", R"({"step": 0, "duration": 1, "vessels": []})",
     "case.json: at /step: must be a positive number of seconds, found 0"},
    {"misspelt_key", R"({"duration": 1, "vessels": [], "evnts": []})",
     "case.json: at /evnts: unknown key \"evnts\"; expected one of \"description\", \"step\", "
     "\"duration\", \"bodies\", \"vessels\", \"focus\", \"events\""},
    {"unknown_atmosphere",
     R"({"duration": 1, "bodies": [{"name": "Venus", "atmosphere": "venus"}], "vessels": []})",
     "case.json: at /bodies/0/atmosphere: no atmosphere model is named \"venus\"; known: "
     "\"earth-us1976\", \"mars\", \"venus-vira\", \"none\""},
    {"vessel_over_unknown_body",
     R"({"duration": 1, "vessels": [{"name": "A", "body": "Moon", "trajectory": [[0, 0]]}]})",
     "case.json: at /vessels/0/body: no body is named \"Moon\""},
    {"name_taken_twice",
     R"({"duration": 1, "bodies": [{"name": "A", "atmosphere": "none"}], "vessels": [{"name": "A", "body": null}]})",
     "case.json: at /vessels/0/name: the name \"A\" is taken already"},
    {"trajectory_times_go_back",
     R"({"duration": 1, "bodies": [{"name": "E", "atmosphere": "none"}], "vessels": [{"name": "A", "body": "E", "trajectory": [[0, 0], [5, 1], [5, 2]]}]})",
     "case.json: at /vessels/0/trajectory/2/0: times must increase from point to point: 5 s "
     "follows 5 s"},
    {"trajectory_point_not_a_pair",
     R"({"duration": 1, "bodies": [{"name": "E", "atmosphere": "none"}], "vessels": [{"name": "A", "body": "E", "trajectory": [[0, 0, 1]]}]})",
     "case.json: at /vessels/0/trajectory/0: expected [time s, altitude m], found 3 values"},
    {"altitude_as_text",
     R"({"duration": 1, "bodies": [{"name": "E", "atmosphere": "none"}], "vessels": [{"name": "A", "body": "E", "trajectory": [[0, "high"]]}]})",
     "case.json: at /vessels/0/trajectory/0/1: expected a number, found string"},
    {"vessel_over_a_body_without_trajectory",
     R"({"duration": 1, "bodies": [{"name": "E", "atmosphere": "none"}], "vessels": [{"name": "A", "body": "E"}]})",
     "case.json: at /vessels/0: missing \"trajectory\": a vessel over a body needs its altitudes"},
    {"focus_on_unknown_vessel",
     R"({"duration": 1, "vessels": [{"name": "A", "body": null}], "focus": "Z"})",
     "case.json: at /focus: no vessel is named \"Z\""},
    {"unknown_event", WithEvents(R"({"t": 0, "event": "explode"})"),
     "case.json: at /events/0/event: no event is called \"explode\"; known: \"focus\", \"remove\", "
     "\"open\", \"close\", \"key\", \"button\", \"answer\", \"paint\""},
    {"event_after_the_end", WithEvents(R"({"t": 101, "event": "focus", "vessel": "A"})"),
     "case.json: at /events/0/t: at 101 s, after the end of the flight at 100 s"},
    {"events_out_of_order",
     WithEvents(
         R"({"t": 5, "event": "focus", "vessel": "A"}, {"t": 4, "event": "focus", "vessel": "B"})"),
     "case.json: at /events/1/t: events must come in time order: 4 s follows 5 s"},
    {"key_to_a_display_never_opened",
     WithEvents(R"({"t": 0, "event": "key", "display": "mfd", "key": "M"})"),
     "case.json: at /events/0/display: no display \"mfd\" is open then"},
    {"paint_after_close",
     WithEvents(
         R"({"t": 0, "event": "open", "display": "mfd"}, {"t": 1, "event": "close", "display": "mfd"},
                   {"t": 2, "event": "paint", "display": "mfd"})"),
     "case.json: at /events/2/display: no display \"mfd\" is open then"},
    {"display_opened_twice",
     WithEvents(
         R"({"t": 0, "event": "open", "display": "mfd"}, {"t": 1, "event": "open", "display": "mfd"})"),
     "case.json: at /events/1/display: display \"mfd\" is open already"},
    {"mode_that_is_empty", WithEvents(R"({"t": 0, "event": "open", "display": "mfd", "mode": ""})"),
     "case.json: at /events/0/mode: must not be empty"},
    {"mode_that_is_no_text",
     WithEvents(R"({"t": 0, "event": "open", "display": "mfd", "mode": 3})"),
     "case.json: at /events/0/mode: expected a text, found number"},
    {"mode_on_another_event",
     WithEvents(
         R"({"t": 0, "event": "open", "display": "mfd"}, {"t": 0, "event": "paint", "display": "mfd", "mode": "Corvane"})"),
     "case.json: at /events/1/mode: unknown key \"mode\"; expected one of \"t\", \"event\", "
     "\"display\", \"picture\""},
    {"display_too_wide",
     WithEvents(R"({"t": 0, "event": "open", "display": "mfd", "width": 5000})"),
     "case.json: at /events/0/width: must be from 1 to 4096, found 5000"},
    {"display_height_not_whole",
     WithEvents(R"({"t": 0, "event": "open", "display": "mfd", "height": 200.5})"),
     "case.json: at /events/0/height: expected a whole number, found 200.5"},
    {"key_that_is_no_letter",
     WithEvents(
         R"({"t": 0, "event": "open", "display": "mfd"}, {"t": 0, "event": "key", "display": "mfd", "key": "F1"})"),
     "case.json: at /events/1/key: expected a letter from A to Z or a key code, found \"F1\""},
    {"focus_on_a_removed_vessel",
     WithEvents(
         R"({"t": 0, "event": "remove", "vessel": "B"}, {"t": 1, "event": "focus", "vessel": "B"})"),
     "case.json: at /events/1/vessel: \"B\" was removed before this"},
    {"answer_without_text", WithEvents(R"({"t": 0, "event": "answer"})"),
     "case.json: at /events/0: missing \"text\""},
    {"key_for_another_event",
     WithEvents(R"({"t": 0, "event": "focus", "vessel": "A", "display": "mfd"})"),
     "case.json: at /events/0/display: unknown key \"display\"; expected one of \"t\", \"event\", "
     "\"vessel\""},
    {"picture_name_with_a_slash",
     WithEvents(
         R"({"t": 0, "event": "open", "display": "mfd"}, {"t": 0, "event": "paint", "display": "mfd", "picture": "../x"})"),
     "case.json: at /events/1/picture: a picture name may hold letters, digits, '-', '_' and '.', "
     "found \"../x\""},
    {"display_name_with_a_slash",
     WithEvents(R"({"t": 0, "event": "open", "display": "left/right"})"),
     "case.json: at /events/0/display: a display name may hold letters, digits, '-', '_' and '.', "
     "found \"left/right\""},
    {"key_twice_at_the_top", R"({"duration": 1, "vessels": [], "duration": 2})",
     "case.json: at /: the key \"duration\" is given twice"},
    {"key_twice_in_a_vessel",
     R"({"duration": 1, "vessels": [{"name": "A", "body": null}, {"name": "B", "body": null, "name": "C"}]})",
     "case.json: at /vessels/1: the key \"name\" is given twice"},
    {"key_twice_in_an_event_after_nested_arrays",
     WithEvents(
         R"({"t": 0, "event": "open", "display": "mfd"}, {"t": 0, "event": "paint", "display": "mfd", "t": 1})"),
     "case.json: at /events/1: the key \"t\" is given twice"},
    {"key_twice_in_a_trajectory_point_object",
     R"({"duration": 1, "vessels": [{"name": "A", "body": null, "trajectory": [[0, 0], {"a": 1, "a": 2}]}]})",
     "case.json: at /vessels/0/trajectory/1: the key \"a\" is given twice"},
    // Hostile documents: each refused with its place, in memory that grows with the text alone.
    {"nested_deeper_than_a_scenario_may", std::string(100000, '['),
     "case.json: at "
     "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
     "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than the 64 levels a scenario "
     "may have"},
    {"nested_too_deep_inside_a_member",
     R"({"duration": 1, "vessels": [], "description": )" + std::string(70, '[') +
         std::string(70, ']') + "}",
     "case.json: at /description/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
     "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than the 64 "
     "levels a scenario may have"},
    {"duration_beyond_a_double", R"({"duration": 1e400, "vessels": []})",
     "case.json: at /duration: the number 1e400 is beyond the range of a double (about ±1.8e308)"},
    {"ceiling_beyond_a_double",
     R"({"duration": 1, "bodies": [{"name": "E", "atmosphere": "none", "ceiling": -2e308}], "vessels": []})",
     "case.json: at /bodies/0/ceiling: the number -2e308 is beyond the range of a double (about "
     "±1.8e308)"},
    {"event_time_beyond_a_double", WithEvents(R"({"t": 1e400, "event": "focus", "vessel": "A"})"),
     "case.json: at /events/0/t: the number 1e400 is beyond the range of a double (about "
     "±1.8e308)"},
    {"altitude_beyond_a_double",
     R"({"duration": 1, "bodies": [{"name": "E", "atmosphere": "none"}], "vessels": [{"name": "A", "body": "E", "trajectory": [[0, 0], [1, 1e999]]}]})",
     "case.json: at /vessels/0/trajectory/1/1: the number 1e999 is beyond the range of a double "
     "(about ±1.8e308)"},
    {"whole_number_shown_as_given",
     WithEvents(R"({"t": 0, "event": "open", "display": "mfd", "width": 256.0000000000001})"),
     "case.json: at /events/0/width: expected a whole number, found 256.0000000000001"},
    {"vessel_name_holding_a_nul",
     R"({"duration": 1, "vessels": [{"name": "A\u0000B", "body": null}]})",
     "case.json: at /vessels/0/name: must not hold a NUL character, found \"A\\x00B\""},
    {"focus_holding_a_nul",
     R"({"duration": 1, "vessels": [{"name": "A", "body": null}], "focus": "A\u0000"})",
     "case.json: at /focus: must not hold a NUL character, found \"A\\x00\""},
    {"body_name_with_a_terminal_escape",
     R"({"duration": 1, "bodies": [{"name": "\u001b[2J", "atmosphere": "none"}], "vessels": []})",
     "case.json: at /bodies/0/name: must not hold control characters, found \"\\x1b[2J\""},
    {"vessel_name_with_a_newline",
     R"({"duration": 1, "vessels": [{"name": "A\nB", "body": null}]})",
     "case.json: at /vessels/0/name: must not hold control characters, found \"A\\nB\""},
    {"vessel_name_with_a_c1_control",
     R"({"duration": 1, "vessels": [{"name": "A\u009bB", "body": null}]})",
     "case.json: at /vessels/0/name: must not hold control characters, found \"A\\u009bB\""},
    {"answer_with_a_tab", WithEvents(R"({"t": 0, "event": "answer", "text": "A\tB"})"),
     "case.json: at /events/0/text: must not hold control characters, found \"A\\tB\""},
    {"unknown_key_quoted_with_its_escape", R"({"duration": 1, "vessels": [], "a\"\u001b": 1})",
     "case.json: at /a\"\x1b: unknown key \"a\\\"\\x1b\"; expected one of \"description\", "
     "\"step\", \"duration\", \"bodies\", \"vessels\", \"focus\", \"events\""},
    {"unknown_vessel_quoted",
     R"({"duration": 1, "vessels": [{"name": "A", "body": null}], "focus": "Z\"Y"})",
     "case.json: at /focus: no vessel is named \"Z\\\"Y\""},
    // The JSON library would take the NUL for the end of the document and accept it.
    {"nul_after_the_document", std::string("{\"duration\": 1, \"vessels\": []}\0garbage{", 39),
     "case.json: line 1, column 31: not valid JSON: a NUL byte, which a scenario must not hold"},
    {"nul_on_a_later_line", std::string("{\"duration\": 1,\n\"vessels\": []\0}", 31),
     "case.json: line 2, column 14: not valid JSON: a NUL byte, which a scenario must not hold"},
    // The work of a flight is its steps times its vessels.
    {"more_vessel_steps_than_a_flight_may_take",
     R"({"duration": 5000000, "vessels": [{"name": "A", "body": null}, {"name": "B", "body": null},
        {"name": "C", "body": null}, {"name": "D", "body": null}, {"name": "E", "body": null},
        {"name": "F", "body": null}, {"name": "G", "body": null}, {"name": "H", "body": null},
        {"name": "I", "body": null}, {"name": "J", "body": null}, {"name": "K", "body": null},
        {"name": "L", "body": null}, {"name": "M", "body": null}, {"name": "N", "body": null},
        {"name": "O", "body": null}, {"name": "P", "body": null}, {"name": "Q", "body": null},
        {"name": "R", "body": null}, {"name": "S", "body": null}, {"name": "T", "body": null},
        {"name": "U", "body": null}, {"name": "V", "body": null}, {"name": "W", "body": null},
        {"name": "X", "body": null}, {"name": "Y", "body": null}, {"name": "Z", "body": null}]})",
     "case.json: at /duration: the flight would take 5000000 time steps of 26 vessels each, more "
     "than the 100000000 vessel steps a scenario may; make the step longer, the flight shorter or "
     "the vessels fewer"},
};

// Holds no state of its own; it only ties a table row to the test, so that each row runs and fails
// separately.
class BadScenarios : public ::testing::TestWithParam<BadScenario> {};

// The row's text is parsed under the name case.json, which the message must then begin with. The
// thrown text is compared in full, so rewording a message in the parser, or adding a key or an
// event to one of its lists of known names, means changing the rows here as well.
TEST_P(BadScenarios, GetOneMessageNamingTheFileThePlaceAndTheFault) {
  // Caught by hand because the text of the error is what is tested, and EXPECT_THROW alone would
  // look only at its type. An exception of another type is not caught here and fails the test
  // through GoogleTest.
  try {
    ParseScenario(GetParam().json, "case.json");
    // Reached only when ParseScenario returns, that is, when it took a document it should refuse.
    FAIL() << "accepted";
  } catch (const ScenarioError& error) {
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

// Makes one test of each row, so a new row in the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Scenario, BadScenarios, ::testing::ValuesIn(kBadScenarios), CaseName());

// Reads one scenario that uses both given and left-out values, then checks the two apart: what was
// written must arrive unchanged, and what was left out must get its default.
TEST(ScenarioFile, AGoodOneReadsIntoBodiesVesselsAndEventsInOrder) {
  // The events share times where they can: both displays open at 0 s, which is allowed because
  // only a step back in time is refused. The display "log" gives no size and "mfd" no mode, so
  // each shows a default the other does not.
  const auto scenario = ParseScenario(WithEvents(R"(
      {"t": 0, "event": "open", "display": "mfd", "width": 320, "height": 240, "vessel": "A"},
      {"t": 0, "event": "open", "display": "log", "mode": "Probe Log"},
      {"t": 1, "event": "key", "display": "mfd", "key": "l"},
      {"t": 2, "event": "button", "display": "mfd", "button": 4, "flags": 3},
      {"t": 3, "event": "answer", "text": null},
      {"t": 4, "event": "answer", "text": " A"},
      {"t": 5, "event": "paint", "display": "mfd", "picture": "five"})"),
                                      "case.json");
  // WithEvents writes no "step", so this is the default of one second. The table above relies on
  // it too: a duration of 5000000 s counts there as 5000000 steps, and times 26 vessels that makes
  // 130000000, over the limit of 100000000.
  EXPECT_EQ(scenario.step, 1.0);
  EXPECT_EQ(scenario.duration, 100.0);
  // ASSERT stops the test here if the count is wrong, so that the indexing below never reaches
  // past the end of the vector. The same holds for the vessels and the events.
  ASSERT_EQ(scenario.bodies.size(), 1u);
  EXPECT_FALSE(scenario.bodies[0].ceiling.has_value()) << "the model's own ceiling applies";
  ASSERT_EQ(scenario.vessels.size(), 2u);
  // B was given "body": null, which reads as no body at all and not as a body with an empty name.
  EXPECT_FALSE(scenario.vessels[1].body.has_value());
  EXPECT_EQ(scenario.focus, "A") << "the first vessel has the focus when none is named";
  // Must come before the reads of e[0] to e[6].
  ASSERT_EQ(scenario.events.size(), 7u);
  const auto& e = scenario.events;
  EXPECT_EQ(e[0].kind, EventKind::Open);
  EXPECT_EQ(e[0].width, 320u);
  EXPECT_EQ(e[0].height, 240u);
  EXPECT_EQ(e[0].vessel, "A");
  // An empty mode can only mean that none was given, since an empty one in the file is refused
  // (see mode_that_is_empty).
  EXPECT_EQ(e[0].mode, "") << "no mode named: the module's first";
  EXPECT_EQ(e[1].mode, "Probe Log") << "a mode name is kept exactly, blanks included";
  // The second display gave no width, so this is the default.
  EXPECT_EQ(e[1].width, 256u);
  // The scenario has a small "l": letters are taken in either case and turned into a key code.
  EXPECT_EQ(e[2].key, 38u) << "L, the clear key";
  EXPECT_EQ(e[3].button, 4);
  EXPECT_EQ(e[3].flags, 3);
  // Null differs from leaving the key out, which is an error (see answer_without_text).
  EXPECT_FALSE(e[4].text.has_value()) << "null text cancels the box";
  // The text is optional, and comparing it directly is sound when it is unset: the check then
  // fails instead of reading a value that is not there.
  EXPECT_EQ(e[5].text, " A") << "typed text is kept exactly, blanks included";
  EXPECT_EQ(e[6].picture, "five");
  // The event keeps its place in the file, in the same form the messages use; the seventh event
  // has index 6.
  EXPECT_EQ(e[6].path, "/events/6");
}

// Checks the shape of the built-in flight: somewhere it must be higher than its body's ceiling,
// and it must end at altitude 0. A change to the default trajectory or ceiling has to keep both.
TEST(ScenarioFile, TheBuiltInDefaultClimbsAboveItsCeiling) {
  const auto scenario = sim::scenario::DefaultScenario();
  // Guards the reads of vessels[0] below.
  ASSERT_EQ(scenario.vessels.size(), 1u);
  double highest = 0;
  // The highest point has to be searched for, since the flight comes down again and its last point
  // is its lowest concern here.
  for (const auto& point : scenario.vessels[0].trajectory)
    highest = std::max(highest, point.altitude);
  // Needed before the ceiling is dereferenced below. The default scenario must state its own
  // ceiling, unlike the one above, which leaves it to the model.
  ASSERT_TRUE(scenario.bodies[0].ceiling.has_value());
  EXPECT_GT(highest, *scenario.bodies[0].ceiling);
  EXPECT_EQ(scenario.vessels[0].trajectory.back().altitude, 0.0) << "and falls back to the surface";
}

// What is not a scenario file is refused before anything is read from it, in the system's words
// where the system has them.
struct UnreadableFile {
  // Names the test and also the folder it works in, so two rows must not share a name.
  const char* name;
  // Called from within the test and not while the table is built, because it needs the row's
  // folder and may create files there.
  std::function<std::string(const std::filesystem::path& folder)> make;  // returns the path
  // Only the end of the message; the test puts the path and the fixed words before it.
  const char* reason;
};

// Two of these would hang a loader that simply opened and read them: /dev/zero has no end, and
// opening a named pipe for reading normally waits for a writer. The kind of file therefore has to
// be known before the reading starts.
const UnreadableFile kUnreadableFiles[] = {
    {"missing", [](const auto& folder) { return (folder / "none.json").string(); },
     "No such file or directory"},
    {"folder", [](const auto& folder) { return folder.string(); }, "it is a folder, not a file"},
    {"device", [](const auto&) { return std::string("/dev/zero"); }, "it is a device, not a file"},
    {"named_pipe",
     [](const auto& folder) {
       // The pipe never gets a writer.
       std::string path = (folder / "pipe.json").string();
       // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand
       // in a function that returns a string. The mode 0600 lets only the owner read and write.
       EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
       return path;
     },
     "it is a named pipe, not a file"},
    {"larger_than_64_MiB",
     [](const auto& folder) {
       const std::filesystem::path path = folder / "huge.json";
       // resize_file needs a file that exists, so one is made first. The stream is a temporary and
       // closes at the end of this statement, which writes the byte out before the size is
       // changed.
       std::ofstream(path).put('{');
       // One byte over the limit, the smallest size to be refused: 64 * 1024 * 1024 is 67108864,
       // so the file gets 67108865 bytes. Growing it this way spares writing 64 MiB.
       std::filesystem::resize_file(path, sim::scenario::kLargestScenarioBytes + 1);
       return path.string();
     },
     "it holds 67108865 bytes, more than the 67108864 (64 MiB) a scenario may"},
};

// Stateless like BadScenarios, with a row of the second table as its parameter.
class ScenarioFiles : public ::testing::TestWithParam<UnreadableFile> {};

// Lets the row make its path, then loads from it and expects a refusal made of the path, the fixed
// words and the row's reason. For the row "folder" that is the folder's path followed by ": cannot
// read the scenario file: it is a folder, not a file".
TEST_P(ScenarioFiles, ThatCannotBeReadAreRefusedSayingWhy) {
  const std::filesystem::path folder = FreshFolder(GetParam().name);
  // Runs outside the try block, so an error while preparing the file is not taken for the loader's
  // refusal.
  const std::string path = GetParam().make(folder);
  try {
    sim::scenario::LoadScenarioFile(path);
    // A path that loads without an error fails the test and is named in the output.
    FAIL() << "read " << path;
  } catch (const ScenarioError& error) {
    // The right side is a std::string, so this compares text and not addresses.
    EXPECT_EQ(error.what(), path + ": cannot read the scenario file: " + GetParam().reason);
  }
}

// The prefix is the same as for BadScenarios; the differing suite names keep the tests apart.
INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioFiles, ::testing::ValuesIn(kUnreadableFiles),
                         CaseName());

}  // namespace
}  // namespace corvane_test
