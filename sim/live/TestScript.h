// The test hook of corvane-sim --live: a JSON list of steps fed to the window as the system's own
// events, one step a frame, so that a test drives the program through the same path a user does
// and reads back what the window shows.
//
//   [{"until": 60}, {"key": "Space"}, {"click": "mfd", "button": 1}, {"key": "T"},
//    {"type": "Lander"}, {"key": "Return"}, {"key": "M", "shift": "left"}, {"key": "F12"},
//    {"hover": "mfd", "button": 2}, {"press": "mfd", "button": 3}, {"release": "mfd", "button": 3},
//    {"leave": true}, {"resize": [900, 500]}, {"minimise": true}, {"wait": 1.5},
//    {"restore": true}, {"snapshot": "window.png"}, {"key": "Q", "ctrl": true}]
//
// "until" lets the flight run to that simulation time (or its end), and "wait" lets that many
// seconds of real time pass with the flight as it goes (running, or paused); every other step
// holds the flight at the step it has reached, so a script's commands come at exact times.
// "click" is a press and a release of the button, "hover" the pointer moving over it, "leave" the
// pointer leaving the window; "resize" is the user's, "minimise" and "restore" the window
// manager's. "snapshot" writes the window's pixels as a PNG, and beside it FILE.json with where
// each display's glass is in the window, the window and the screen, the title, the status lines
// and the pilot's counts (time steps, module paints, wake-ups).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim::live {

struct ScriptStep {
  enum class Kind {
    Until,
    Wait,
    Key,
    Click,
    Press,
    Release,
    Hover,
    Leave,
    Type,
    Resize,
    Minimise,
    Restore,
    Snapshot
  };
  Kind kind = Kind::Until;
  std::string where;        // "FILE: step N", for messages
  double until = 0.0;       // Until: simulation time; Wait: seconds of real time
  std::uint32_t usage = 0;  // Key
  bool ctrl = false;
  std::string shift;    // Key: "", "left" or "right"
  std::string display;  // Click, Press, Release, Hover
  int button = 0;
  int width = 0;  // Resize
  int height = 0;
  std::string text;  // Type; Snapshot: the file
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the file and the step.
std::vector<ScriptStep> LoadTestScript(const std::string& path);

}  // namespace sim::live
