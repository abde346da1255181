// The window that corvane-sim --live shows the cockpit in, as the rest of the program sees it: a
// picture to show, and the user's input to read. The SDL2 implementation lives in a library of
// its own (corvane-sim-window.so, sim/window/) that only --live loads, so corvane-sim needs no
// SDL at run time otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost::live {

// One thing the user did.
struct Input {
  enum class Kind {
    Quit,     // the window was closed, or the program interrupted
    Press,    // a mouse button went down at (x, y), in the picture's pixels
    Key,      // a key went down: `usage`
    Text,     // text was typed: `text`, UTF-8
    Exposed,  // the window needs its picture again
  };
  Kind kind = Kind::Exposed;
  int x = 0;
  int y = 0;
  // The key's USB HID usage (keyboard page 7), which is how SDL numbers keys by position too.
  std::uint32_t usage = 0;
  bool ctrl = false;
  std::string text;
};

// What the window shows: 0x00RRGGBB words, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class Window {
 public:
  virtual ~Window() = default;

  // Shows `width` x `height` pixels of 0x00RRGGBB words, rows `stride` bytes apart; the window
  // takes that size.
  virtual void Show(const std::uint32_t* pixels, int width, int height, int stride) = 0;
  // Waits at most `timeoutMs` for the next input; false when none came.
  virtual bool Next(Input& input, int timeoutMs) = 0;
  // Text input on only while a text box is open: otherwise keys are keys.
  virtual void TypeText(bool on) = 0;
  // How often the screen under the window shows a new picture, per second; 60 where it is not
  // known.
  virtual int FramesPerSecond() = 0;
  // What draws the window ("opengl", "software" ...), for the frame-time report.
  virtual std::string Renderer() = 0;
  // Empty while the window works; once it or its connection to the display is gone (Next then
  // gives Quit), one line saying so ("the window was lost: the X server closed the connection").
  virtual std::string Lost() { return {}; }

  // For tests: queues `input` as the system's own event would come (a mouse press and release,
  // a key press and release, typed text), and reads back what the window shows.
  virtual void Inject(const Input& input) = 0;
  virtual Picture ReadBack() = 0;
};

// The library's one export, looked up by this name: opens a hidden window (shown by the first
// Show) titled `title`, or gives null with the reason in `error`.
using OpenWindowFunction = Window* (*)(const char* title, std::string* error);
constexpr const char* kOpenWindowSymbol = "corvane_open_window";

}  // namespace simhost::live
