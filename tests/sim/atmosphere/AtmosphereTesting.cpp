/*
 * Fetches models and their ambient values for the tests and compares values, failing in two ways.
 * The Require functions throw std::runtime_error, which GoogleTest reports as a failure of the
 * running test, so callers can use the result at once. The comparisons return an AssertionResult
 * that carries the numbers, for use in EXPECT_TRUE. ValuesNear builds on NearRelative, while
 * ThinsSteadily samples through RequireValues, so a gap in a model's range ends the walk with an
 * exception.
 */
#include "AtmosphereTesting.h"

#include <cmath>
#include <stdexcept>

namespace atmosphere_test {

using sim::atmosphere::AmbientValues;
using sim::atmosphere::Model;

std::unique_ptr<Model> RequireModel(std::string_view name) {
  auto model = sim::atmosphere::MakeModel(name);
  if (!model) throw std::runtime_error("no atmosphere model named " + std::string(name));
  return model;
}

AmbientValues RequireValues(const Model& model, double altitude) {
  const auto values = model.At(altitude);
  if (!values) {
    throw std::runtime_error(std::string(model.Name()) + " gives nothing at " +
                             std::to_string(altitude) + " m");
  }
  return *values;
}

::testing::AssertionResult NearRelative(double actual, double expected, double relativeTolerance) {
  // Scaled by the expected size: 201 against 200 gives 0.005. An expected 0 gives infinity, or NaN
  // for 0 against 0, and neither passes a finite tolerance; a tolerance of 0.0 demands equality.
  const double error = std::abs(actual - expected) / std::abs(expected);
  if (error <= relativeTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << error << " away from " << expected
                                       << " (relative), allowed " << relativeTolerance;
}

::testing::AssertionResult ValuesNear(const AmbientValues& actual, const AmbientValues& expected,
                                      double relativeTolerance) {
  const struct {
    const char* quantity;
    double actual;
    double expected;
  } quantities[] = {{"temperature", actual.temperature, expected.temperature},
                    {"pressure", actual.pressure, expected.pressure},
                    {"density", actual.density, expected.density}};
  std::string problems;
  // No early return, so one failure lists every quantity that is off.
  for (const auto& q : quantities) {
    const auto near = NearRelative(q.actual, q.expected, relativeTolerance);
    if (!near) problems += std::string(q.quantity) + ": " + near.message() + "\n";
  }
  if (problems.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems;
}

::testing::AssertionResult ThinsSteadily(const Model& model, double from, double to, double step,
                                         TemperatureTrend trend) {
  AmbientValues previous = RequireValues(model, from);
  for (double altitude = from + step; altitude <= to; altitude += step) {
    const AmbientValues values = RequireValues(model, altitude);
    const auto failure = [&] {
      return ::testing::AssertionFailure()
             << "at " << altitude << " m after " << altitude - step << " m: ";
    };
    // Written as a negated comparison so that NaN fails too; the checks below do the same.
    if (!(values.pressure > 0.0 && values.density > 0.0)) {
      return failure() << "pressure " << values.pressure << ", density " << values.density;
    }
    if (!(values.pressure < previous.pressure)) {
      return failure() << "pressure " << values.pressure << " after " << previous.pressure;
    }
    if (!(values.density < previous.density)) {
      return failure() << "density " << values.density << " after " << previous.density;
    }
    // Held demands exact equality with the previous sample; NeverFalling lets rounding lower it by
    // up to 1e-9 K a step.
    const bool temperatureFollows =
        trend == TemperatureTrend::Any ||
        (trend == TemperatureTrend::Held ? values.temperature == previous.temperature
                                         : values.temperature >= previous.temperature - 1e-9);
    if (!temperatureFollows) {
      return failure() << "temperature " << values.temperature << " after " << previous.temperature;
    }
    previous = values;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace atmosphere_test
