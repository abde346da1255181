// The fuzzer's runs of near-identical readings: they move by float spacings as they say, and a
// full ring of them reaches the ranges on which the host's graph arithmetic never finishes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "fuzz/Readings.h"
#include "simhost/GraphArithmetic.h"
#include "support/NamedCases.h"

namespace corvane_fuzz {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

// Checks the readings at three levels: one float moved by a signed number of spacings, a ring of
// 200 samples built from such moves, and the outcome when that ring is graphed. RunOf describes a
// run and Ring reads it through ReadingAt in sample order. The ReadingAt tests then compare the
// samples with neighbouring floats, while FullRingTest hands the ring to HostFinishes, which puts
// it through the host's range and tick functions. The last test looks at the spread of starting
// magnitudes on offer.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr int kRing = 200;

struct MoveCase {
  const char* name;
  float value;
  // Signed: a negative count moves towards minus infinity, whatever the sign of the value.
  int spacings;
  float expected;
};

class MoveBySpacingsTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveBySpacingsTest, LandsOnTheFloatThatManyStepsAway) {
  const MoveCase& c = GetParam();
  const float moved = MoveBySpacings(c.value, c.spacings);
  EXPECT_EQ(moved, c.expected);
  // Zero and minus zero compare equal, so only the sign bit shows that SmallestToZero lands on
  // positive zero.
  EXPECT_EQ(std::signbit(moved), std::signbit(c.expected));
}

// Both zeros count as one place: from -kTiny, one step reaches zero and the second kTiny. Steps
// past the largest finite value stop at infinity, so -kMax moved by -4 is still -kInf. From 2^23
// the spacing is exactly 1, which makes three steps add 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveBySpacingsTest,
    ::testing::Values(
        MoveCase{"OneUp", 288.15f, 1, std::nextafter(288.15f, kInf)},
        MoveCase{"OneDown", 288.15f, -1, std::nextafter(288.15f, -kInf)},
        MoveCase{"ThreeUpFrom2To23", 8388608.0f, 3, 8388608.0f + 3.0f},
        MoveCase{"UpThroughZero", -kTiny, 2, kTiny}, MoveCase{"DownThroughZero", 0.0f, -1, -kTiny},
        MoveCase{"SmallestToZero", kTiny, -1, 0.0f}, MoveCase{"MaximumToInfinity", kMax, 1, kInf},
        MoveCase{"NegativeMaximumToInfinity", -kMax, -4, -kInf},
        MoveCase{"InfinityStays", kInf, 7, kInf}, MoveCase{"BackFromInfinity", kInf, -1, kMax},
        MoveCase{"NoneIsNoMove", 9.2e6f, 0, 9.2e6f}),
    CaseName());

// Kept out of the table because NaN equals nothing, itself included, so EXPECT_EQ could not pass.
TEST(MoveBySpacingsTest, NanStaysNan) {
  EXPECT_TRUE(std::isnan(MoveBySpacings(std::numeric_limits<float>::quiet_NaN(), 3)));
}

NearIdenticalRun RunOf(float start, Drift drift, int period = 1, std::uint32_t seed = 0) {
  NearIdenticalRun run;
  // All quantities get the same start, so the quantity a test passes to Ring does not change the
  // value expected.
  for (float& s : run.start) s = start;
  run.drift = drift;
  run.period = period;
  run.seed = seed;
  run.samples = kRing;
  return run;
}

std::vector<float> Ring(const NearIdenticalRun& run, int quantity) {
  std::vector<float> ring;
  for (int n = 0; n < run.samples; ++n) ring.push_back(ReadingAt(run, quantity, n));
  return ring;
}

// Spacings from `from` to `to`, both finite and of one sign.
long SpacingsBetween(float from, float to) {
  long n = 0;
  // The cap ends the walk when the floats are far apart, so 1000 means "at least 1000". A fall
  // from `from` to `to` gives 0, just as equal values do.
  for (float f = from; f < to && n < 1000; f = std::nextafter(f, kInf)) ++n;
  return n;
}

TEST(ReadingAtTest, HeldStaysTheSame) {
  for (float v : Ring(RunOf(9.2e6f, Drift::kHeld), 2)) EXPECT_EQ(v, 9.2e6f);
}

TEST(ReadingAtTest, AlternateTakesTheValueAndItsNextFloatByTurns) {
  const float up = std::nextafter(288.15f, kInf);
  const std::vector<float> ring = Ring(RunOf(288.15f, Drift::kAlternate), 1);
  for (std::size_t n = 0; n < ring.size(); ++n) EXPECT_EQ(ring[n], n % 2 == 0 ? 288.15f : up);
}

