/*
 * Update rewrites one stderr line in place, at most ten times a second, and Finish ends it with a
 * newline.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>

namespace sim::app {

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(100);

}  // namespace

Progress::Progress(double duration) : duration_(duration), terminal_(isatty(STDERR_FILENO) == 1) {}

void Progress::Finish() {
  if (shown_) std::fputc('\n', stderr);
  // Cleared so that the destructor's own call adds no second newline.
  shown_ = false;
}

void Progress::Update(double t) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart || now - lastShown_ < kRefresh) return;
  lastShown_ = now;
  shown_ = true;
  // A duration of zero shows 100 % instead of dividing by it; 250 s of 1000 s gives 25 %.
  const double percent = duration_ > 0.0 ? 100.0 * t / duration_ : 100.0;
  std::fprintf(stderr, "\rcorvane-sim: t = %.0f s of %.0f s (%.0f %%)", t, duration_, percent);
  std::fflush(stderr);
}

}  // namespace sim::app
