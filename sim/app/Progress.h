// Shows how far a flight has got, on stderr, when stderr is a terminal and the flight has been
// going for more than a second; it prints nothing otherwise, so short runs and pipes stay quiet.
#pragma once

#include <chrono>

namespace sim::app {

class Progress {
 public:
  explicit Progress(double duration);
  ~Progress() { Finish(); }
  void Update(double t);
  // Ends the progress line, if one was shown, so what is printed next starts on a line of its own.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  double duration_;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastShown_{};
};

}  // namespace sim::app
