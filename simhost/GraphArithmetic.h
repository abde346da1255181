// The released host's own graph arithmetic, copied as arithmetic: GraphMFD computes an axis's
// range and tick marks in float (SSE float, as both releases are built), in this order of
// operations, and Plot walks the ticks with float loops. Those loops end for the ranges a graph
// normally has, and never end for some others: a range of 0 (equal values of 2^23 or more, where
// the ±0.5f widening rounds back), an infinite one, or one only a few float spacings wide, where a
// tick step is below half a spacing and the loop variable stops moving. The stand-in runs the same
// loops turn by turn and reports where the host would hang instead of hanging itself.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace simhost {

// What SetRange leaves on one axis of a graph.
struct AxisTicks {
  float min = 0.0f;
  float max = 1.0f;
  float scale = 1.0f;  // the host's tickscale: the power of ten that brings the range into (1, 10]
  float dtick = 1.0f;  // major tick step, 1 / scale
  float tickmin = 0.0f;  // first major tick, ceil(min · scale) / scale
  int minorTicks = 10;   // minor ticks per major step: 10, 5, 2, or 1 for none
};

// The data range as SetAutoRange finds it over the plotted values. Each array's extremes start at
// its element 0 and every next element is compared with < against the minimum, else with >
// against the maximum: a NaN element 0 makes a NaN range, a NaN elsewhere is skipped. Equal
// extremes are widened by ±0.5f.
struct DataRange {
  float min = 0.0f;
  float max = 0.0f;
  bool empty = true;  // no value added yet

  void Add(std::span<const float> values);  // the values of one more plot
  DataRange Widened() const;                // as the host widens equal extremes
};
// The range of one plot's values, widened.
DataRange AutoRangeOf(std::span<const float> values);

// SetRange's tick computation. Nothing, with `ticks` set, when its scale loops end; otherwise why
// they would not.
std::optional<std::string> ComputeTicks(float min, float max, AxisTicks& ticks);

// Plot's tick loops over one axis: the major ticks from tickmin up to max and, when there are
// minor ticks, the minor ticks down to min and up to max. Nothing when they all end; otherwise
// which loop would not, and where.
std::optional<std::string> CheckTickLoops(const AxisTicks& ticks);

// A float as the stand-in's messages write it: enough digits to tell neighbouring floats apart.
std::string FloatText(float value);

}  // namespace simhost
