// What the atmosphere model tests share: named cases, model look-up, and comparisons of ambient
// values that say which quantity is off, and where.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "sim/atmosphere/Atmosphere.h"
#include "support/NamedCases.h"

namespace atmosphere_test {

using test_support::CaseName;
using test_support::PrintTo;

// The model of that name; a test without it fails with this message rather than crashing.
std::unique_ptr<sim::atmosphere::Model> RequireModel(std::string_view name);

// The ambient values the model gives at `altitude`; a test fails when it gives nothing.
sim::atmosphere::AmbientValues RequireValues(const sim::atmosphere::Model& model, double altitude);

// Whether `actual` lies within `relativeTolerance` of `expected`.
::testing::AssertionResult NearRelative(double actual, double expected, double relativeTolerance);

// Whether temperature, pressure and density each lie within `relativeTolerance` of `expected`.
::testing::AssertionResult ValuesNear(const sim::atmosphere::AmbientValues& actual,
                                      const sim::atmosphere::AmbientValues& expected,
                                      double relativeTolerance);

// Any: the temperature is not checked (it falls and rises again through a mesosphere).
enum class TemperatureTrend { Held, NeverFalling, Any };

// Whether, walking up from `from` to `to` m in steps of `step`, pressure and density stay
// positive and fall at every step, and the temperature follows `trend`.
::testing::AssertionResult ThinsSteadily(const sim::atmosphere::Model& model, double from,
                                         double to, double step, TemperatureTrend trend);

}  // namespace atmosphere_test
