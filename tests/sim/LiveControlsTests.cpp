// The live window's controls without a window: keys by position to the host's key codes, the
// text typed into the input box, where the panels and their buttons are, the scale that fits, and
// the status lines laid out in the width there is.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/live/FrameChange.h"
#include "sim/live/KeyCodes.h"
#include "sim/live/LiveLayout.h"
#include "sim/live/LiveView.h"
#include "sim/live/StatusLine.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using sim::live::HostKeyCode;
using sim::live::UsageByName;

// A row pairs a key's position, as its USB HID usage, with the code the host should get. An unset
// hostCode means that the lookup must give no code, which is different from code 0.
struct KeyCase {
  const char* name;
  std::uint32_t usage;  // USB HID
  std::optional<std::uint32_t> hostCode;
};

// Set 1 codes follow the rows of the keyboard, not the alphabet, so the letters need a table: A is
// 30 and Z is 44. The function keys break off after F10 at 68 and go on with F11 at 87. An
// extended key has 0x80 added to its base code: keypad Enter is Return's 28 (0x1C) + 0x80 = 0x9C.
const KeyCase kKeys[] = {
    {"T_targets", 0x17, 20},
    {"M_cycles_the_plot", 0x10, 50},
    {"R_reverses_the_axes", 0x15, 19},
    {"P_pauses", 0x13, 25},
    {"L_clears", 0x0F, 38},
    {"A_first_letter", 0x04, 30},
    {"Z_last_letter", 0x1D, 44},
    {"digit_1", 0x1E, 2},
    {"digit_0", 0x27, 11},
    {"Return", 0x28, 28},
    {"Escape", 0x29, 1},
    {"F1", 0x3A, 59},
    {"F11_after_the_gap", 0x44, 87},
    {"up_arrow_is_extended", 0x52, 0xC8},
    {"keypad_enter_is_extended", 0x58, 0x9C},
    {"keypad_7", 0x5F, 71},
    {"grave", 0x35, 41},
    {"left_ctrl_alone_has_none", 0xE0, std::nullopt},
    {"no_key", 0x00, std::nullopt},
};

class HostKeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HostKeyCodes, FollowTheSet1ScanCodes) {
  EXPECT_EQ(HostKeyCode(GetParam().usage), GetParam().hostCode);
}

INSTANTIATE_TEST_SUITE_P(Live, HostKeyCodes, ::testing::ValuesIn(kKeys), CaseName());

TEST(LiveKeyNames, NameKeysByPosition) {
  // Letters count up from A at 0x04, so T, 19 places on, is 0x17. The digits start with 1 at 0x1E
  // and end with 0 after 9, so 4 is 0x21 and 0 is 0x27. F12 is F1's 0x3A + 11 = 0x45.
  EXPECT_EQ(UsageByName("T"), 0x17u);
  EXPECT_EQ(UsageByName("4"), 0x21u);
  EXPECT_EQ(UsageByName("0"), 0x27u);
  EXPECT_EQ(UsageByName("F12"), 0x45u);
  EXPECT_EQ(UsageByName("Return"), 0x28u);
  EXPECT_EQ(UsageByName("Space"), 0x2Cu);
  EXPECT_EQ(UsageByName("Grave"), 0x35u);
  EXPECT_EQ(UsageByName("F13"), std::nullopt);
  // The whole name has to match: a valid F1 followed by another character is refused, not read as
  // F1. Letters are matched in capitals only, so "t" names no key.
  EXPECT_EQ(UsageByName("F1x"), std::nullopt);
  EXPECT_EQ(UsageByName("t"), std::nullopt);
  EXPECT_EQ(UsageByName(""), std::nullopt);
  // Every named letter reaches the display as the code its scenario name gives.
  EXPECT_EQ(HostKeyCode(*UsageByName("M")), 50u);
}

// The box shows the end of a text too long for it, or, with the cursor moved back, the text from
// the cursor on; the cursor always in view.
struct ShownBox {
  const char* name;
  std::string text;
  std::size_t cursor;
  // The width of the box in characters. The shown cursor runs from 0 to this number inclusive,
  // because a cursor at the end stands after the last character.
  std::size_t characters;
  std::string shown;
  std::size_t shownCursor;
};
class BoxLineShown : public ::testing::TestWithParam<ShownBox> {};

