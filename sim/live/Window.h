// The window that corvane-sim --live shows the cockpit in, as the rest of the program sees it: a
// picture to show, and the user's input to read. The SDL2 implementation lives in a library of
// its own (corvane-sim-window.so, sim/window/) that only --live loads, so corvane-sim needs no
// SDL at run time otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim::live {

// Which Shift key was held with a key: the host gives a key to its first display with the left
// one and to its second with the right one.
enum class Shift { None, Left, Right };

// One thing the user did.
struct Input {
  enum class Kind {
    Quit,     // the window was closed, or the program interrupted
    Press,    // a mouse button (the left one unless `right`) went down at (x, y), in the
              // picture's pixels
    Release,  // ... and came up again at (x, y)
    Motion,   // the pointer moved to (x, y); (-1, -1) when it left the window
    Key,      // a key went down: `usage`
    Text,     // text was typed: `text`, UTF-8
    Exposed,  // the window needs its picture again
    Resized,  // the user (or the window manager) gave the window another size: width x height
    Hidden,   // the window was minimised or hidden: nothing of it can be seen
    Shown,    // ... and can be seen again
  };
  Kind kind = Kind::Exposed;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The key's USB HID usage (keyboard page 7), which is how SDL numbers keys by position too.
  std::uint32_t usage = 0;
  bool ctrl = false;
  bool alt = false;
  Shift shift = Shift::None;
  bool right = false;  // Press, Release: the right mouse button
  std::string text;
};

// What the window shows: 0x00RRGGBB words, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

struct Area {
  int width = 0;
  int height = 0;
};

// Where the window is and what it shows, for the test hook's snapshots.
struct WindowFacts {
  int x = 0, y = 0;              // the window's inside on the desktop
  Area size;                     // its inside
  int screenX = 0, screenY = 0;  // the usable part of the screen it is on
  Area screen;
  int pictureX = 0, pictureY = 0;  // where the picture stands in the window
  Area picture;                    // the picture's size there: its own, or scaled down
  std::string title;
};

class Window {
 public:
  virtual ~Window() = default;

  // Shows `width` x `height` pixels of 0x00RRGGBB words, rows `stride` bytes apart: pixel for
  // pixel in the middle of the window where the window is large enough, scaled down to fit it
  // where it is not. Input positions are given in the picture's pixels either way.
  virtual void Show(const std::uint32_t* pixels, int width, int height, int stride) = 0;
  // Asks for a window with an inside of `width` x `height`, as much of it as the screen's usable
  // area holds, kept on the screen. The first call places the window in the middle of the screen.
  virtual void Fit(int width, int height) = 0;
  // The usable area of the screen the window is on, less the window's frame: the largest inside
  // the window can have there.
  virtual Area Screen() = 0;
  virtual void SetTitle(const std::string& title) = 0;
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
  // a key press and release, typed text, the pointer moving; Resized resizes the window as its
  // user would, Hidden and Shown come as the window manager's minimise and restore), and reads
  // back what the window shows and where.
  virtual void Inject(const Input& input) = 0;
  virtual Picture ReadBack() = 0;
  virtual WindowFacts Facts() = 0;
};

// The library's one export, looked up by this name: opens a hidden window (shown by the first
// Fit) titled `title`, or gives null with the reason in `error`.
using OpenWindowFunction = Window* (*)(const char* title, std::string* error);
constexpr const char* kOpenWindowSymbol = "corvane_open_window";

}  // namespace sim::live
