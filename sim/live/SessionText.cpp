#include "SessionText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "KeyCodes.h"
#include "sim/frame/Utf8Text.h"

namespace sim::live {

namespace {

constexpr std::size_t kLongestHeldName = 29;  // the longest name the module holds a target by

// Whole seconds lose their decimals, others get two: 12 gives "12" and 12.5 gives "12.50".
std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, t == std::floor(t) ? "%.0f" : "%.2f", t);
  return text;
}

// The character a host key code stands for on the keyboard, for the help: 'T' for 20.
std::string KeyName(DWORD hostCode) {
  // HostKeyCode maps only from usage to host code, so the name is found by trying each letter and
  // digit until one maps to hostCode. Zero is tried apart because the digit loop counts up from
  // k1. A key that is neither a letter nor a digit shows as its number.
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (HostKeyCode(usage::kA + static_cast<std::uint32_t>(c - 'A')) == hostCode)
      return std::string(1, c);
  }
  for (char c = '1'; c <= '9'; ++c) {
    if (HostKeyCode(usage::k1 + static_cast<std::uint32_t>(c - '1')) == hostCode)
      return std::string(1, c);
  }
  if (HostKeyCode(usage::k0) == hostCode) return "0";
  return "code " + std::to_string(hostCode);
}

}  // namespace

std::string WindowTitle(const SessionState& state) {
  std::string shown = state.paused ? "paused" : "running x" + std::to_string(state.speed);
  // The end of the flight takes precedence over both paused and running.
  if (state.ended) shown = "end of flight";
  return state.name + " - " + shown + " - Corvane (corvane-sim --live)";
}

std::vector<StatusPart> StateParts(const SessionState& state) {
  std::vector<StatusPart> parts;
  std::string time = "t = ";  // appended, not "t = " + ...: GCC 12 warns on that falsely
  time += Seconds(state.stepTime);
  time += " s";
  parts.push_back({time, ""});
  std::string speed = "x";
  speed += std::to_string(state.speed);
  parts.push_back({state.paused ? std::string("paused") : speed, ""});
  // Only the name goes in the second field, the one FitParts may cut; the label and all the other
  // parts stay whole.
  if (state.focus)
    parts.push_back({"Focus: ", *state.focus});
  else
    parts.push_back({"Focus: none", ""});
  char frame[48];
  std::snprintf(frame, sizeof frame, "frame %.1f ms", state.frameMs);
  parts.push_back({frame, ""});
  if (state.ended) parts.push_back({"(end of flight)", ""});
  if (!state.notWritten.empty()) parts.push_back({state.notWritten, ""});
  return parts;
}

std::vector<StatusPart> LongestStateParts(double duration, const std::string& notWritten) {
  std::vector<StatusPart> parts;
  // The decimals are added because the time passes through fractional values: a duration of 600
  // gives "t = 600.00 s", as wide as 599.25 would be.
  parts.push_back({"t = " + Seconds(duration) + ".00 s", ""});
  parts.push_back({"x1000", ""});
  parts.push_back({"Focus: ", std::string(kLongestHeldName, 'M')});
  parts.push_back({"frame 999.9 ms", ""});
  // Counted from the start, though it shows only once the flight has ended, so that its appearance
  // needs no new line.
  parts.push_back({"(end of flight)", ""});
  if (!notWritten.empty()) parts.push_back({notWritten, ""});
  return parts;
}

const std::vector<StatusPart>& KeyParts() {
  static const std::vector<StatusPart> parts = {
      {"1-4: x1 x10 x100 x1000", ""}, {"Space: pause", ""}, {"Tab: next display", ""},
      {"F12: pictures", ""},          {"H: help", ""},      {"Ctrl+Q: quit", ""},
  };
  return parts;
}

std::string NotWrittenText(int pictures, bool transcript, const std::string& reason) {
  if (pictures == 0 && !transcript) return {};
  std::string text = "Not written: ";
  if (pictures > 0) {
    text += std::to_string(pictures) + (pictures == 1 ? " picture" : " pictures");
    if (transcript) text += ", ";
  }
  if (transcript) text += "the transcript";
  return text + " (" + reason + ")";
}

HelpView DisplayHelp(simhost::Host& host, const std::optional<HelpSubject>& subject) {
  HelpView help;
  help.title = subject ? "\"" + subject->display + "\": buttons and keys (H closes)"
                       : "No display is open (H closes)";
  std::vector<std::string>& lines = help.lines;
  if (subject) {
    const MFDBUTTONMENU* menu = nullptr;
    // A display the host no longer finds gives no entries, so the loop is skipped and the help
    // still lists the rest.
    const int entries = host.displays.Find(subject->id) != nullptr
                            ? host.displays.ButtonMenu(subject->id, &menu)
                            : 0;
    const frame::Frame* drawn = subject->frame;
    for (int i = 0; i < entries && menu != nullptr; ++i) {
      const MFDBUTTONMENU& entry = menu[i];
      const auto bt = static_cast<std::size_t>(i);
      std::string label;
      // The menu and the last frame are separate sources: the frame may be absent, hold fewer
      // labels than the menu has entries, or have none for this button. The label then stays
      // blank.
      if (drawn != nullptr && bt < drawn->buttonLabels.size() && drawn->buttonLabels[bt])
        label = *drawn->buttonLabels[bt];
      // Pads to four characters but never cuts a longer label, which a plain resize to 4 would do.
      label.resize(std::max<std::size_t>(label.size(), 4), ' ');
      const std::string key =
          entry.selchar != 0 ? "Shift+" + std::string(1, entry.selchar) : std::string(7, ' ');
      std::string line = "  " + label + " " + key + "  ";
      if (entry.line1 != nullptr) line += frame::TextAsUtf8(entry.line1);
      if (entry.line2 != nullptr) line += std::string(" ") + frame::TextAsUtf8(entry.line2);
      lines.push_back(line);
    }
    lines.push_back(subject->index == 0   ? "In the host: left Shift+key, display 1"
                    : subject->index == 1 ? "In the host: right Shift+key, display 2"
                                          : "In the host: no Shift+key (displays 1, 2 only)");
    // The key of the mode the framed display shows, whichever mode of the module's that is.
    const HostDisplay* shown = host.displays.Find(subject->id);
    for (const simhost::RegisteredMode& mode : host.displays.Modes()) {
      if (shown != nullptr && mode.name == shown->mode)
        lines.push_back("Mode key on the host's mode page: " + KeyName(mode.key));
    }
  }
  lines.push_back("");
  lines.push_back("In this window:");
  lines.push_back("  click a button, or press its key alone,");
  lines.push_back("    for the framed display (Tab: the next)");
  lines.push_back("  Shift+key as in the host: left Shift for");
  lines.push_back("    display 1, right Shift for display 2");
  lines.push_back("  Esc F1 F2 `: the host's own, no display's");
  lines.push_back("  1-4: x1 x10 x100 x1000   Space: pause");
  lines.push_back("  F12: pictures   Ctrl+Q: quit");
  return help;
}

}  // namespace sim::live
