// The simulation clock of a live session: it runs at 1x, 10x, 100x or 1000x of real time or
// stands paused, and says when a display is due for a paint: at its refresh interval of
// simulation time (which does not pass while paused), but never sooner than a tenth of a second
// of real time after its last, as the host paints.
#pragma once

#include <chrono>

namespace sim::live {

class LiveClock {
 public:
  using Clock = std::chrono::steady_clock;
  // The host paints a display at most 10 times a second of real time.
  static constexpr Clock::duration kPaintInterval = std::chrono::milliseconds(100);

  explicit LiveClock(double refresh) : refresh_(refresh) {}

  // The first step sets the simulation clock to its time; later ones leave it running.
  void StepTaken(double t, Clock::time_point now);
  // Runs the simulation clock on by the real time since the last tick, at the speed.
  void Tick(Clock::time_point now);
  // A new speed, or a pause or its end, starts from the step the module has seen: steps owed at
  // the old speed are not rushed through at the new one, and a pause holds the display there.
  void SetSpeed(int speed);
  void TogglePause();
  // The clock waits at `t` for the flight to step there (no backlog of steps builds up).
  void HoldAt(double t) { sim_ = t; }

  double Sim() const { return sim_; }
  double StepTime() const { return stepTime_; }
  bool Paused() const { return paused_; }
  int Speed() const { return speed_; }
  // Real time until the simulation clock reads `t`, at this speed; zero once it has.
  Clock::duration RealTimeUntil(double t) const;

  // A display last painted at `lastPaint` (real) and `lastPaintSim` (simulation time).
  bool MayPaint(Clock::time_point lastPaint, Clock::time_point now) const {
    return now - lastPaint >= kPaintInterval;
  }
  bool RefreshDue(double lastPaintSim) const { return !paused_ && sim_ >= lastPaintSim + refresh_; }
  // When its refresh falls due in real time, running: no sooner than the pacing allows.
  Clock::time_point RefreshAt(Clock::time_point lastPaint, double lastPaintSim,
                              Clock::time_point now) const;

 private:
  double refresh_;  // s of simulation time between a display's paints
  bool started_ = false;
  double stepTime_ = 0.0;  // the last step's time: what the module has seen
  double sim_ = 0.0;
  bool paused_ = false;
  int speed_ = 1;
  Clock::time_point lastTick_{};
};

}  // namespace sim::live