// With 20 characters in a box of 8 the end starts at 20 - 8 = 12. Cursor 15 is inside that end and
// shows at 15 - 12 = 3; cursor 8 lies before it, so the text is shown from 8 with the cursor at 0.
// A cursor past the end is first brought back to it: 9 in "Buran" becomes 5, and 5 - 2 = 3 in
// "ran".
TEST_P(BoxLineShown, KeepsTheCursorInView) {
  const ShownBox& c = GetParam();
  const sim::live::BoxLine line = sim::live::VisibleBoxLine(c.text, c.cursor, c.characters);
  EXPECT_EQ(line.text, c.shown);
  EXPECT_EQ(line.cursor, c.shownCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxLineShown,
    ::testing::Values(ShownBox{"Empty", "", 0, 20, "", 0},
                      ShownBox{"ShortAtItsEnd", "Buran", 5, 20, "Buran", 5},
                      ShownBox{"ShortCursorInside", "Buran", 2, 20, "Buran", 2},
                      ShownBox{"LongShowsItsEnd", "Orbital Test Vehicle", 20, 8, " Vehicle", 8},
                      ShownBox{"LongCursorBackShowsFromIt", "Orbital Test Vehicle", 8, 8,
                               "Test Veh", 0},
                      ShownBox{"LongCursorInTheEnd", "Orbital Test Vehicle", 15, 8, " Vehicle", 3},
                      ShownBox{"CursorPastTheEndIsAtTheEnd", "Buran", 9, 3, "ran", 3}),
    CaseName());

TEST(LiveLayout, PanelsSideBySideWithTheirOwnButtons) {
  const auto layout =
      sim::live::LayOutWindow({{"left", 1, 256, 256}, {"right", 2, 320, 200}}, 2, 3);
  ASSERT_EQ(layout.panels.size(), 2u);
  const auto left = sim::render::LayOutPanel(256, 256, 2);
  const auto right = sim::render::LayOutPanel(320, 200, 2);
  EXPECT_EQ(layout.panels[1].left, left.width);
  EXPECT_EQ(layout.width, left.width + right.width);
  // The status lines start under the taller panel, here the left one, so the shorter right panel
  // has an empty strip below it that belongs to no panel.
  EXPECT_EQ(layout.statusTop, left.height);
  // Three lines at scale 2, and 4 more pixels, also scaled, that do not depend on the number of
  // lines.
  EXPECT_EQ(layout.height,
            layout.statusTop + 3 * sim::live::kStatusLinePixels * 2 + 4 * 2);  // 3 lines

  for (std::size_t panel = 0; panel < 2; ++panel) {
    for (int button = 0; button < 12; ++button) {
      // ButtonCentre and HitAt have to be inverses: scripted clicks are aimed with the first and
      // resolved with the second. Going through both panels also shows that the second panel's
      // offset is applied in each.
      const auto [x, y] = sim::live::ButtonCentre(layout, panel, button);
      const auto hit = sim::live::HitAt(layout, x, y);
      ASSERT_TRUE(hit.has_value()) << panel << " " << button;
      EXPECT_EQ(hit->panel, panel);
      EXPECT_EQ(hit->button, button);
    }
  }
  // On the glass: the panel, no button. Under the shorter panel, and in the status lines: none.
  const auto glass = sim::live::HitAt(layout, left.width / 2, left.height / 2);
  ASSERT_TRUE(glass.has_value());
  EXPECT_EQ(glass->panel, 0u);
  // A hit can name a panel and no button, so the button has to be tested before it is used.
  EXPECT_FALSE(glass->button.has_value());
  EXPECT_FALSE(sim::live::HitAt(layout, left.width + 10, right.height + 5).has_value());
  EXPECT_FALSE(sim::live::HitAt(layout, 10, layout.statusTop + 5).has_value());
}

TEST(LiveLayout, KeepsAPanelsRoomWithNoDisplayOpen) {
  const auto layout = sim::live::LayOutWindow({}, 1, 2);
  EXPECT_TRUE(layout.panels.empty());
  // With no display the window is as wide as one 256 by 256 panel, but that room is empty: a click
  // in it hits nothing.
  EXPECT_EQ(layout.width, sim::render::LayOutPanel(256, 256, 1).width);
  EXPECT_FALSE(sim::live::HitAt(layout, 10, 10).has_value());
}

TEST(LiveLayout, TheLargestScaleThatFitsTheRoom) {
  const std::vector<sim::live::DisplaySize> two = {{"left", 1, 256, 256}, {"right", 2, 320, 200}};
  // The rooms are measured from the layout itself, so the cases sit exactly on the limit whatever
  // the panels' borders are. The 2 status lines must match those given to FittingScale below,
  // since they add to the height.
  const auto at = [&](int scale) { return sim::live::LayOutWindow(two, scale, 2); };
  struct Case {
    const char* name;
    int largest;
    sim::live::Area room;
    int scale;
  };
  // A room of exactly the layout's size counts as fitting, and one pixel less in either direction
  // costs a scale. The result never falls below 1, even where scale 1 does not fit.
  const Case cases[] = {
      {"room for the scale asked", 2, {at(2).width, at(2).height}, 2},
      {"one pixel too narrow for it", 2, {at(2).width - 1, at(2).height}, 1},
      {"one pixel too low for it", 3, {at(3).width, at(3).height - 1}, 2},
      {"never beyond the largest asked", 2, {10000, 10000}, 2},
      {"a 1600-pixel screen for two displays at 2", 2, {1600, 900}, 1},
      {"too small even for 1: 1, shown scaled down", 4, {300, 200}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sim::live::FittingScale(two, 2, c.largest, c.room), c.scale) << c.name;
}

struct WrapCase {
  const char* name;
  std::vector<sim::live::StatusPart> parts;
  std::size_t columns;
  // The number of lines to aim for, not a hard limit: when no part has a name to shorten, more
  // lines come back, and a part wider than the columns stays whole, as "frame 1.0 ms" (12) does in
  // 10 columns.
  std::size_t lines;
  std::vector<std::string> expected;
};

const std::string kName29 = "Twenty-nine characters, long!";  // the longest a target is held by
// Parts are joined by three spaces, and only the second string of a part may be cut. Up to the end
// of "Focus: " the long line takes 10 + 3 + 5 + 3 + 7 = 28 columns, so the 29 characters of the
// name just fit in 57. In 56 the whole name would push the parts onto three lines, so it is cut to
// 27 characters and an ellipsis.
const WrapCase kWraps[] = {
    {"one_line_when_it_fits",
     {{"t = 3 s", ""}, {"x1", ""}, {"frame 2.0 ms", ""}},
     40,
     1,
     {"t = 3 s   x1   frame 2.0 ms"}},
    {"a_part_that_does_not_fit_starts_the_next_line",
     {{"t = 30 s", ""}, {"paused", ""}, {"(end of flight)", ""}},
     20,
     2,
     {"t = 30 s   paused", "(end of flight)"}},
    {"a_whole_name_where_the_line_holds_it",
     {{"t = 1000 s", ""},
      {"x1000", ""},
      {"Focus: ", kName29},
      {"frame 12.5 ms", ""},
      {"(end of flight)", ""}},
     57,
     2,
     {"t = 1000 s   x1000   Focus: Twenty-nine characters, long!",
      "frame 12.5 ms   (end of flight)"}},
    {"the_name_gives_way_to_the_frame_time",
     {{"t = 1000 s", ""},
      {"x1000", ""},
      {"Focus: ", kName29},
      {"frame 12.5 ms", ""},
      {"(end of flight)", ""}},
     56,
     2,
     {"t = 1000 s   x1000   Focus: Twenty-nine characters, lon\xE2\x80\xA6",
      "frame 12.5 ms   (end of flight)"}},
    {"in_one_line_the_name_is_shortened_with_an_ellipsis",
     {{"t = 9 s", ""}, {"Focus: ", kName29}, {"frame 1.0 ms", ""}},
     40,
     1,
     {"t = 9 s   Focus: Twenty-\xE2\x80\xA6   frame 1.0 ms"}},
    {"characters_not_bytes",
     {{"Focus: ", "M\xC3\xBCnchhausen"}, {"x1", ""}},
     23,
     1,
     {"Focus: M\xC3\xBCnchhausen   x1"}},
    {"nothing_to_shorten_gives_the_lines_as_wrapped",
     {{"t = 9 s", ""}, {"frame 1.0 ms", ""}},
     10,
     1,
     {"t = 9 s", "frame 1.0 ms"}},
};

class StatusWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(StatusWrap, KeepsEveryPartWhole) {
  EXPECT_EQ(sim::live::FitParts(GetParam().parts, GetParam().columns, GetParam().lines),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Live, StatusWrap, ::testing::ValuesIn(kWraps), CaseName());

TEST(LiveStatus, TheNarrowestWindowHoldsTheStateInTwoLines) {
  // One 256-pixel display at scale 1: the narrowest window the displays make.
  const std::size_t columns =
      sim::live::StatusColumns(sim::live::LayOutWindow({{"d", 1, 256, 256}}, 1, 0).width);
  EXPECT_GE(columns, 50u);
  const std::vector<std::string> lines = sim::live::FitParts({{"t = 1000 s", ""},
                                                              {"x1000", ""},
                                                              {"Focus: ", kName29},
                                                              {"frame 12.5 ms", ""},
                                                              {"(end of flight)", ""}},
                                                             columns, 2);
  ASSERT_EQ(lines.size(), 2u);
  // Counted in characters, since the ellipsis of a shortened name is one column but three bytes in
  // UTF-8.
  for (const std::string& line : lines) EXPECT_LE(sim::live::Characters(line), columns);
  EXPECT_NE(lines[1].find("(end of flight)"), std::string::npos);
}

struct FrameChangeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each works only
  // on the frame it is handed.
  void (*change)(sim::frame::Frame&);
};

// The changes below index into this frame without checking, so it must keep at least one text, one
// graph with a plot of two points, and two button labels. Its values must also differ from those
// the changes set, or a case would change nothing.
sim::frame::Frame AFrame() {
  sim::frame::Frame frame;
  frame.width = 256;
  frame.height = 256;
  frame.title = "Atmosphere: Earth";
  frame.texts = {{5, 20, 0x00FF00, "Altitude   (km):   1.000"}};
  sim::frame::GraphFrame graph;
  graph.title = "Temperature";
  graph.axisTitle[0] = "Altitude: km";
  graph.plots = {{0, {{0.0f, 288.15f}, {1.0f, 281.65f}}}};
  frame.graphs = {graph};
  frame.buttonLabels = {"TGT", std::nullopt};
  return frame;
}

// Each row changes one thing, so a failing case names the field that the comparison skips. The NaN
// row catches a comparison by tolerance: a difference with NaN is never greater than a limit, so
// such a test would take the points as equal.
const FrameChangeCase kFrameChanges[] = {
    {"size", [](sim::frame::Frame& f) { f.height = 200; }},
    {"title", [](sim::frame::Frame& f) { f.title.reset(); }},
    {"text", [](sim::frame::Frame& f) { f.texts[0].text = "Altitude   (km):   1.001"; }},
    {"text_place", [](sim::frame::Frame& f) { f.texts[0].y = 40; }},
    {"text_colour", [](sim::frame::Frame& f) { f.texts[0].colour = 0x00FFFF; }},
    {"one_text_more", [](sim::frame::Frame& f) { f.texts.push_back(f.texts[0]); }},
    {"graph_place", [](sim::frame::Frame& f) { f.graphs[0].top = 80; }},
    {"graph_title", [](sim::frame::Frame& f) { f.graphs[0].title = "Pressure"; }},
    {"axis_title", [](sim::frame::Frame& f) { f.graphs[0].axisTitle[1] = "Temp: K"; }},
    {"auto_range", [](sim::frame::Frame& f) { f.graphs[0].autoRange[1] = true; }},
    {"axis_ticks",
     [](sim::frame::Frame& f) { f.graphs[0].axes[1] = sim::frame::AxisFrom(280.0f, 290.0f); }},
    {"character_cell", [](sim::frame::Frame& f) { f.charHeight = 11; }},
    {"a_point", [](sim::frame::Frame& f) { f.graphs[0].plots[0].points[1].second = 281.6f; }},
    {"a_point_more",
     [](sim::frame::Frame& f) {
       // The first two points stay as they were, so only the number of points tells the frames
       // apart.
       f.graphs[0].plots[0].points.push_back({2.0f, 275.0f});
     }},
    {"plot_colour", [](sim::frame::Frame& f) { f.graphs[0].plots[0].colour = 1; }},
    {"no_graph", [](sim::frame::Frame& f) { f.graphs.clear(); }},
    {"button_label", [](sim::frame::Frame& f) { f.buttonLabels[1] = "PLT"; }},
    {"a_nan_point",
     [](sim::frame::Frame& f) { f.graphs[0].plots[0].points[0].second = std::nanf(""); }},
};

class FrameChange : public ::testing::TestWithParam<FrameChangeCase> {};

TEST_P(FrameChange, IsSeen) {
  sim::frame::Frame changed = AFrame();
  GetParam().change(changed);
  EXPECT_FALSE(sim::live::SameFrame(AFrame(), changed));
}

INSTANTIATE_TEST_SUITE_P(Live, FrameChange, ::testing::ValuesIn(kFrameChanges), CaseName());

// The counterpart of the cases above: a comparison that called every pair of frames different
// would pass all of them and fail here. The two frames are built separately, so equality has to
// come from their contents.
TEST(LiveFrameChange, TheSamePaintIsTheSame) {
  EXPECT_TRUE(sim::live::SameFrame(AFrame(), AFrame()));
}

}  // namespace
}  // namespace corvane_test
