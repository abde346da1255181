// Rings of readings on which the host's own graph code would never finish (a ring of identical
// pressures on the surface of Venus, temperatures one float spacing apart on a launch pad, an
// infinite value) are painted in every plot mode and orientation: the stand-in runs the host's
// float arithmetic and fails the case where the host would hang. Every axis whose data the host
// finishes on is auto-ranged, however narrow; the others get a range that holds the data, with a
// flat line in the middle of its band. The module's choice is held against the stand-in's verdict
// over the rings named here and over a million random ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "simhost/GraphArithmetic.h"
#include "support/ModuleFixture.h"

namespace corvane_test {

struct Reading {
  double altitude;  // m
  double temperature;
  double pressure;
  double density;
};

struct RingCase {
  const char* name;
  Reading (*sample)(int n);        // the reading of sample n of the 200
  std::set<Quantity> heldByRange;  // the axes that must not be auto-ranged
};

struct NamedRing {
  const char* name;
  std::vector<float> values;  // repeated over the 200 samples, in this order from sample 0
  bool autoRanged;
};

namespace {

constexpr float kPadTemperature = 288.15f;
const float kNextTemperature = std::nextafter(kPadTemperature, 1000.0f);
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();
constexpr float kLargestFloat = std::numeric_limits<float>::max();
constexpr int kRing = 200;

// The density at 40 km, and the float 17 spacings above it: far enough apart for every tick step
// to move, near enough that the upward minor loop takes 17 turns.
constexpr float kDensityAt40km = 0x1.05dcb8p-8f;  // 0.0039957
constexpr float kDensityAbove = 0x1.05dcdap-8f;

const RingCase kRings[] = {
    {"launch_pad_one_float_spacing_apart",
     [](int n) {
       return Reading{0.0, n % 2 ? kNextTemperature : kPadTemperature, 101325.0 + (n % 3) * 0.01,
                      1.225};
     },
     {Quantity::Temperature, Quantity::Pressure}},
    {"venus_surface_identical_pressures",
     [](int) {
       return Reading{0.0, 737.0, 9.2e6, 65.0};
     },
     {Quantity::Pressure}},
    {"widened_range_of_a_few_spacings",
     [](int) {
       return Reading{0.0, 737.0, 9200001.0, 65.0};
     },
     {Quantity::Pressure}},
    {"one_infinite_pressure",
     [](int n) {
       return Reading{1000.0 * n, 288.0 - n * 0.1, n == 50 ? kInfinity : 101325.0 - n * 10.0, 1.2};
     },
     {Quantity::Pressure}},
    {"one_nan_density",
     [](int n) {
       return Reading{1000.0 * n, 288.0 - n * 0.1, 101325.0 - n * 10.0,
                      n == 7 ? std::nan("") : 1.2 - n * 0.001};
     },
     {Quantity::Density}},
    {"extremes_beyond_half_the_float_range",
     [](int n) {
       return Reading{1000.0 * n, n % 2 ? 3e38 : -3e38, 101325.0, 1.2};
     },
     {Quantity::Temperature}},
    {"held_near_the_float_maximum",
     [](int) {
       return Reading{0.0, 3e38, 101325.0, 1.2};
     },
     {Quantity::Temperature}},
    {"held_at_minus_the_float_maximum",
     [](int) {
       return Reading{0.0, -3.4028234663852886e38, 101325.0, 1.2};
     },
     {Quantity::Temperature}},
    {"far_apart_with_one_infinity",
     [](int n) {
       return Reading{0.0, n == 3 ? kInfinity : (n % 2 ? -1e20 : 210.0), 101325.0, 1.2};
     },
     {Quantity::Temperature}},
    {"negative_temperatures_just_above_minus_32",
     [](int n) {
       // The host's downward minor loop never leaves -32.000004.
       return Reading{0.0, n % 2 ? -31.99999f : -32.000004f, 101325.0, 1.2};
     },
     {Quantity::Temperature}},
    {"negative_temperatures_from_minus_16_auto_range",
     [](int n) {
       // The downward minor loop starts at -16, the minimum itself, and ends at once.
       return Reading{0.0, n % 2 ? -15.999994f : -16.0, 101325.0, 1.2};
     },
     {}},
    {"negative_temperatures_below_minus_one_auto_range",
     [](int n) {
       return Reading{0.0, n % 2 ? -0x1.fffff2p-1f : -1.0, 101325.0, 1.2};
     },
     {}},
    {"densities_at_40_km_a_few_floats_apart_auto_range",
     [](int n) {
       return Reading{40000.0, 250.35, 287.14, n % 2 ? kDensityAbove : kDensityAt40km};
     },
     {}},
    {"densities_too_small_for_the_scale_auto_range",
     [](int n) {
       // The host's scale overflows to infinity and its tick loops end at once.
       return Reading{0.0, 288.0, 101325.0, n % 2 ? 3e-40f : 1e-40f};
     },
     {}},
    {"an_ordinary_climb_auto_ranges_everything",
     [](int n) {
       return Reading{500.0 * n, 288.0 - n * 0.3, 101325.0 * std::exp(-n * 0.01),
                      1.2 * std::exp(-n * 0.01)};
     },
     {}},
    {"a_cleared_ring_of_zeros_auto_ranges",
     [](int) {
       return Reading{0.0, 0.0, 0.0, 0.0};
     },
     {}},
};

// The stand-in's verdict on an auto-range over `ring`: whether the host's loops end on what it
// finds there.
bool HostFinishesAutoRange(std::span<const float> ring) {
  const simhost::DataRange range = simhost::AutoRangeOf(ring);
  simhost::AxisTicks ticks;
  return !simhost::ComputeTicks(range.min, range.max, ticks) && !simhost::CheckTickLoops(ticks);
}

// What a ring holds: whether every reading is finite, and the finite readings' extremes (low above
// high when there is none).
struct RingFacts {
  bool allFinite = true;
  float low = kFloatInfinity;
  float high = -kFloatInfinity;
};

RingFacts FactsOf(std::span<const float> ring) {
  RingFacts facts;
  const float* const end = ring.data() + ring.size();
  for (const float* v = ring.data(); v != end; ++v) {
    if (!(*v - *v == 0.0f)) {  // NaN or an infinity
      facts.allFinite = false;
      continue;
    }
    if (*v < facts.low) facts.low = *v;
    if (*v > facts.high) facts.high = *v;
  }
  return facts;
}

// Whether the module must leave this ring to the host's auto-range: every reading finite and the
// host's loops ending on it.
bool AutoRangeOnly(std::span<const float> ring) {
  return FactsOf(ring).allFinite && HostFinishesAutoRange(ring);
}

// The spacing of floats just below |v|: finite even at the largest float.
double SpacingAt(float v) {
  const float magnitude = std::fabs(v);
  return magnitude - static_cast<double>(std::nextafter(magnitude, 0.0f));
}

// What is wrong with a range of the module's own over `ring`, or nothing. It holds every finite
// reading; where they all fit in one finite float width, it is centred on them, at least a
// thousandth of their magnitude wide, and no wider than the wider of their spread and a flat
// line's band (two thousandths of their magnitude, at least the host's own ±0.5); with no finite
// reading, it is the host's band for zeros.
std::optional<std::string> OwnRangeFault(const simhost::AxisTicks& range, const RingFacts& facts) {
  const float low = facts.low;
  const float high = facts.high;
  // The message's parts, written only for a fault.
  const auto given = [&] {
    return "[" + simhost::FloatText(range.min) + ", " + simhost::FloatText(range.max) + "]";
  };
  const auto readings = [&] {
    return "the finite readings in [" + simhost::FloatText(low) + ", " + simhost::FloatText(high) +
           "]";
  };
  if (low > high) {
    if (range.min == -0.5f && range.max == 0.5f) return std::nullopt;
    return given() + " with no finite reading, not the host's [-0.5, 0.5]";
  }
  if (std::isinf(high - low)) {  // no float range of finite width holds them
    if (range.min == -1.7e38f && range.max == 1.7e38f) return std::nullopt;
    return given() + " for " + readings() +
           ", not [-1.7e38, 1.7e38], the widest a float range can be";
  }
  const double width = static_cast<double>(range.max) - range.min;
  const double spread = static_cast<double>(high) - low;
  const double middle = static_cast<double>(low) / 2 + static_cast<double>(high) / 2;
  const double magnitude = std::fabs(middle);
  const double band = std::max(magnitude * 2e-3, 1.0);
  const double rounding = 4 * std::max(SpacingAt(range.min), SpacingAt(range.max));
  // A band that would reach beyond the largest float ends there: neither centred nor as wide.
  const bool cutOff = (range.min == -kLargestFloat || range.max == kLargestFloat) &&
                      std::max(std::fabs(low), std::fabs(high)) + band >= kLargestFloat;
  const bool heldInside = low == high && !cutOff ? range.min < low && high < range.max
                                                 : range.min <= low && high <= range.max;
  if (!heldInside) return given() + " does not hold " + readings() + " inside it";
  if (width > std::max(spread, band) + rounding)
    return given() + " is wider than " + readings() + " need";
  if (cutOff) return std::nullopt;
  const double centre = static_cast<double>(range.min) / 2 + static_cast<double>(range.max) / 2;
  if (std::fabs(centre - middle) > width * 1e-3 + rounding)
    return given() + " is not centred on " + readings();
  if (width < magnitude * 1e-3)
    return given() + " is narrower than a thousandth of the magnitude of " + readings();
  return std::nullopt;
}

class GraphRanges : public ModuleTest, public ::testing::WithParamInterface<RingCase> {};

// The quantity graph g plots on `axis`.
Quantity AxisQuantity(int graph, int axis) {
  const Quantity quantities[] = {Quantity::Temperature, Quantity::Pressure, Quantity::Density};
  const bool altitudeOnX = graph < 3;
  return (axis == 0) == altitudeOnX ? Quantity::Altitude : quantities[graph % 3];
}

TEST_P(GraphRanges, EveryPlotModeAndOrientationPaintsAndTheHostFinishes) {
  const RingCase& ring = GetParam();
  MakeDefaultWorld();
  Load();
  const int display = Open();
  for (int n = 0; n < kRing; ++n) {
    const Reading r = ring.sample(n);
    world.AmbientOf(shuttle) =
        InAtmosphere(earth, r.altitude, r.temperature, r.pressure, r.density);
    Step(5.0 * n);
  }
  ASSERT_EQ(SampleIndex(display), 0) << "the ring is full";

  for (int reversed = 0; reversed < 2; ++reversed) {
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE("plot mode " + std::to_string(mode) + ", axes reversed " +
                   std::to_string(reversed));
      const simhost::Canvas& canvas = Paint(display);
      ASSERT_FALSE(host.Fault().has_value()) << *host.Fault();
      ASSERT_EQ(canvas.plots.size(), mode == 3 ? 3u : 1u);
      for (const simhost::PlotCall& plot : canvas.plots) {
        const simhost::GraphRecord& graph =
            Display(display).graphs->graphs.at(static_cast<std::size_t>(plot.graph));
        for (int axis = 0; axis < 2; ++axis) {
          SCOPED_TRACE("graph " + std::to_string(plot.graph) + " axis " + std::to_string(axis));
          const Quantity quantity = AxisQuantity(plot.graph, axis);
          const std::span<const float> values = Buffer(display, quantity);
          const bool held = ring.heldByRange.count(quantity) != 0;
          EXPECT_EQ(held, !AutoRangeOnly(values))
              << "the case disagrees with the stand-in's arithmetic";
          EXPECT_EQ(graph.rangeSet[axis], held);
          EXPECT_EQ(graph.autoRangeSet[axis], !held);
          if (!held) continue;
          const std::optional<std::string> fault =
              OwnRangeFault(graph.ticks[axis], FactsOf(values));
          EXPECT_FALSE(fault.has_value()) << *fault;
        }
      }
      Key(display, OAPI_KEY_M);
    }
    Key(display, OAPI_KEY_R);
  }
}

INSTANTIATE_TEST_SUITE_P(Rings, GraphRanges, ::testing::ValuesIn(kRings), CaseName());

// A paint works its ranges out again after every change of the data: a sample, a clear.
TEST_F(ModuleTest, TheRangeFollowsEveryChangeOfTheData) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  Key(display, OAPI_KEY_M);  // pressure
  const auto pressureAxisSet = [&] {
    Paint(display);
    return Display(display).graphs->graphs.at(1).rangeSet[1];
  };
  world.AmbientOf(shuttle) = InAtmosphere(earth, 0.0, 737.0, 9.2e6, 65.0);
  double t = 0.0;
  for (int n = 0; n < kRing; ++n, t += 5.0) Step(t);
  EXPECT_TRUE(pressureAxisSet()) << "a ring of identical pressures of 9.2e6";
  Key(display, OAPI_KEY_L);
  EXPECT_FALSE(pressureAxisSet()) << "cleared to zeros";
  Step(t);
  t += 5.0;
  EXPECT_FALSE(pressureAxisSet()) << "zeros and one pressure";
  for (int n = 0; n < kRing - 1; ++n, t += 5.0) Step(t);
  EXPECT_TRUE(pressureAxisSet()) << "identical pressures again";
  world.AmbientOf(shuttle) = InAtmosphere(earth, 0.0, 737.0, 9.1e6, 65.0);
  Step(t);
  EXPECT_FALSE(pressureAxisSet()) << "one pressure apart";
}

