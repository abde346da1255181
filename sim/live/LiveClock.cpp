/*
 * Simulation time grows tick by tick, by real time elapsed times the current speed, so a new speed
 * never rescales time already run.
 */
#include "LiveClock.h"

#include <algorithm>

namespace sim::live {

void LiveClock::StepTaken(double t, Clock::time_point now) {
  stepTime_ = t;
  if (started_) return;
  started_ = true;
  sim_ = t;
  lastTick_ = now;
}

void LiveClock::Tick(Clock::time_point now) {
  if (!paused_) sim_ += std::chrono::duration<double>(now - lastTick_).count() * speed_;
  // Moved on while paused too, otherwise the first tick after resuming would add the whole pause
  // to the simulation clock.
  lastTick_ = now;
}

void LiveClock::SetSpeed(int speed) {
  speed_ = speed;
  sim_ = stepTime_;
}

void LiveClock::TogglePause() {
  paused_ = !paused_;
  sim_ = stepTime_;
}

LiveClock::Clock::duration LiveClock::RealTimeUntil(double t) const {
  const std::chrono::duration<double> real(std::max(0.0, t - sim_) / speed_);
  return std::chrono::duration_cast<Clock::duration>(real);
}

LiveClock::Clock::time_point LiveClock::RefreshAt(Clock::time_point lastPaint, double lastPaintSim,
                                                  Clock::time_point now) const {
  return std::max(lastPaint + kPaintInterval, now + RealTimeUntil(lastPaintSim + refresh_));
}

}  // namespace sim::live
