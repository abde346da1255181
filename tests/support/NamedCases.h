// Parameterised tests whose cases carry a `name`: the name shows in test listings and failure
// messages. A test namespace brings both in with using-declarations, so that GoogleTest finds
// PrintTo for the case types declared there.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace test_support {

// Names the cases of a parameterised test after their `name` member.
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

// Prints such a case by its name.
template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace test_support
