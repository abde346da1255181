// Auto-range: whatever the data, a finite range of non-zero width that holds every finite value,
// with tick marks on whole steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/render/AxisScale.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using sim::render::AxisScale;
using sim::render::FitScale;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct RangeCase {
  const char* name;
  std::vector<float> values;
};

// Inputs that would spoil a plain minimum-to-maximum range. Equal values alone would give zero
// width, NaN and infinities have to be passed over, and with nothing finite, or no values, a range
// still has to come back. The largest floats span about 6.8e38, more than a float can hold, so
// that width needs double arithmetic.
const RangeCase kRanges[] = {
    {"temperatures", {288.15f, 216.65f, 250.0f, 270.65f}},
    {"all_equal", {216.65f, 216.65f, 216.65f}},
    {"all_zero_after_a_clear", std::vector<float>(200, 0.0f)},
    {"tiny_densities", {1.2e-9f, 3.5e-10f, 2.0e-12f}},
    {"negative_and_positive", {-40.0f, 15.0f}},
    {"all_equal_negative", {-3.0f, -3.0f}},
    {"nan_among_values", {kNaN, 1.0f, 2.0f, kNaN}},
    {"infinities_among_values", {-kInf, 5.0f, kInf, 7.0f}},
    {"nothing_finite", {kNaN, kInf, -kInf}},
    {"no_values", {}},
    {"largest_floats", {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}},
};

class AutoRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AutoRange, IsFiniteWideAndHoldsEveryFiniteValueOnTickSteps) {
  const AxisScale scale = FitScale(GetParam().values, 5);
  ASSERT_TRUE(std::isfinite(scale.min) && std::isfinite(scale.max) && std::isfinite(scale.step));
  EXPECT_LT(scale.min, scale.max);
  EXPECT_GT(scale.step, 0.0);
  for (float v : GetParam().values) {
    // NaN would fail both comparisons and an infinity cannot lie in a finite range. Cases with
    // nothing finite therefore check just the range and its ticks.
    if (!std::isfinite(v)) continue;
    EXPECT_LE(scale.min, v);
    EXPECT_GE(scale.max, v);
  }
  const std::vector<double> ticks = scale.Ticks();
  // Fatal, since front() and back() of an empty vector are undefined.
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_LE(ticks.size(), 12u) << "about five intervals were asked for";
  EXPECT_DOUBLE_EQ(ticks.front(), scale.min);
  // The last tick may carry rounding from the steps, so it gets a tolerance of a millionth of a
  // step.
  EXPECT_NEAR(ticks.back(), scale.max, scale.step * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Scale, AutoRange, ::testing::ValuesIn(kRanges), CaseName());

TEST(AutoRangeSteps, AreOneTwoOrFiveTimesAPowerOfTen) {
  // The span is 71.5 and a quarter of it is 17.875, for which the next 1-2-5 step is 20. Moving
  // the ends outward to multiples of 20 gives 200 and 300, so there are five intervals although
  // four were asked for.
  const AxisScale scale = FitScale(std::vector<float>{216.65f, 288.15f}, 4);
  EXPECT_DOUBLE_EQ(scale.step, 20.0);
  EXPECT_DOUBLE_EQ(scale.min, 200.0);
  EXPECT_DOUBLE_EQ(scale.max, 300.0);
}

struct LabelCase {
  const char* name;
  double value;
  const char* label;
};

// Plain digits hold for 25000 and 0.0025, while 150000 and 2e-5 have to turn to an exponent.
const LabelCase kLabels[] = {
    {"zero", 0.0, "0"},
    {"whole", 250.0, "250"},
    {"thousands_in_digits", 25000.0, "25000"},
    {"large_in_e_notation", 150000.0, "1.5e+05"},
    {"small_fraction_in_digits", 0.0025, "0.0025"},
    {"tiny_in_e_notation", 2e-5, "2e-05"},
    {"negative", -40.0, "-40"},
};

class TickLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TickLabels, StayShort) {
  EXPECT_EQ(sim::render::TickLabel(GetParam().value), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Scale, TickLabels, ::testing::ValuesIn(kLabels), CaseName());

}  // namespace
}  // namespace corvane_test

namespace corvane_test {
namespace {

// Tick numbers that would run long count in a power of ten, which the axis title then carries.
struct ScaledLabelCase {
  const char* name;
  AxisScale scale;
  int exponent;
  std::vector<std::string> labels;
  const char* title;  // "Pres: N/m2" as the axis shows it
};

// The exponent follows the step and not the largest value: 96000 to 106000 in steps of 2000 gives
// 3, and labels from 96 to 106. Scales whose plain labels are short, such as 0 to 8000, keep
// exponent 0 and an unchanged title.
const ScaledLabelCase kScaledLabels[] = {
    {"pressure_to_150000",
     {0.0, 150000.0, 50000.0},
     4,
     {"0", "5", "10", "15"},
     "Pres: N/m2 x 10000"},
    {"altitude_in_km_stays_plain", {0.0, 200.0, 100.0}, 0, {"0", "100", "200"}, "Pres: N/m2"},
    {"density_fractions_stay_plain", {0.0, 1.5, 0.5}, 0, {"0", "0.5", "1", "1.5"}, "Pres: N/m2"},
    {"thousands_stay_plain",
     {0.0, 8000.0, 2000.0},
     0,
     {"0", "2000", "4000", "6000", "8000"},
     "Pres: N/m2"},
    {"thin_air", {0.0, 6e-5, 2e-5}, -5, {"0", "2", "4", "6"}, "Pres: N/m2 x 1e-05"},
    {"thousandths", {0.0, 0.015, 0.005}, -3, {"0", "5", "10", "15"}, "Pres: N/m2 x 0.001"},
    {"near_one_atmosphere",
     {96000.0, 106000.0, 2000.0},
     3,
     {"96", "98", "100", "102", "104", "106"},
     "Pres: N/m2 x 1000"},
    {"negative", {-200000.0, 0.0, 100000.0}, 5, {"-2", "-1", "0"}, "Pres: N/m2 x 100000"},
    {"huge", {0.0, 4e38, 2e38}, 38, {"0", "2", "4"}, "Pres: N/m2 x 1e+38"},
};

class ScaledTickLabels : public ::testing::TestWithParam<ScaledLabelCase> {};

TEST_P(ScaledTickLabels, AreShortWithThePowerInTheAxisTitle) {
  const ScaledLabelCase& c = GetParam();
  const int exponent = sim::render::LabelExponent(c.scale);
  EXPECT_EQ(exponent, c.exponent);
  std::vector<std::string> labels;
  // Labels and title share the computed exponent, so a label times the title's factor gives the
  // tick back: 15 x 10000 is 150000.
  for (double tick : c.scale.Ticks()) labels.push_back(sim::render::TickLabel(tick, exponent));
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(sim::render::ScaledAxisTitle("Pres: N/m2", exponent), c.title);
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaledTickLabels, ::testing::ValuesIn(kScaledLabels), CaseName());

}  // namespace
}  // namespace corvane_test
