#include "sim/atmosphere/MonotoneLogInterpolation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace sim::atmosphere {
namespace {

// The slope at an inner entry from the secants on either side: zero where the data turn, else
// their harmonic mean weighted by the interval widths, which keeps the cubic monotone.
double InnerSlope(double leftWidth, double leftSecant, double rightWidth, double rightSecant) {
  if (leftSecant * rightSecant <= 0.0) return 0.0;
  const double leftWeight = 2.0 * rightWidth + leftWidth;
  const double rightWeight = rightWidth + 2.0 * leftWidth;
  return (leftWeight + rightWeight) / (leftWeight / leftSecant + rightWeight / rightSecant);
}

}  // namespace

MonotoneLogInterpolation::MonotoneLogInterpolation(std::span<const double> abscissae,
                                                   std::span<const double> values)
    : abscissae_(abscissae.begin(), abscissae.end()) {
  assert(abscissae.size() >= 2 && abscissae.size() == values.size());
  const std::size_t count = abscissae.size();
  logValues_.reserve(count);
  for (const double value : values) logValues_.push_back(std::log(value));

  std::vector<double> widths(count - 1);
  std::vector<double> secants(count - 1);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    widths[i] = abscissae_[i + 1] - abscissae_[i];
    secants[i] = (logValues_[i + 1] - logValues_[i]) / widths[i];
  }
  // At the two ends the slope of the adjacent secant: monotone, and a plain exponential beyond.
  slopes_.resize(count);
  slopes_.front() = secants.front();
  slopes_.back() = secants.back();
  for (std::size_t i = 1; i + 1 < count; ++i) {
    slopes_[i] = InnerSlope(widths[i - 1], secants[i - 1], widths[i], secants[i]);
  }
}

double MonotoneLogInterpolation::operator()(double abscissa) const {
  if (abscissa <= abscissae_.front()) {
    return std::exp(logValues_.front() + slopes_.front() * (abscissa - abscissae_.front()));
  }
  if (abscissa >= abscissae_.back()) {
    return std::exp(logValues_.back() + slopes_.back() * (abscissa - abscissae_.back()));
  }
  const auto upper = std::upper_bound(abscissae_.begin(), abscissae_.end(), abscissa);
  const auto i = static_cast<std::size_t>(upper - abscissae_.begin() - 1);
  const double width = abscissae_[i + 1] - abscissae_[i];
  const double t = (abscissa - abscissae_[i]) / width;
  // Cubic Hermite basis on [0, 1].
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double startValue = 2.0 * t3 - 3.0 * t2 + 1.0;
  const double startSlope = t3 - 2.0 * t2 + t;
  const double endValue = -2.0 * t3 + 3.0 * t2;
  const double endSlope = t3 - t2;
  return std::exp(startValue * logValues_[i] + startSlope * width * slopes_[i] +
                  endValue * logValues_[i + 1] + endSlope * width * slopes_[i + 1]);
}

}  // namespace sim::atmosphere