TEST(ReadingAtTest, CreepMovesOneSpacingEveryPeriod) {
  const std::vector<float> ring = Ring(RunOf(288.15f, Drift::kCreep, 8), 1);
  for (std::size_t n = 1; n < ring.size(); ++n) {
    EXPECT_EQ(SpacingsBetween(ring[n - 1], ring[n]), n % 8 == 0 ? 1 : 0) << "sample " << n;
  }
  // Steps fall at samples 8, 16 and so on up to 192: 199 / 8 gives 24.
  EXPECT_EQ(SpacingsBetween(ring.front(), ring.back()), (kRing - 1) / 8);
}

TEST(ReadingAtTest, ScatterStaysWithinItsSpacingsAndMoves) {
  const float start = 101325.0f;
  const std::vector<float> ring = Ring(RunOf(start, Drift::kScatter, 2, 77), 3);
  const float low = MoveBySpacings(start, -2);
  const float high = MoveBySpacings(start, 2);
  // Without this flag a run that never left its start would pass the bounds check.
  bool moved = false;
  for (float v : ring) {
    EXPECT_GE(v, low);
    EXPECT_LE(v, high);
    moved = moved || v != start;
  }
  EXPECT_TRUE(moved);
}

TEST(ReadingAtTest, OutlierIsOneSampleOfOneQuantity) {
  const NearIdenticalRun run = RunOf(737.0f, Drift::kOutlier, 1, 0x1234);
  // Counted across all four quantities, 800 readings in all, so a second outlier in another
  // quantity would fail the test too.
  int outliers = 0;
  for (int q = 0; q < 4; ++q) {
    for (float v : Ring(run, q)) {
      if (std::isfinite(v)) {
        EXPECT_EQ(v, 737.0f);
      } else {
        ++outliers;
      }
    }
  }
  EXPECT_EQ(outliers, 1);
}

// Whether the host's SetAutoRange and Plot would finish on a full ring of these readings.
bool HostFinishes(const std::vector<float>& ring) {
  const std::span<const float> plot(ring);
  const simhost::DataRange range = simhost::AutoRangeOf(plot);
  simhost::AxisTicks ticks;
  // The order matters: ComputeTicks fills `ticks`, and CheckTickLoops reads them only if
  // ComputeTicks reported nothing. A result that tests true from either means the host would not
  // finish.
  return !simhost::ComputeTicks(range.min, range.max, ticks) && !simhost::CheckTickLoops(ticks);
}

struct RingCase {
  const char* name;
  // For a creep the period sets how far the ring reaches: with 64, the value moves at samples 64,
  // 128 and 192, so a start of 8388608 ends at 8388611.
  NearIdenticalRun run;
  int quantity;
  bool hostFinishes;
};

class FullRingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(FullRingTest, ReachesTheHostsEndlessRangesOrNot) {
  const RingCase& c = GetParam();
  EXPECT_EQ(HostFinishes(Ring(c.run, c.quantity)), c.hostFinishes);
}

// Seed 0x0200: the outlier is sample 0 of quantity 2, and infinite.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullRingTest,
    ::testing::Values(
        RingCase{"VenusSurfacePressureHeld", RunOf(9.2e6f, Drift::kHeld), 2, false},
        RingCase{"LaunchPadTemperatureOneSpacingApart", RunOf(288.15f, Drift::kAlternate), 1,
                 false},
        RingCase{"TwoToTheTwentyThirdCreeping", RunOf(8388608.0f, Drift::kCreep, 64), 2, false},
        RingCase{"NearTheFloatMaximumScattered", RunOf(-3e38f, Drift::kScatter, 3, 5), 0, false},
        RingCase{"OneInfiniteReading", RunOf(101325.0f, Drift::kOutlier, 1, 0x0200), 2, false},
        RingCase{"SeaLevelPressureHeldIsDrawn", RunOf(101325.0f, Drift::kHeld), 2, true},
        RingCase{"DensityHeldIsDrawn", RunOf(65.0f, Drift::kHeld), 3, true}),
    CaseName());

TEST(RunMagnitudesTest, ReachFromTheSmallestToBeyondTheFloatRange) {
  bool tiny = false, beyond2To23 = false, nearMaximum = false, infinite = false, nan = false;
  // A NaN fails each comparison and an infinity fails the bounded ones, so neither can set a flag
  // meant for finite magnitudes.
  for (float m : RunMagnitudes()) {
    tiny = tiny || (m > 0.0f && m < 1e-30f);
    beyond2To23 = beyond2To23 || (m > 8388608.0f && m < 1e7f);
    nearMaximum = nearMaximum || (std::isfinite(m) && m >= 3e38f);
    infinite = infinite || std::isinf(m);
    nan = nan || std::isnan(m);
  }
  EXPECT_TRUE(tiny && beyond2To23 && nearMaximum && infinite && nan);
}

}  // namespace
}  // namespace corvane_fuzz