// The module's choice against the stand-in's verdict on rings of any content. The rings are
// written straight into the module's four buffers, which the host reads through the plots, after
// a time step has recorded a sample (so that the module knows its data changed): recording 200
// samples for each of a million rings would take minutes. Each paint of the stacked plots shows
// all four buffers.
class RangeChoice : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    MakeDefaultWorld();
    Load();
    display_ = Open();
    for (int mode = 0; mode < 3; ++mode) Key(display_, OAPI_KEY_M);  // the three stacked plots
    host.journal.enabled = false;                                    // a million paints
  }

  // Paints the display over these four rings (altitude, temperature, pressure, density) and
  // checks what the module asked for on every axis drawn; false after the first disagreement.
  bool PaintsAsTheHostAllows(const std::vector<float> (&rings)[4]) {
    Step(time_ += 5.0);
    for (int q = 0; q < 4; ++q) {
      std::span<const float> buffer = Buffer(display_, static_cast<Quantity>(q));
      std::memcpy(const_cast<float*>(buffer.data()), rings[q].data(), sizeof(float) * kRing);
    }
    RingFacts facts[4];
    bool hostFinishes[4];
    for (int q = 0; q < 4; ++q) {
      facts[q] = FactsOf(rings[q]);
      hostFinishes[q] = facts[q].allFinite && HostFinishesAutoRange(rings[q]);
    }
    const simhost::Canvas& canvas = Paint(display_);
    if (host.Fault()) {
      ADD_FAILURE() << *host.Fault();
      return false;
    }
    if (canvas.plots.size() != 3u) {
      ADD_FAILURE() << canvas.plots.size() << " graphs drawn in the stacked plot mode";
      return false;
    }
    const auto& graphs = Display(display_).graphs->graphs;
    for (int g = 0; g < 3; ++g) {
      for (int axis = 0; axis < 2; ++axis) {
        const simhost::GraphRecord& graph = graphs.at(static_cast<std::size_t>(g));
        const int q = static_cast<int>(AxisQuantity(g, axis));
        std::optional<std::string> fault;
        if (graph.autoRangeSet[axis] != hostFinishes[q] ||
            graph.rangeSet[axis] == hostFinishes[q]) {
          fault =
              std::string(graph.autoRangeSet[axis] ? "auto-ranged" : "given a range of its own") +
              " where the stand-in's arithmetic says the host " +
              (hostFinishes[q] ? "finishes an auto-range" : "cannot auto-range");
        } else if (!hostFinishes[q] && (g == 0 || axis == 1)) {  // each buffer's range once
          fault = OwnRangeFault(graph.ticks[axis], facts[q]);
        } else if (!hostFinishes[q]) {
          const simhost::AxisTicks& first = graphs.at(0).ticks[0];
          if (graph.ticks[axis].min != first.min || graph.ticks[axis].max != first.max)
            fault = "given another range than graph 0 over the same altitudes";
        }
        if (!fault) continue;
        ADD_FAILURE() << "graph " << g << " axis " << axis << " " << *fault << "; the ring starts "
                      << simhost::FloatText(rings[q][0]) << ", " << simhost::FloatText(rings[q][1])
                      << ", " << simhost::FloatText(rings[q][2]);
        return false;
      }
    }
    return true;
  }

  int display_ = -1;
  double time_ = 0.0;
};

