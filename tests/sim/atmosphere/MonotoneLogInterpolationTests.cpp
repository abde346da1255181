// The interpolation behind Earth's upper atmosphere: through every entry, exact for exponential
// data, never overshooting between entries, exponential beyond the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "AtmosphereTesting.h"
#include "sim/atmosphere/MonotoneLogInterpolation.h"

namespace atmosphere_test {
namespace {

using sim::atmosphere::MonotoneLogInterpolation;

struct Table {
  std::vector<double> abscissae;
  std::vector<double> values;
};

// A table of `count` entries at random spacings. `falling` makes every value lower than the one
// before, by anything from a millionth to a factor of e^8; otherwise the values wander up and down.
Table RandomTable(std::uint32_t seed, bool falling) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> count(2, 12);
  std::uniform_real_distribution<double> spacing(0.1, 50.0);
  std::uniform_real_distribution<double> exponent(-6.0, std::log10(8.0));
  std::uniform_real_distribution<double> wander(-4.0, 4.0);
  Table table;
  double x = spacing(random) - 25.0;
  double logValue = wander(random);
  const int entries = count(random);
  for (int i = 0; i < entries; ++i) {
    table.abscissae.push_back(x);
    table.values.push_back(std::exp(logValue));
    x += spacing(random);
    logValue += falling ? -std::pow(10.0, exponent(random)) : wander(random);
  }
  return table;
}

constexpr std::uint32_t kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987};

TEST(MonotoneLogInterpolationTest, PassesThroughEveryEntry) {
  for (const std::uint32_t seed : kSeeds) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const Table table = RandomTable(seed, false);
    const MonotoneLogInterpolation interpolate(table.abscissae, table.values);
    for (std::size_t i = 0; i < table.abscissae.size(); ++i) {
      EXPECT_TRUE(NearRelative(interpolate(table.abscissae[i]), table.values[i], 1e-12)) << i;
    }
  }
}

// Between two entries the curve stays within their values, whatever the data do around them;
// for falling data that makes it fall everywhere.
TEST(MonotoneLogInterpolationTest, StaysBetweenNeighbouringEntriesAndFallsWithFallingData) {
  for (const bool falling : {true, false}) {
    for (const std::uint32_t seed : kSeeds) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << (falling ? " falling" : ""));
      const Table table = RandomTable(seed, falling);
      const MonotoneLogInterpolation interpolate(table.abscissae, table.values);
      for (std::size_t i = 0; i + 1 < table.abscissae.size(); ++i) {
        const double low = std::min(table.values[i], table.values[i + 1]) * (1.0 - 1e-12);
        const double high = std::max(table.values[i], table.values[i + 1]) * (1.0 + 1e-12);
        double previous = table.values[i];
        constexpr int kSteps = 64;
        for (int step = 1; step < kSteps; ++step) {
          const double x =
              table.abscissae[i] + (table.abscissae[i + 1] - table.abscissae[i]) * step / kSteps;
          const double value = interpolate(x);
          ASSERT_GE(value, low) << "interval " << i << " x " << x;
          ASSERT_LE(value, high) << "interval " << i << " x " << x;
          if (falling) {
            ASSERT_LE(value, previous * (1.0 + 1e-12)) << "interval " << i << " x " << x;
          }
          previous = value;
        }
      }
    }
  }
}

// An exponential is a straight line in the logarithm, which the cubic reproduces exactly,
// whatever the spacing of the entries.
TEST(MonotoneLogInterpolationTest, ReproducesAnExponentialBetweenAndBeyondTheEntries) {
  const auto exponential = [](double x) { return 3.0e5 * std::exp(-x / 7.5); };
  const std::vector<double> abscissae{0.0, 1.0, 4.0, 4.5, 20.0, 60.0};
  std::vector<double> values;
  for (const double x : abscissae) values.push_back(exponential(x));
  const MonotoneLogInterpolation interpolate(abscissae, values);
  for (double x = -10.0; x <= 80.0; x += 0.37) {
    EXPECT_TRUE(NearRelative(interpolate(x), exponential(x), 1e-11)) << x;
  }
}

// Beyond either end the curve goes on as the exponential through the two entries at that end.
TEST(MonotoneLogInterpolationTest, ContinuesBeyondTheEndsWithTheEndIntervalsRate) {
  const std::vector<double> abscissae{0.0, 10.0, 20.0, 30.0};
  const std::vector<double> values{1000.0, 100.0, 40.0, 20.0};
  const MonotoneLogInterpolation interpolate(abscissae, values);
  EXPECT_TRUE(NearRelative(interpolate(40.0), 10.0, 1e-12));    // halves every 10
  EXPECT_TRUE(NearRelative(interpolate(-10.0), 1.0e4, 1e-12));  // tenfold every 10 back
}

}  // namespace
}  // namespace atmosphere_test
