// The host's arithmetic, copied as arithmetic: its variables are float, its 0.1 a double. It runs
// a bounded number of turns here (a range that ends needs some 46 turns of a scale loop and about
// 120 tick steps at most), and any loop that stops moving, or that has not ended within the
// bound, counts as one the host would never leave.
#include "AxisRange.h"

#include <stdint.h>
#include <string.h>

namespace {

constexpr int kScaleTurns = 64;
constexpr int kTickTurns = 1024;
constexpr float kLargestSpan = 1.7e38f;  // half the float range: max - min stays finite
constexpr double kLargestFloat = 3.4028234663852886e38;
constexpr double kNarrowestBand = 1e-3;  // of the values' magnitude, for a flat line
constexpr double kZeroBand = 0.5;        // the host's own widening of equal values

bool IsFinite(float v) { return v == v && v - v == 0.0f; }

// Integral ceiling of a finite float: what the host's ceil gives.
float Ceiling(float v) {
  if (!(v < 8388608.0f && v > -8388608.0f)) return v;  // 2^23 and beyond: already integral
  const float truncated = static_cast<float>(static_cast<int>(v));
  return truncated < v ? truncated + 1.0f : truncated;
}

float Magnitude(float v) { return v < 0 ? -v : v; }

// The float spacing just above |v|: no float of magnitude up to |v| is spaced wider.
float SpacingAbove(float v) {
  const float above = Magnitude(v);
  uint32_t bits = 0;
  memcpy(&bits, &above, sizeof bits);
  ++bits;
  float next = 0.0f;
  memcpy(&next, &bits, sizeof next);
  return next - above;
}

// `for (f = from; f <= limit; f += step)`, or downwards with >= and -=: true when it ends.
bool TickLoopEnds(float from, float limit, float step, bool upwards) {
  // A step at least the float spacing of the farthest value the loop reaches moves f on every
  // turn, so the loop ends; only a step near the spacing needs its turns run.
  const float reach =
      (Magnitude(from) > Magnitude(limit) ? Magnitude(from) : Magnitude(limit)) + step;
  if (IsFinite(reach) && step >= SpacingAbove(reach)) return true;
  float f = from;
  for (int turn = 0; turn < kTickTurns; ++turn) {
    if (upwards ? !(f <= limit) : !(f >= limit)) return true;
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
  while (dr <= 1) {
    dr *= 10;
    scale *= 10;
    if (++turns > kScaleTurns) return false;
  }
  while (dr > 10) {
    dr = static_cast<float>(static_cast<double>(dr) * 0.1);
    scale = static_cast<float>(static_cast<double>(scale) * 0.1);
    if (++turns > kScaleTurns) return false;
  }
  if (!(dr == dr)) return true;  // a NaN range: no loop runs
  const int minorTicks = dr < 2 ? 10 : dr < 4 ? 5 : dr < 8 ? 2 : 1;
  const float dtick = 1 / scale;
  const float product = min * scale;
  // A scale or first tick the host could not count with: treated as never ending too.
  if (!IsFinite(scale) || !IsFinite(dtick) || dtick == 0.0f || !IsFinite(product)) return false;
  const float tickmin = Ceiling(product) / scale;
  if (!IsFinite(tickmin)) return false;
  const float minorStep = dtick / static_cast<float>(minorTicks);
  return TickLoopEnds(tickmin, max, dtick, true) && TickLoopEnds(tickmin, min, minorStep, false) &&
         TickLoopEnds(tickmin, max, minorStep, true);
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
