/*
 * Generates sample values that lie a chosen number of adjacent floats from a start value. OrderOf
 * turns a float into an integer in which neighbouring floats differ by 1, MoveBySpacings adds to
 * it and FromOrder turns it back. ReadingAt picks the distance from the run's drift and keeps no
 * state, so the same run, quantity and sample give the same reading.
 */
#include "Readings.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace corvane_fuzz {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

constexpr std::array<float, 22> kMagnitudes = {
    0.0f,
    std::numeric_limits<float>::min(),  // the smallest normal float
    1e-5f,
    0.41351f,
    1.0f,
    65.0f,    // Venus's surface density, kg/m³
    288.15f,  // a launch pad's temperature, K
    737.0f,   // Venus's surface temperature, K
    26436.0f,
    101325.0f,
    5e6f,         // below 2^23: ±0.5f still widens
    8388607.0f,   // 2^23 - 1
    8388608.0f,   // 2^23: ±0.5f rounds back
    9.2e6f,       // Venus's surface pressure, N/m²
    16777216.0f,  // 2^24
    1e9f,
    1e20f,
    3e38f,
    std::numeric_limits<float>::max(),
    kInf,
    std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::denorm_min(),
};

// Floats as integers in their order: -inf ... -0 = 0 = +0 ... +inf.
constexpr std::int64_t kInfOrder = 0x7F800000;

// Negative floats' bit patterns grow away from zero, so their magnitude is negated to keep the
// order. Both zeros give 0, which FromOrder returns as +0.
std::int64_t OrderOf(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::int64_t magnitude = bits & 0x7FFFFFFFu;
  return (bits & 0x80000000u) != 0 ? -magnitude : magnitude;
}

float FromOrder(std::int64_t order) {
  if (order < 0) return std::bit_cast<float>(0x80000000u | static_cast<std::uint32_t>(-order));
  return std::bit_cast<float>(static_cast<std::uint32_t>(order));
}

// A cheap mix of the run's seed with a sample and a quantity.
std::uint32_t Mix(std::uint32_t seed, int sample, int quantity) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(sample) * 0x9E3779B9u) ^
                    (static_cast<std::uint32_t>(quantity) * 0x85EBCA6Bu);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return h;
}

}  // namespace

std::span<const float> RunMagnitudes() { return kMagnitudes; }

float MoveBySpacings(float value, int spacings) {
  if (value != value) return value;
  // The 64-bit sum cannot overflow, and the clamp below keeps it from passing infinity into the
  // NaN patterns.
  std::int64_t order = OrderOf(value) + spacings;
  if (order > kInfOrder) order = kInfOrder;
  if (order < -kInfOrder) order = -kInfOrder;
  return FromOrder(order);
}

float ReadingAt(const NearIdenticalRun& run, int quantity, int sample) {
  const float start = run.start[quantity];
  const int period = run.period < 1 ? 1 : run.period;
  switch (run.drift) {
    case Drift::kAlternate:
      return MoveBySpacings(start, sample % 2);
    case Drift::kCreep:
      return MoveBySpacings(start, sample / period);
    case Drift::kScatter: {
      // Period 3 gives width 7: the remainder is 0 to 6, and subtracting 3 makes it -3 to 3. The
      // cast to int comes first because an unsigned subtraction would wrap.
      const int width = 2 * period + 1;
      return MoveBySpacings(start,
                            static_cast<int>(Mix(run.seed, sample, quantity) % width) - period);
    }
    case Drift::kOutlier: {
      const int samples = run.samples < 1 ? 1 : run.samples;
      // Seed 0x1205 with 200 samples picks sample 13 (4613 % 200), quantity 2 (18 % 4) and value
      // 1, which is -inf.
      const bool outlier =
          sample == static_cast<int>(run.seed % static_cast<std::uint32_t>(samples)) &&
          quantity == static_cast<int>((run.seed >> 8) % 4);
      if (!outlier) return start;
      constexpr float kOutliers[] = {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()};
      return kOutliers[(run.seed >> 12) % 3];
    }
    default:
      return start;
  }
}

}  // namespace corvane_fuzz
