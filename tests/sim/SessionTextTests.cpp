// The live window's words: the title and the state for each state of the session, what could not
// be written, and the longest state the layout keeps lines for.
#include <gtest/gtest.h>

#include "sim/live/SessionText.h"

namespace corvane_test {
namespace {

using sim::live::SessionState;
using sim::live::StatusPart;

// Joins the two pieces of each part, so the tests compare the full words and do not depend on
// where a part is split.
std::vector<std::string> Texts(const std::vector<StatusPart>& parts) {
  std::vector<std::string> texts;
  for (const StatusPart& part : parts) texts.push_back(part.text + part.shortened);
  return texts;
}

// The frame time of 1.25 lies exactly between two figures of one decimal, and the tests expect
// "1.2", not "1.3". The time of 12.5 is expected with two decimals, "12.50".
SessionState Running() {
  SessionState state;
  state.name = "ascent";
  state.stepTime = 12.5;
  state.speed = 10;
  state.focus = "Lander";
  state.frameMs = 1.25;
  return state;
}

// Title and state treat the end of the flight differently. The title puts "end of flight" in place
// of "running x10", while the state keeps "x10" and adds "(end of flight)" as a further part. A
// pause replaces the speed in both.
TEST(SessionText, TitleAndStateSayWhereTheSessionStands) {
  struct Case {
    const char* name;
    SessionState state;
    const char* title;
    std::vector<std::string> parts;
  };
  SessionState paused = Running();
  paused.paused = true;
  paused.stepTime = 60.0;  // whole seconds without decimals
  SessionState ended = Running();
  ended.ended = true;
  ended.focus.reset();
  // Given ready-made, this text is expected unchanged as the last part.
  ended.notWritten = "Not written: 1 picture (No space left on device)";
  const Case cases[] = {
      {"running",
       Running(),
       "ascent - running x10 - Corvane (corvane-sim --live)",
       {"t = 12.50 s", "x10", "Focus: Lander", "frame 1.2 ms"}},
      {"paused",
       paused,
       "ascent - paused - Corvane (corvane-sim --live)",
       {"t = 60 s", "paused", "Focus: Lander", "frame 1.2 ms"}},
      {"ended, nothing in focus, a picture lost",
       ended,
       "ascent - end of flight - Corvane (corvane-sim --live)",
       {"t = 12.50 s", "x10", "Focus: none", "frame 1.2 ms", "(end of flight)",
        "Not written: 1 picture (No space left on device)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::live::WindowTitle(c.state), c.title) << c.name;
    EXPECT_EQ(Texts(sim::live::StateParts(c.state)), c.parts) << c.name;
  }
}

// The time is written "600.00", though a whole second is otherwise shown without decimals: the
// decimals make it longer, and this is the state that room is kept for.
TEST(SessionText, TheLongestStateHoldsTheLongestOfEachFigure) {
  const std::vector<std::string> parts =
      Texts(sim::live::LongestStateParts(600.0, "Not written: the transcript (disk full)"));
  const std::vector<std::string> expected = {
      "t = 600.00 s",   "x1000",           "Focus: " + std::string(29, 'M'),
      "frame 999.9 ms", "(end of flight)", "Not written: the transcript (disk full)"};
  EXPECT_EQ(parts, expected);
  // With nothing unwritten there is no empty sixth part, only the five that remain.
  EXPECT_EQ(sim::live::LongestStateParts(600.0, "").size(), 5u);
}

// With nothing lost the text is empty and the reason is dropped. Otherwise the losses are joined
// by a comma and share one reason at the end, and only a count of 1 takes the singular.
TEST(SessionText, NotWrittenNamesWhatWasLostAndWhy) {
  struct Case {
    int pictures;
    bool transcript;
    const char* text;
  };
  const Case cases[] = {
      {0, false, ""},
      {1, false, "Not written: 1 picture (full)"},
      {2, false, "Not written: 2 pictures (full)"},
      {0, true, "Not written: the transcript (full)"},
      {3, true, "Not written: 3 pictures, the transcript (full)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::live::NotWrittenText(c.pictures, c.transcript, "full"), c.text)
        << c.pictures << " pictures, transcript " << c.transcript;
  }
}

}  // namespace
}  // namespace corvane_test