// Each named ring repeated over the 200 samples, in every buffer at once.
const NamedRing kNamedRings[] = {
    {"launch_pad_one_float_spacing_apart", {288.15f, 288.15002f}, false},
    {"launch_pad_two_thousandths_apart", {288.15f, 288.152f}, true},
    {"venus_identical_pressures", {9.2e6f}, false},
    {"widened_to_a_few_spacings", {9200001.0f}, false},
    {"just_above_minus_32", {-32.000004f, -31.99999f}, false},
    {"from_minus_16", {-16.0f, -15.999994f}, true},
    {"from_minus_2_with_no_minor_ticks", {-2.0f, -0x1.fffff2p+0f}, true},
    {"below_minus_one", {-1.0f, -0x1.fffff2p-1f}, true},
    {"density_at_40_km_17_spacings_apart", {kDensityAt40km, kDensityAbove}, true},
    {"plus_infinity", {1.0f, kFloatInfinity, 2.0f}, false},
    {"minus_infinity", {1.0f, -kFloatInfinity, 2.0f}, false},
    {"nan_first", {std::nanf(""), 1.0f, 2.0f}, false},
    {"nan_elsewhere", {1.0f, std::nanf(""), 2.0f}, false},
    {"only_nan", {std::nanf("")}, false},
    {"denormals", {1e-40f, 3e-40f}, true},
    {"the_scale_overflows", {1e-39f, 1.5e-39f, 1.2e-39f}, true},
    {"zeros", {0.0f}, true},
};

