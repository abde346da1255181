// Interpolation of a positive quantity tabulated at a few abscissae, for values that change by
// orders of magnitude between the entries (the pressure and density of a thin upper atmosphere).
#pragma once

#include <span>
#include <vector>

namespace sim::atmosphere {

// A monotone piecewise cubic through the logarithms of the values (Fritsch and Carlson, 1980;
// node slopes by the weighted harmonic mean of Fritsch and Butland, 1984). It passes through every
// entry and never overshoots between two of them, so a quantity that falls from entry to entry
// falls everywhere in between. Before the first and after the last entry it continues as an
// exponential with the slope at that end.
class MonotoneLogInterpolation {
 public:
  // `abscissae` strictly increasing, at least two; `values` as many, all positive.
  MonotoneLogInterpolation(std::span<const double> abscissae, std::span<const double> values);

  double operator()(double abscissa) const;

 private:
  std::vector<double> abscissae_;
  std::vector<double> logValues_;
  std::vector<double> slopes_;  // of the logarithm, at each entry
};

}  // namespace sim::atmosphere
