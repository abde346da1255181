#include "FrameTimer.h"

#include <algorithm>

#include "LiveClock.h"

namespace sim::live {

namespace {

constexpr auto kFigureInterval = std::chrono::seconds(1);
// A status line that only counts the time on is drawn no more often than the host paints.
constexpr auto kStatusInterval = LiveClock::kPaintInterval;

}  // namespace

FrameTimer::FrameTimer(int framesPerSecond)
    : interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::clamp(framesPerSecond, 1, 1000)))) {}

FrameTimer::Clock::time_point FrameTimer::NextForStatus() const {
  return std::max(next_, last_ + kStatusInterval);
}

void FrameTimer::Begin(Clock::time_point now) {
  next_ = now + interval_;
  last_ = now;
  if (now - figureShown_ >= kFigureInterval && !recentFrames_.empty()) {
    // The median of the frames since the figure was last renewed: one slow frame (the first,
    // which loads the fonts) does not stand for a second of them.
    std::nth_element(recentFrames_.begin(), recentFrames_.begin() + recentFrames_.size() / 2,
                     recentFrames_.end());
    figure_ = recentFrames_[recentFrames_.size() / 2];
    recentFrames_.clear();
    figureShown_ = now;
  }
}

void FrameTimer::Shown(Clock::duration drawing, Clock::duration presenting) {
  times_.draw.push_back(drawingSinceFrame_ + Milliseconds(drawing));
  times_.present.push_back(Milliseconds(presenting));
  recentFrames_.push_back(times_.draw.back() + times_.present.back());
  drawingSinceFrame_ = 0.0;
}

}  // namespace sim::live
