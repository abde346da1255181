/*
 * Turns a range of data into an axis and its labels. FitScale finds the finite extremes and hands
 * them to FixedScale, which repairs ranges that cannot be divided, picks the step and moves both
 * ends out to whole steps. The exponent from LabelExponent has to go to both TickLabel and
 * ScaledAxisTitle, since the labels are divided by the very power that the title names.
 */
#include "AxisScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim::render {

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least `raw`.
double NiceStep(double raw) {
  // `raw` has to be above zero for the logarithm. A raw step of 30 has magnitude 10; 10 and 20 are
  // too small, so 50 is returned. The tolerance keeps a value that rounding left just above 20
  // from jumping to 50.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * magnitude >= raw * (1.0 - 1e-9)) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

}  // namespace

std::vector<double> AxisScale::Ticks() const {
  std::vector<double> ticks;
  // Rounded, not truncated: a quotient just under a whole number would lose the last tick.
  // Multiplying by the index also keeps rounding errors from adding up along the axis.
  const long count = std::lround((max - min) / step);
  for (long i = 0; i <= count; ++i) {
    double value = min + static_cast<double>(i) * step;
    if (std::fabs(value) < step * 1e-9) value = 0.0;  // no "-0" or "1e-17" where zero is meant
    ticks.push_back(value);
  }
  return ticks;
}

AxisScale FixedScale(double min, double max, int targetTicks) {
  if (!std::isfinite(min) || !std::isfinite(max)) min = 0.0, max = 1.0;
  if (min > max) std::swap(min, max);
  if (max - min <= 0.0) {
    // A single value: a band around it, one tenth of its size, or of width two around zero.
    const double half = min != 0.0 ? std::fabs(min) * 0.05 : 1.0;
    min -= half;
    max += half;
  }
  const double step = NiceStep((max - min) / std::max(1, targetTicks));
  AxisScale scale;
  scale.step = step;
  // The 1e-9 holds an end that is already on a tick: 0.3 / 0.1 comes out just under 3, and a bare
  // floor would start the axis at 0.2.
  scale.min = std::floor(min / step + 1e-9) * step;
  scale.max = std::ceil(max / step - 1e-9) * step;
  if (scale.max <= scale.min) scale.max = scale.min + step;
  return scale;
}

AxisScale FitScale(std::span<const float> values, int targetTicks) {
  // Inverted on purpose: low stays above high exactly when no finite value was seen.
  double low = INFINITY;
  double high = -INFINITY;
  for (float v : values) {
    if (!std::isfinite(v)) continue;
    low = std::min(low, static_cast<double>(v));
    high = std::max(high, static_cast<double>(v));
  }
  if (low > high) return FixedScale(0.0, 1.0, targetTicks);  // nothing finite to fit
  return FixedScale(low, high, targetTicks);
}

int LabelExponent(const AxisScale& scale) {
  const double largest = std::max(std::fabs(scale.min), std::fabs(scale.max));
  if (largest < 1e4 && scale.step >= 0.01) return 0;
  // A step of 0.002 gives -3. The result can still be 0 for large values: 20000 to 20005 by 1
  // keeps plain labels.
  return static_cast<int>(std::floor(std::log10(scale.step) + 1e-9));
}

std::string PowerOfTen(int exponent) {
  char text[32];
  if (exponent >= 0 && exponent <= 5) {
    std::snprintf(text, sizeof text, "%.0f", std::pow(10.0, exponent));
  } else if (exponent < 0 && exponent >= -3) {
    std::snprintf(text, sizeof text, "%.*f", -exponent, std::pow(10.0, exponent));
  } else {
    std::snprintf(text, sizeof text, "1e%+03d", exponent);
  }
  return text;
}

std::string ScaledAxisTitle(const std::string& title, int exponent) {
  return exponent == 0 ? title : title + " x " + PowerOfTen(exponent);
}

std::string TickLabel(double value, int exponent) {
  if (exponent != 0) {
    char text[32];
    const double counted = value / std::pow(10.0, exponent);
    std::snprintf(text, sizeof text, "%.6g", std::fabs(counted) < 1e-9 ? 0.0 : counted);
    return text;
  }
  char text[32];
  const double size = std::fabs(value);
  // Plain digits where they stay short ("25000", "0.0025"), e-notation beyond.
  const bool plain = value == 0.0 || (size >= 1e-3 && size < 1e5);
  std::snprintf(text, sizeof text, plain ? "%.6g" : "%.3g", value);
  return text;
}

}  // namespace sim::render
