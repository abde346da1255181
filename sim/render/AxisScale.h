// The range and tick marks of one graph axis. Auto-range fits the finite data and widens the
// range to whole tick steps; it always gives a finite range of non-zero width, whatever the data
// (all equal, all zero after a clear, NaN or infinities, or nothing at all).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace sim::render {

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

// The power of ten that the tick labels of `scale` count in, so that they stay short: 0 where
// plain numbers do ("250", "0.5"); where they would run to five digits or more, or to more than
// two decimals, the power of the tick step (ticks to 150000 by 50000 count in 10^4: 0, 5, 10, 15).
int LabelExponent(const AxisScale& scale);
// A tick value as a short label, counted in 10^exponent: "0", "250", "15"; with exponent 0 and a
// value that plain digits cannot keep short, e-notation: "1.5e+05", "2e-05".
std::string TickLabel(double value, int exponent = 0);
// 10^exponent as a reader writes it: "10000", "0.001", "1e-05", "1e+06".
std::string PowerOfTen(int exponent);
// The axis title with the power its tick labels count in: "Pres: N/m2 x 10000". Unchanged for 0.
std::string ScaledAxisTitle(const std::string& title, int exponent);

}  // namespace sim::render
