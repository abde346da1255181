#include "KeyCodes.h"

namespace sim::live {

namespace {

struct KeyRow {
  std::uint32_t usage;
  std::uint32_t hostCode;
};

// By HID usage; the host's codes are the set-1 scan codes, an extended (E0-prefixed) key's code
// with 0x80 added. Laid out by groups of keys.
// clang-format off
constexpr KeyRow kKeys[] = {
    // A to Z
    {0x04, 30}, {0x05, 48}, {0x06, 46}, {0x07, 32}, {0x08, 18}, {0x09, 33}, {0x0A, 34},
    {0x0B, 35}, {0x0C, 23}, {0x0D, 36}, {0x0E, 37}, {0x0F, 38}, {0x10, 50}, {0x11, 49},
    {0x12, 24}, {0x13, 25}, {0x14, 16}, {0x15, 19}, {0x16, 31}, {0x17, 20}, {0x18, 22},
    {0x19, 47}, {0x1A, 17}, {0x1B, 45}, {0x1C, 21}, {0x1D, 44},
    // 1 to 9, 0
    {0x1E, 2}, {0x1F, 3}, {0x20, 4}, {0x21, 5}, {0x22, 6}, {0x23, 7}, {0x24, 8}, {0x25, 9},
    {0x26, 10}, {0x27, 11},
    // Return, Escape, Backspace, Tab, Space, - = [ ] \ ; ' ` , . / and Caps Lock
    {0x28, 28}, {0x29, 1}, {0x2A, 14}, {0x2B, 15}, {0x2C, 57}, {0x2D, 12}, {0x2E, 13},
    {0x2F, 26}, {0x30, 27}, {0x31, 43}, {0x33, 39}, {0x34, 40}, {0x35, 41}, {0x36, 51},
    {0x37, 52}, {0x38, 53}, {0x39, 58},
    // F1 to F12
    {0x3A, 59}, {0x3B, 60}, {0x3C, 61}, {0x3D, 62}, {0x3E, 63}, {0x3F, 64}, {0x40, 65},
    {0x41, 66}, {0x42, 67}, {0x43, 68}, {0x44, 87}, {0x45, 88},
    // Scroll Lock; Insert, Home, Page Up, Delete, End, Page Down, Right, Left, Down, Up
    {0x47, 70}, {0x49, 0xD2}, {0x4A, 0xC7}, {0x4B, 0xC9}, {0x4C, 0xD3}, {0x4D, 0xCF},
    {0x4E, 0xD1}, {0x4F, 0xCD}, {0x50, 0xCB}, {0x51, 0xD0}, {0x52, 0xC8},
    // Num Lock and the keypad: / * - + Enter 1 2 3 4 5 6 7 8 9 0 .
    {0x53, 69}, {0x54, 0xB5}, {0x55, 55}, {0x56, 74}, {0x57, 78}, {0x58, 0x9C}, {0x59, 79},
    {0x5A, 80}, {0x5B, 81}, {0x5C, 75}, {0x5D, 76}, {0x5E, 77}, {0x5F, 71}, {0x60, 72},
    {0x61, 73}, {0x62, 82}, {0x63, 83},
};
// clang-format on

struct NamedKey {
  std::string_view name;
  std::uint32_t usage;
};
constexpr NamedKey kNamedKeys[] = {
    {"Return", usage::kReturn}, {"Escape", usage::kEscape}, {"Backspace", usage::kBackspace},
    {"Tab", usage::kTab},       {"Space", usage::kSpace},   {"Pause", usage::kPause},
    {"Grave", usage::kGrave},
};

}  // namespace

std::optional<std::uint32_t> HostKeyCode(std::uint32_t hidUsage) {
  for (const KeyRow& row : kKeys) {
    if (row.usage == hidUsage) return row.hostCode;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> UsageByName(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return usage::kA + static_cast<std::uint32_t>(name[0] - 'A');
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9')
    return usage::k1 + static_cast<std::uint32_t>(name[0] - '1');
  if (name == "0") return usage::k0;
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (number >= 1 && number <= 12) return 0x3A + static_cast<std::uint32_t>(number - 1);
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.usage;
  }
  return std::nullopt;
}

}  // namespace sim::live
