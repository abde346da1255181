// Where the pilot's input goes in a live session: clicks on a panel's buttons and keys become the
// host's button presses and key codes for a display (Shift+key as in the host: left Shift the
// first display, right Shift the second; a plain key the display framed as having the keys), the
// window's own keys become the pilot's commands, and while the host's input box is shown it takes
// every key and the typing, Enter and Esc answer it, and a click anywhere closes it calling
// nothing. The router keeps what the input marks in the window: the button under the pointer, the
// one held down, the display with the keys, the help, and the box as shown.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "LiveLayout.h"
#include "LiveView.h"
#include "Window.h"
#include "sim/scenario/Scenario.h"
#include "simhost/InputBox.h"

namespace sim::live {

// What the pilot itself is asked to do.
enum class PilotCommand {
  None,
  Close,        // the window was closed or lost
  Quit,         // Ctrl+Q
  Speed,        // run at `Routed::speed` times real time
  TogglePause,  // Space or Pause
};

struct Routed {
  // What is asked of the host, in order: button presses, key codes, the box's answer, F12's
  // paints. A box answer without text cancels it.
  std::vector<scenario::Event> asked;
  PilotCommand command = PilotCommand::None;
  int speed = 0;
  bool reselected = false;  // another display has the keys: the captions say which
  bool redraw = false;      // what the window shows changed
};

// What opening or closing the host's box changed in the window.
struct BoxChange {
  std::optional<bool> typing;  // text input to be turned on (or off)
  bool redraw = false;
};

// What the input marks in the window, for drawing it.
struct InputMarks {
  std::optional<std::size_t> withKeys;  // the panel whose display gets the plain keys
  std::optional<ButtonMark> hovered;
  std::optional<ButtonMark> pressed;
  bool box = false;      // the host's box is shown
  bool refused = false;  // ... holding the text the module refused
  bool help = false;
};

class InputRouter {
 public:
  // The layout says where the panels are, in the order their displays were opened; the box is the
  // host's, typed and edited into as the host's own input does.
  Routed Route(const Input& input, const LiveLayout& layout, simhost::InputBox& box);

  // The open displays changed: no button stays lit or held, and the keys stay with their display
  // while it is open, else go to the first.
  void DisplaysChanged(const std::vector<DisplaySize>& displays);
  // The layout changed under a pointer that stood still: true when another button is under it.
  bool Repoint(const LiveLayout& layout);
  // Follows the host's box after the host was asked something: opened, refused or closed.
  BoxChange SyncBox(const simhost::InputBox& box);

  int Selected() const { return selected_; }  // host id of the display with the plain keys
  std::optional<std::size_t> SelectedIndex(const LiveLayout& layout) const;
  InputMarks Marks(const LiveLayout& layout) const;

 private:
  void Press(const Input& input, const LiveLayout& layout, Routed& routed);
  bool Point(int x, int y, const LiveLayout& layout);
  void Key(const Input& input, const LiveLayout& layout, simhost::InputBox& box, Routed& routed);
  void BoxKey(const Input& input, simhost::InputBox& box, Routed& routed);
  void Type(const std::string& text, simhost::InputBox& box, Routed& routed);
  void Select(int id, Routed& routed);

  std::optional<std::pair<int, int>> pointer_;  // in the picture, while over the window
  std::optional<ButtonMark> hovered_;
  std::optional<ButtonMark> pressed_;  // from the mouse button going down until it comes up
  int selected_ = 0;
  bool help_ = false;

  bool boxShown_ = false;
  unsigned boxOpened_ = 0;   // the host's count of boxes when the one shown opened
  int boxRefusals_ = 0;      // the refusals of the shown box so far
  bool boxRefused_ = false;  // the text in the box is the one the module refused
};

}  // namespace sim::live
