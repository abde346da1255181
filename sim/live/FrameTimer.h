// When the live window is drawn, and how long its frames take: a frame at most as often as the
// screen shows a new picture, one for a status line that only counts on at most 10 times a
// second, and the figure in the status line, renewed once a second.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sim::live {

// Milliseconds each took, one entry per occurrence.
struct FrameTimes {
  std::string renderer;         // what drew the window
  std::vector<double> paint;    // the module's Redraw of one display
  std::vector<double> draw;     // a frame's drawing: panels redrawn, input box, status lines
  std::vector<double> present;  // handing the frame to the window
};

class FrameTimer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameTimer(int framesPerSecond);

  // The first frame may come at once.
  void Start(Clock::time_point now) { next_ = now; }
  // The earliest the next frame may come.
  Clock::time_point Next() const { return next_; }
  // The earliest a frame for the status lines alone may come.
  Clock::time_point NextForStatus() const;

  // A frame begins: the next waits for the screen's interval; the figure is renewed.
  void Begin(Clock::time_point now);
  void Painted(Clock::duration took) { times_.paint.push_back(Milliseconds(took)); }
  // A panel's picture redrawn, counted in the next frame's drawing.
  void PanelDrawn(Clock::duration took) { drawingSinceFrame_ += Milliseconds(took); }
  void Shown(Clock::duration drawing, Clock::duration presenting);

  // The frame time the status line shows, in ms.
  double Figure() const { return figure_; }
  long Frames() const { return static_cast<long>(times_.draw.size()); }
  const FrameTimes& Times() const { return times_; }

  static double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  }

 private:
  Clock::duration interval_;  // the screen's: the window is drawn at most that often
  Clock::time_point next_{};
  Clock::time_point last_{};
  FrameTimes times_;
  double drawingSinceFrame_ = 0.0;    // ms spent redrawing panels since the last frame
  double figure_ = 0.0;               // renewed once a second
  std::vector<double> recentFrames_;  // ms of each frame since then
  Clock::time_point figureShown_{};
};

}  // namespace sim::live
