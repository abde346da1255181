// Keys by position: the USB HID usage that the window reports, the host's key code that the
// display is given (the PC keyboard's set-1 scan codes, 0x80 added for the extended keys, as the
// host numbers them), and the names the test scripts use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim::live {

// USB HID usages of the keys corvane-sim handles itself.
namespace usage {
constexpr std::uint32_t kA = 0x04;
constexpr std::uint32_t kH = 0x0B;
constexpr std::uint32_t kQ = 0x14;
constexpr std::uint32_t k1 = 0x1E;
constexpr std::uint32_t k2 = 0x1F;
constexpr std::uint32_t k3 = 0x20;
constexpr std::uint32_t k4 = 0x21;
constexpr std::uint32_t k0 = 0x27;
constexpr std::uint32_t kReturn = 0x28;
constexpr std::uint32_t kEscape = 0x29;
constexpr std::uint32_t kBackspace = 0x2A;
constexpr std::uint32_t kTab = 0x2B;
constexpr std::uint32_t kSpace = 0x2C;
constexpr std::uint32_t kGrave = 0x35;  // ` and ~
constexpr std::uint32_t kF1 = 0x3A;
constexpr std::uint32_t kF2 = 0x3B;
constexpr std::uint32_t kF12 = 0x45;
constexpr std::uint32_t kHome = 0x4A;
constexpr std::uint32_t kDelete = 0x4C;
constexpr std::uint32_t kEnd = 0x4D;
constexpr std::uint32_t kRight = 0x4F;
constexpr std::uint32_t kLeft = 0x50;
constexpr std::uint32_t kPause = 0x48;
constexpr std::uint32_t kKeypadEnter = 0x58;
}  // namespace usage

// The host's key code of the key, or none for a key the host has no code for.
std::optional<std::uint32_t> HostKeyCode(std::uint32_t hidUsage);

// "A" to "Z", "0" to "9", "F1" to "F12", "Return", "Escape", "Backspace", "Tab", "Space",
// "Pause", "Grave"; none for any other name.
std::optional<std::uint32_t> UsageByName(std::string_view name);

}  // namespace sim::live
