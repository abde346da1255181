// The range and tick marks of one graph axis. Auto-range fits the finite data and widens the
// range to whole tick steps; it always gives a finite range of non-zero width, whatever the data
// (all equal, all zero after a clear, NaN or infinities, or nothing at all).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace simhost::render {

struct AxisScale {
  double min = 0.0;
  double max = 1.0;
  double step = 0.5;  // distance between tick marks; min and max are whole multiples of it

  std::vector<double> Ticks() const;
  // Where `value` falls between min (0) and max (1).
  double Fraction(double value) const { return (value - min) / (max - min); }
};

// The range of the finite values among `values`, widened to nice steps (1, 2 or 5 times a power of
// ten) so that about `targetTicks` intervals fill it. Non-finite values are ignored.
AxisScale FitScale(std::span<const float> values, int targetTicks);
// The range a graph starts with when nothing asks for auto-range.
AxisScale FixedScale(double min, double max, int targetTicks);

// A tick value as a short label: "0", "250", "1.5e+04", "2e-05".
std::string TickLabel(double value);

}  // namespace simhost::render