TEST_F(RangeChoice, AgreesWithTheHostsArithmeticOnNamedRings) {
  for (const NamedRing& named : kNamedRings) {
    SCOPED_TRACE(named.name);
    std::vector<float> ring(kRing);
    for (int i = 0; i < kRing; ++i) ring[i] = named.values[i % named.values.size()];
    EXPECT_EQ(AutoRangeOnly(ring), named.autoRanged) << "the stand-in's arithmetic";
    const std::vector<float> rings[4] = {ring, ring, ring, ring};
    EXPECT_TRUE(PaintsAsTheHostAllows(rings));
  }
}

// A small, fast generator: the test draws some 200 million values.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  float AnyFinite() {
    for (;;) {
      const auto bits = static_cast<std::uint32_t>(Next());
      float v = 0.0f;
      std::memcpy(&v, &bits, sizeof v);
      if (v - v == 0.0f) return v;  // neither NaN nor infinite
    }
  }

 private:
  std::uint64_t state_;
};

// `v` moved `k` float spacings up (k may be negative), staying finite.
float Spacings(float v, int k) {
  for (; k > 0; --k) v = std::nextafter(v, kFloatInfinity);
  for (; k < 0; ++k) v = std::nextafter(v, -kFloatInfinity);
  return std::isfinite(v) ? v : std::copysign(kLargestFloat, v);
}

