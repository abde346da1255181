// What the live window shows and how it is laid out: the open displays' panels at the largest
// scale that fits the room the window has (the screen's, or the size the user gave it), each
// display's last paint drawn in its panel with its caption, and the window's picture composed
// from them with the status lines, the marks of the pilot's input, the host's input box and the
// help. A picture is drawn only when something in it changed.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameTimer.h"
#include "InputRouter.h"
#include "LiveLayout.h"
#include "LiveView.h"
#include "StatusLine.h"
#include "Window.h"
#include "sim/frame/Frame.h"
#include "sim/render/Surface.h"

namespace sim::live {

class SessionView {
 public:
  using Clock = std::chrono::steady_clock;

  // The window is drawn at `scale` at most until the user gives it a size; `frames` times the
  // drawing.
  SessionView(Window& window, FrameTimer& frames, int scale);

  // The displays open now, in the order they were opened: the pictures of those closed go.
  void SetDisplays(std::vector<DisplaySize> displays);
  // Lays the window out again: the status lines take the room the longest state needs at the
  // width there is. `withKeys` is the host id of the display whose caption says it has the keys.
  void LayOut(const std::vector<StatusPart>& longestState, int withKeys);

  // The window's own events.
  void Exposed() { dirty_ = true; }
  // The user resized the window: from now on it keeps the size it is given, once laid out again.
  void Resized(Area room);
  void Hidden() { visible_ = false; }
  // True when it was hidden and can be seen again: nothing was painted meanwhile.
  bool Shown();

  // A display's paint: drawn in its panel unless it draws what the panel shows already.
  void TakeFrame(int id, const std::string& display, frame::Frame frame, int withKeys);
  // Another display has the keys: every caption is drawn again.
  void Recaption(int withKeys);
  void Redraw() { dirty_ = true; }

  bool Visible() const { return visible_; }
  bool Dirty() const { return dirty_; }
  // The status lines and the title are the ones the window shows.
  bool Showing(const std::vector<std::string>& status, const std::string& title) const;
  const LiveLayout& Layout() const { return layout_; }
  std::size_t StatusColumns() const { return statusColumns_; }
  std::size_t StateLines() const { return stateLines_; }
  const std::vector<std::string>& KeyLines() const { return keyLines_; }

  // One frame: the title set where it changed, and, where the window can be seen and what it
  // shows or the status changed, its picture drawn and shown.
  void Draw(Clock::time_point now, const std::string& title, const std::vector<std::string>& status,
            const InputMarks& marks);

 private:
  struct PanelShown {
    std::string display;
    std::optional<frame::Frame> frame;
    std::optional<render::Surface> picture;  // the frame in its panel, with its caption
  };

  void RenderPicture(int id, PanelShown& shown, int withKeys);
  HelpView Help(const std::optional<std::size_t>& withKeys) const;
  std::optional<InputBoxView> Box() const;

  Window& window_;
  FrameTimer& frames_;
  int scale_;
  std::vector<DisplaySize> sizes_;   // the open displays', in the order they were opened
  std::map<int, PanelShown> shown_;  // by host id
  LiveLayout layout_;
  Area room_;               // what the window may take: the screen's, or the user's size
  bool userSized_ = false;  // the user resized the window: it keeps that size
  bool visible_ = true;     // not minimised
  std::size_t statusColumns_ = 0;
  std::size_t stateLines_ = 1;
  std::vector<std::string> keyLines_;
  std::optional<render::Surface> picture_;
  bool dirty_ = true;
  std::string shownStatus_;
  std::string shownTitle_;
};

}  // namespace sim::live
