// The test hook of corvane-sim --live: a JSON list of steps fed to the window as the system's own
// events, one step a frame, so that a test drives the program through the same path a user does
// and reads back what the window shows.
//
//   [{"until": 60}, {"key": "Space"}, {"click": "mfd", "button": 1}, {"key": "T"},
//    {"type": "Lander"}, {"key": "Return"}, {"key": "F12"}, {"snapshot": "window.png"},
//    {"key": "Q", "ctrl": true}]
//
// "until" lets the flight run to that simulation time (or its end); every other step holds the
// flight at the step it has reached, so a script's commands come at exact times. "snapshot"
// writes the window's pixels as a PNG, and beside it FILE.json with the glass of each display in
// the window.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace simhost::live {

struct ScriptStep {
  enum class Kind { Until, Key, Click, Type, Snapshot };
  Kind kind = Kind::Until;
  std::string where;  // "FILE: step N", for messages
  double until = 0.0;
  std::uint32_t usage = 0;  // Key
  bool ctrl = false;
  std::string display;  // Click
  int button = 0;
  std::string text;  // Type; Snapshot: the file
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the file and the step.
std::vector<ScriptStep> LoadTestScript(const std::string& path);

}  // namespace simhost::live