// One random ring, of a kind drawn at random: a few float spacings wide round a random value, a
// power of two or just above a negative one; values spread by a random fraction of a random
// magnitude; any floats; one value throughout; and any of these with a NaN, an infinity or a
// denormal in a random place, the first included. Each draw of 64 bits makes several values.
void RandomRing(Draws& draws, std::vector<float>& ring) {
  float* const values = ring.data();
  const int kind = draws.Below(6);
  if (kind <= 2) {
    float base = draws.AnyFinite();
    if (kind >= 1) {
      const float power = std::ldexp(1.0f, draws.Below(277) - 149);
      base = Spacings(kind == 2 ? -power : (draws.Below(2) ? power : -power), draws.Below(5) - 2);
    }
    const int width = 1 + draws.Below(8);
    float steps[16];
    for (int k = 0; k < 16; ++k) steps[k] = k <= width ? Spacings(base, k) : base;
    std::uint64_t bits = 0;
    for (int i = 0; i < kRing; ++i, bits >>= 4) {
      if (i % 16 == 0) bits = draws.Next();
      values[i] = steps[bits & 15];
    }
    values[draws.Below(kRing)] = steps[width];  // both ends present
    values[draws.Below(kRing)] = base;
  } else if (kind == 3) {
    const double magnitude = std::pow(10.0, draws.Unit() * 78 - 40) * (draws.Below(2) ? 1 : -1);
    const double spread = std::pow(10.0, -draws.Unit() * 9) * 0x1p-32;
    for (int i = 0; i < kRing; i += 2) {
      const std::uint64_t bits = draws.Next();
      values[i] = static_cast<float>(magnitude * (1 + spread * static_cast<double>(bits >> 32)));
      values[i + 1] =
          static_cast<float>(magnitude * (1 + spread * static_cast<double>(bits & ~0u)));
    }
  } else if (kind == 4) {
    for (int i = 0; i < kRing; ++i) values[i] = draws.AnyFinite();
  } else {
    const float value = draws.AnyFinite();
    for (int i = 0; i < kRing; ++i) values[i] = value;
  }
  if (draws.Below(8) != 0) return;
  const float odd[] = {std::nanf(""), kFloatInfinity, -kFloatInfinity, 1e-42f};
  values[draws.Below(4) == 0 ? 0 : draws.Below(kRing)] = odd[draws.Below(4)];
}

TEST_F(RangeChoice, AgreesWithTheHostsArithmeticOnAMillionRandomRings) {
  Draws draws(0x5eed'c0de'0021u);
  std::vector<float> rings[4] = {std::vector<float>(kRing), std::vector<float>(kRing),
                                 std::vector<float>(kRing), std::vector<float>(kRing)};
  constexpr int kPaints = 250'000;  // four rings each
  for (int paint = 0; paint < kPaints; ++paint) {
    for (std::vector<float>& ring : rings) RandomRing(draws, ring);
    ASSERT_TRUE(PaintsAsTheHostAllows(rings)) << "paint " << paint;
  }
}

}  // namespace
}  // namespace corvane_test
