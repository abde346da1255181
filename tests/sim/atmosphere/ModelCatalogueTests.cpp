// The models by name, the airless body, and altitudes that are not numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "AtmosphereTesting.h"

namespace atmosphere_test {
namespace {

using atmosphere_test::PrintTo;  // so that GoogleTest names the cases below when it prints them

using sim::atmosphere::MakeModel;
using sim::atmosphere::ModelNames;

TEST(ModelCatalogueTest, ListsEveryModelThatScenariosCanName) {
  // Sorting makes the order of ModelNames() irrelevant, while a missing, extra or repeated name
  // still fails. A new model's name must go into the expected list at its sorted place.
  std::vector<std::string_view> names = ModelNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string_view>{"earth-us1976", "mars", "none", "venus-vira"}));
}

TEST(ModelCatalogueTest, EachListedNameMakesTheModelOfThatName) {
  for (const std::string_view name : ModelNames()) {
    SCOPED_TRACE(name);
    const auto model = MakeModel(name);
    // Must be an ASSERT, since the next check dereferences the model.
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), name);
  }
}

struct UnknownName {
  const char* name;
  std::string_view modelName;
};

// Mostly near misses of listed names, so look-up has to compare the whole name, case included. The
// last entry gives its length, 6, because a view made from the bare literal would stop at the NUL
// and read "mars", which does make a model.
const UnknownName kUnknownNames[] = {
    {"empty", ""},
    {"body_not_model", "earth"},
    {"other_case", "Mars"},
    {"trailing_space", "none "},
    {"prefix_of_a_name", "earth-us"},
    {"embedded_nul", std::string_view("mars\0x", 6)},
};

class UnknownModelNameTest : public ::testing::TestWithParam<UnknownName> {};

TEST_P(UnknownModelNameTest, MakesNoModel) { EXPECT_EQ(MakeModel(GetParam().modelName), nullptr); }

INSTANTIATE_TEST_SUITE_P(Names, UnknownModelNameTest, ::testing::ValuesIn(kUnknownNames),
                         CaseName{});

// The airless body is a real model object, not a null one: RequireModel would throw on null. Its
// lack of air shows as an empty result at each altitude.
TEST(NoAtmosphereTest, HasNothingAnywhereAndNoCeiling) {
  const auto none = RequireModel("none");
  EXPECT_EQ(none->DefaultCeiling(), 0.0);
  for (const double altitude : {-100.0, 0.0, 1.0, 11000.0, 1.0e6}) {
    EXPECT_FALSE(none->At(altitude).has_value()) << altitude;
  }
}

struct NotANumber {
  const char* name;
  double altitude;
};

// Minus infinity matters because models may hold their lowest values for finite altitudes far
// below the ground; that must not extend to infinity.
const NotANumber kNonFiniteAltitudes[] = {
    {"nan", std::numeric_limits<double>::quiet_NaN()},
    {"negative_nan", -std::numeric_limits<double>::quiet_NaN()},
    {"plus_infinity", std::numeric_limits<double>::infinity()},
    {"minus_infinity", -std::numeric_limits<double>::infinity()},
};

class NonFiniteAltitudeTest : public ::testing::TestWithParam<NotANumber> {};

// Looping over ModelNames() covers a newly listed model without a change here.
TEST_P(NonFiniteAltitudeTest, EveryModelGivesNothing) {
  for (const std::string_view name : ModelNames()) {
    EXPECT_FALSE(RequireModel(name)->At(GetParam().altitude).has_value()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Altitudes, NonFiniteAltitudeTest, ::testing::ValuesIn(kNonFiniteAltitudes),
                         CaseName{});

}  // namespace
}  // namespace atmosphere_test
