// The live window's controls without a window: keys by position to the host's key codes, the
// text typed into the input box, and where the panels and their buttons are.
#include <gtest/gtest.h>

#include "sim/live/KeyCodes.h"
#include "sim/live/LiveLayout.h"
#include "sim/live/TextEntry.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using simhost::live::HostKeyCode;
using simhost::live::UsageByName;

struct KeyCase {
  const char* name;
  std::uint32_t usage;  // USB HID
  std::optional<std::uint32_t> hostCode;
};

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
    {"left_ctrl_alone_has_none", 0xE0, std::nullopt},
    {"no_key", 0x00, std::nullopt},
};

class HostKeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HostKeyCodes, FollowTheSet1ScanCodes) {
  EXPECT_EQ(HostKeyCode(GetParam().usage), GetParam().hostCode);
}

INSTANTIATE_TEST_SUITE_P(Live, HostKeyCodes, ::testing::ValuesIn(kKeys), CaseName());

TEST(LiveKeyNames, NameKeysByPosition) {
  EXPECT_EQ(UsageByName("T"), 0x17u);
  EXPECT_EQ(UsageByName("4"), 0x21u);
  EXPECT_EQ(UsageByName("0"), 0x27u);
  EXPECT_EQ(UsageByName("F12"), 0x45u);
  EXPECT_EQ(UsageByName("Return"), 0x28u);
  EXPECT_EQ(UsageByName("Space"), 0x2Cu);
  EXPECT_EQ(UsageByName("F13"), std::nullopt);
  EXPECT_EQ(UsageByName("F1x"), std::nullopt);
  EXPECT_EQ(UsageByName("t"), std::nullopt);
  EXPECT_EQ(UsageByName(""), std::nullopt);
  // Every named letter reaches the display as the code its scenario name gives.
  EXPECT_EQ(HostKeyCode(*UsageByName("M")), 50u);
}

TEST(LiveTextEntry, ErasesWholeCharactersAndShowsTheEnd) {
  simhost::live::TextEntry entry;
  entry.Erase();  // nothing to erase
  EXPECT_EQ(entry.Text(), "");
  entry.Type("Gr");
  entry.Type("\xC3\xBC");  // ü, two bytes
  entry.Type("n");
  EXPECT_EQ(entry.Visible(2), "\xC3\xBCn");
  EXPECT_EQ(entry.Visible(20), "Gr\xC3\xBCn");
  entry.Erase();
  entry.Erase();
  EXPECT_EQ(entry.Text(), "Gr");
  entry.Type(" ");
  EXPECT_EQ(entry.Text(), "Gr ");  // blanks are text like any other
}

TEST(LiveLayout, PanelsSideBySideWithTheirOwnButtons) {
  const auto layout =
      simhost::live::LayOutWindow({{"left", 1, 256, 256}, {"right", 2, 320, 200}}, 2);
  ASSERT_EQ(layout.panels.size(), 2u);
  const auto left = simhost::render::LayOutPanel(256, 256, 2);
  const auto right = simhost::render::LayOutPanel(320, 200, 2);
  EXPECT_EQ(layout.panels[1].left, left.width);
  EXPECT_EQ(layout.width, left.width + right.width);
  EXPECT_EQ(layout.statusTop, left.height);
  EXPECT_GT(layout.height, layout.statusTop);

  for (std::size_t panel = 0; panel < 2; ++panel) {
    for (int button = 0; button < 12; ++button) {
      const auto [x, y] = simhost::live::ButtonCentre(layout, panel, button);
      const auto hit = simhost::live::HitAt(layout, x, y);
      ASSERT_TRUE(hit.has_value()) << panel << " " << button;
      EXPECT_EQ(hit->panel, panel);
      EXPECT_EQ(hit->button, button);
    }
  }
  // On the glass: the panel, no button. Under the shorter panel, and in the status lines: none.
  const auto glass = simhost::live::HitAt(layout, left.width / 2, left.height / 2);
  ASSERT_TRUE(glass.has_value());
  EXPECT_EQ(glass->panel, 0u);
  EXPECT_FALSE(glass->button.has_value());
  EXPECT_FALSE(simhost::live::HitAt(layout, left.width + 10, right.height + 5).has_value());
  EXPECT_FALSE(simhost::live::HitAt(layout, 10, layout.statusTop + 5).has_value());
}

TEST(LiveLayout, KeepsAPanelsRoomWithNoDisplayOpen) {
  const auto layout = simhost::live::LayOutWindow({}, 1);
  EXPECT_TRUE(layout.panels.empty());
  EXPECT_EQ(layout.width, simhost::render::LayOutPanel(256, 256, 1).width);
  EXPECT_FALSE(simhost::live::HitAt(layout, 10, 10).has_value());
}

}  // namespace
}  // namespace corvane_test
