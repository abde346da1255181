// What the atmosphere model tests share: named cases and comparisons of ambient values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "simhost/atmosphere/Atmosphere.h"

namespace atmosphere_test {

// Names the cases of a parameterised test after their `name` member.
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

// Prints such a case by its name, in failure messages and test listings.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Whether `actual` lies within `relativeTolerance` of `expected`, with both values in the message.
inline ::testing::AssertionResult NearRelative(double actual, double expected,
                                               double relativeTolerance) {
  const double error = std::abs(actual - expected) / std::abs(expected);
  if (error <= relativeTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << error << " away from " << expected
                                       << " (relative), allowed " << relativeTolerance;
}

// The model of that name; a test without it fails with this message rather than crashing.
inline std::unique_ptr<simhost::atmosphere::Model> RequireModel(std::string_view name) {
  auto model = simhost::atmosphere::MakeModel(name);
  if (!model) throw std::runtime_error("no atmosphere model named " + std::string(name));
  return model;
}

// The ambient values the model gives at `altitude`; a test fails when it gives nothing.
inline simhost::atmosphere::AmbientValues RequireValues(const simhost::atmosphere::Model& model,
                                                        double altitude) {
  const auto values = model.At(altitude);
  if (!values) {
    throw std::runtime_error(std::string(model.Name()) + " gives nothing at " +
                             std::to_string(altitude) + " m");
  }
  return *values;
}

}  // namespace atmosphere_test
