#include "GraphArithmetic.h"

#include <cmath>
#include <cstdio>

namespace simhost {

namespace {

// Each of the host's loops moves its float variable the same way on every turn (times 10, times
// 0.1f, plus or minus a fixed step), so it either leaves its range or stops moving: a float that
// keeps moving one way runs out of floats. Running a loop until it ends or its variable stops
// moving is therefore exact, and needs no bound on the turns.

// A tick loop's test, as the host writes it.
enum class Test { AtMost, Above, Below };  // f <= limit, f > limit, f < limit

bool Passes(float f, float limit, Test test) {
  switch (test) {
    case Test::AtMost:
      return f <= limit;
    case Test::Above:
      return f > limit;
    case Test::Below:
      return f < limit;
  }
  return false;
}

// `for (f = from; <test>; f += step)`, or `f -= step` downwards, in float: where f stops moving
// while the test still passes, or nothing when the loop ends.
std::optional<float> StuckAt(float from, float limit, float step, Test test, bool upwards) {
  float f = from;
  while (Passes(f, limit, test)) {
    const float next = upwards ? f + step : f - step;
    if (next == f) return f;
    f = next;
  }
  return std::nullopt;
}

}  // namespace

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

void DataRange::Add(std::span<const float> values) {
  if (values.empty()) return;
  const float* value = values.data();
  const float* const end = value + values.size();
  float low = *value;
  float high = *value;
  for (++value; value != end; ++value) {
    if (*value < low) {
      low = *value;
    } else if (*value > high) {
      high = *value;
    }
  }
  if (empty) {
    min = low;
    max = high;
    empty = false;
    return;
  }
  // Several plots on one axis: the widest of their ranges.
  if (low < min) min = low;
  if (high > max) max = high;
}

DataRange DataRange::Widened() const {
  DataRange widened = *this;
  if (widened.min == widened.max) {
    widened.min -= 0.5f;
    widened.max += 0.5f;
  }
  return widened;
}

DataRange AutoRangeOf(std::span<const float> values) {
  DataRange range;
  range.Add(values);
  return range.Widened();
}

std::optional<std::string> ComputeTicks(float min, float max, AxisTicks& ticks) {
  float dr = max - min;
  float scale = 1.0f;
  while (dr <= 1.0f) {
    const float next = dr * 10.0f;
    if (next == dr)
      return "its scale loop multiplies a range of " + FloatText(max - min) + " by 10 for ever";
    dr = next;
    scale *= 10.0f;
  }
  while (dr > 10.0f) {
    const float next = dr * 0.1f;
    if (next == dr)
      return "its scale loop divides a range of " + FloatText(max - min) + " by 10 for ever";
    dr = next;
    scale *= 0.1f;
  }
  ticks.min = min;
  ticks.max = max;
  ticks.scale = scale;
  ticks.minorTicks = dr < 2.0f ? 10 : dr < 4.0f ? 5 : dr < 8.0f ? 2 : 1;
  ticks.dtick = 1.0f / scale;
  // The host's ceil takes the float product as a double; the integral result is a float again.
  ticks.tickmin = static_cast<float>(std::ceil(static_cast<double>(min * scale))) / scale;
  return std::nullopt;
}

std::optional<std::string> CheckTickLoops(const AxisTicks& ticks) {
  const auto never = [](const char* what, float limit, float step, float stuck) {
    return std::string("its loop over the ") + what + " " + FloatText(limit) + " in steps of " +
           FloatText(step) + " never leaves " + FloatText(stuck);
  };
  if (auto stuck = StuckAt(ticks.tickmin, ticks.max, ticks.dtick, Test::AtMost, true))
    return never("major ticks up to", ticks.max, ticks.dtick, *stuck);
  if (ticks.minorTicks <= 1) return std::nullopt;  // no minor ticks: the host runs no minor loop
  const float step = ticks.dtick / static_cast<float>(ticks.minorTicks);
  if (auto stuck = StuckAt(ticks.tickmin, ticks.min, step, Test::Above, false))
    return never("minor ticks down to", ticks.min, step, *stuck);
  if (auto stuck = StuckAt(ticks.tickmin, ticks.max, step, Test::Below, true))
    return never("minor ticks up to", ticks.max, step, *stuck);
  return std::nullopt;
}

}  // namespace simhost
