// The host's arithmetic, copied as arithmetic: its variables are float, its literals 10.0f and
// 0.1f, its tests those of its own loops. Each loop moves its variable the same way on every turn,
// so it either ends or its variable stops moving, which is how the check tells a loop the host
// never leaves. The turns are bounded so that the check stays quick, far above what a loop that
// ends can take: a scale loop at most 46 turns (from the smallest float range up past 1), a tick
// loop some 20 minor steps across the range, and half as many again where rounding shortens each
// step to one float spacing (30 turns at most over tens of millions of ranges a few spacings
// wide); a loop still running at its bound is one the host would never leave.
#include "AxisRange.h"

namespace {

constexpr int kScaleTurns = 64;
constexpr int kTickTurns = 1024;
constexpr float kLargestSpan = 1.7e38f;  // half the float range: max - min stays finite
constexpr double kLargestFloat = 3.4028234663852886e38;
constexpr double kNarrowestBand = 1e-3;  // of the values' magnitude, for a flat line
constexpr double kZeroBand = 0.5;        // the host's own widening of equal values

bool IsFinite(float v) { return v == v && v - v == 0.0f; }

// The integral ceiling of a float, as the host's ceil gives it: NaN and infinities unchanged.
float Ceiling(float v) {
  if (!(v < 8388608.0f && v > -8388608.0f)) return v;  // 2^23 and beyond: already integral
  const float truncated = static_cast<float>(static_cast<int>(v));
  return truncated < v ? truncated + 1.0f : truncated;
}

// A tick loop's test, as the host writes it: f <= limit, f > limit, f < limit.
enum TickTest { kAtMost, kAbove, kBelow };

bool Passes(float f, float limit, TickTest test) {
  if (test == kAtMost) return f <= limit;
  if (test == kAbove) return f > limit;
  return f < limit;
}

// `for (f = from; <test>; f += step)`, or `f -= step` downwards, in float: true when it ends.
bool TickLoopEnds(float from, float limit, float step, TickTest test, bool upwards) {
  float f = from;
  for (int turn = 0; turn < kTickTurns; ++turn) {
    if (!Passes(f, limit, test)) return true;
    const float next = upwards ? f + step : f - step;
    if (next == f) return false;
    f = next;
  }
  return false;
}

// Whether the host's range and tick arithmetic ends on [min, max], as it would compute it.
bool HostFinishesRange(float min, float max) {
  float dr = max - min;
  float scale = 1.0f;
  int turns = 0;
  while (dr <= 1.0f) {
    dr *= 10.0f;
    scale *= 10.0f;
    if (++turns > kScaleTurns) return false;
  }
  while (dr > 10.0f) {
    dr *= 0.1f;
    scale *= 0.1f;
    if (++turns > kScaleTurns) return false;
  }
  const int minorTicks = dr < 2.0f ? 10 : dr < 4.0f ? 5 : dr < 8.0f ? 2 : 1;
  const float dtick = 1.0f / scale;
  // A scale that overflowed makes tickmin NaN, and every loop below ends at once, as in the host.
  const float tickmin = Ceiling(min * scale) / scale;
  if (!TickLoopEnds(tickmin, max, dtick, kAtMost, true)) return false;
  if (minorTicks == 1) return true;  // the host runs no minor loop
  const float minorStep = dtick / static_cast<float>(minorTicks);
  return TickLoopEnds(tickmin, min, minorStep, kAbove, false) &&
         TickLoopEnds(tickmin, max, minorStep, kBelow, true);
}

}  // namespace

AxisRangeChoice ChooseAxisRange(const float* values, int count) {
  bool allFinite = true;
  bool anyFinite = false;
  float low = 0.0f;
  float high = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float v = values[i];
    if (!IsFinite(v)) {
      allFinite = false;
      continue;
    }
    if (!anyFinite || v < low) low = v;
    if (!anyFinite || v > high) high = v;
    anyFinite = true;
  }
  if (allFinite && anyFinite) {
    // What the host's auto-range would find: the extremes, widened when they are equal.
    float min = low;
    float max = high;
    if (min == max) {
      min -= 0.5f;
      max += 0.5f;
    }
    if (HostFinishesRange(min, max)) return {true, 0.0f, 0.0f};
  }
  // The band grows outwards from the extremes themselves, so that rounding never cuts either off.
  const double spread = static_cast<double>(high) - static_cast<double>(low);
  const double middle = static_cast<double>(low) / 2 + static_cast<double>(high) / 2;
  const double magnitude = middle < 0 ? -middle : middle;
  double half = magnitude * kNarrowestBand;
  if (half < kZeroBand) half = kZeroBand;
  // Wider by ten each time, should a band still be too narrow for the host's ticks.
  for (int widening = 0; widening < 8; ++widening, half *= 10) {
    const double extra = half > spread / 2 ? half - spread / 2 : 0.0;
    double min = static_cast<double>(low) - extra;
    double max = static_cast<double>(high) + extra;
    if (min < -kLargestFloat) min = -kLargestFloat;
    if (max > kLargestFloat) max = kLargestFloat;
    const AxisRangeChoice band{false, static_cast<float>(min), static_cast<float>(max)};
    if (HostFinishesRange(band.min, band.max)) return band;
  }
  // Values too far apart for any range of finite width: the widest one.
  return {false, -kLargestSpan, kLargestSpan};
}
