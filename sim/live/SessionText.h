// What the live window says in words: its title, the session's state and what the keys do in the
// status lines, what could not be written, and the help over the display that has the keys.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LiveView.h"
#include "StatusLine.h"
#include "sim/frame/Frame.h"
#include "simhost/Host.h"

namespace sim::live {

struct SessionState {
  std::string name;  // the scenario's
  double stepTime = 0.0;
  bool paused = false;
  int speed = 1;
  bool ended = false;
  std::optional<std::string> focus;  // the focus vessel's name, UTF-8; none without one
  double frameMs = 0.0;              // the frame time shown
  std::string notWritten;            // NotWrittenText's
};

// "NAME - running x10 - Corvane (corvane-sim --live)".
std::string WindowTitle(const SessionState& state);

// The state, a part each: the status lines wrap them to the window's width.
std::vector<StatusPart> StateParts(const SessionState& state);
// The longest the state's parts can be in a flight of `duration` seconds: the layout keeps that
// many lines for them, so the window does not change its size as the figures change.
std::vector<StatusPart> LongestStateParts(double duration, const std::string& notWritten);
// What the keys do, a part each.
const std::vector<StatusPart>& KeyParts();

// "Not written: 2 pictures, the transcript (No space left on device)"; empty while all is well.
std::string NotWrittenText(int pictures, bool transcript, const std::string& reason);

// The display that has the keys, for its help: its place among the panels, its host id and what
// it last drew.
struct HelpSubject {
  std::size_t index = 0;
  std::string display;
  int id = 0;
  const frame::Frame* frame = nullptr;  // none before its first paint
};
// Its buttons and keys as the host gives them, and the window's own keys; short lines, so that
// the help keeps the status text's size over a single 256-pixel display.
HelpView DisplayHelp(simhost::Host& host, const std::optional<HelpSubject>& subject);

}  // namespace sim::live
