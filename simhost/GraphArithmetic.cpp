#include "GraphArithmetic.h"

#include <cmath>
#include <cstdio>

namespace simhost {

namespace {

// More turns than any loop that ends can take: a scale loop needs at most 46 (from the smallest
// float range up to 10), and the tick loops about 11 major and 100 minor steps, a few more where
// rounding shortens a step to one float spacing.
constexpr int kEndlessTurns = 100000;

// One tick loop, `for (f = from; f <= limit; f += step)` upwards or `f >= limit; f -= step`
// downwards, in float. False where it would never end: f stops moving while still in range.
bool LoopEnds(float from, float limit, float step, bool upwards, float& stuckAt) {
  float f = from;
  for (int turn = 0; turn < kEndlessTurns; ++turn) {
    if (upwards ? !(f <= limit) : !(f >= limit)) return true;
    const float next = upwards ? f + step : f - step;
    if (next == f) {
      stuckAt = f;
      return false;
    }
    f = next;
  }
  stuckAt = f;
  return false;
}

}  // namespace

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

void DataRange::Add(std::span<const float> values) {
  for (float v : values) {
    if (empty) {
      min = max = v;
      empty = false;
      continue;
    }
    if (v < min) min = v;
    if (v > max) max = v;
  }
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
  int turns = 0;
  while (dr <= 1) {
    dr *= 10;
    scale *= 10;
    if (++turns == kEndlessTurns)
      return "its scale loop multiplies a range of " + FloatText(max - min) + " by 10 for ever";
  }
  while (dr > 10) {
    // The host's literal is a double: the product is formed in double and rounded back.
    dr = static_cast<float>(static_cast<double>(dr) * 0.1);
    scale = static_cast<float>(static_cast<double>(scale) * 0.1);
    if (++turns == kEndlessTurns)
      return "its scale loop divides a range of " + FloatText(max - min) + " by 10 for ever";
  }
  ticks.min = min;
  ticks.max = max;
  ticks.scale = scale;
  ticks.minorTicks = dr < 2 ? 10 : dr < 4 ? 5 : dr < 8 ? 2 : 1;
  ticks.dtick = 1 / scale;
  ticks.tickmin = std::ceil(min * scale) / scale;
  return std::nullopt;
}

std::optional<std::string> CheckTickLoops(const AxisTicks& ticks) {
  const float minorStep = ticks.dtick / static_cast<float>(ticks.minorTicks);
  struct Loop {
    const char* what;
    float limit;
    float step;
    bool upwards;
  };
  const Loop loops[] = {
      {"major ticks up to", ticks.max, ticks.dtick, true},
      {"minor ticks down to", ticks.min, minorStep, false},
      {"minor ticks up to", ticks.max, minorStep, true},
  };
  for (const Loop& loop : loops) {
    float stuckAt = 0.0f;
    if (LoopEnds(ticks.tickmin, loop.limit, loop.step, loop.upwards, stuckAt)) continue;
    return std::string("its loop over the ") + loop.what + " " + FloatText(loop.limit) +
           " in steps of " + FloatText(loop.step) + " never leaves " + FloatText(stuckAt);
  }
  return std::nullopt;
}

}  // namespace simhost
