// Rings of readings on which the host's own graph code would never finish (a ring of identical
// pressures on the surface of Venus, temperatures one float spacing apart on a launch pad, an
// infinite value) are painted in every plot mode and orientation: the stand-in runs the host's
// float arithmetic and fails the case where the host would hang. Every axis whose data the host
// finishes on is auto-ranged as before; the others get a range that holds the data, with a flat
// line in the middle of its band.
#include <cmath>
#include <limits>
#include <set>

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
  bool flat;                       // the held axes' finite values all lie close together
};

namespace {

constexpr float kPadTemperature = 288.15f;
const float kNextTemperature = std::nextafter(kPadTemperature, 1000.0f);
constexpr double kInfinity = std::numeric_limits<double>::infinity();

const RingCase kRings[] = {
    {"launch_pad_one_float_spacing_apart",
     [](int n) {
       return Reading{0.0, n % 2 ? kNextTemperature : kPadTemperature, 101325.0 + (n % 3) * 0.01,
                      1.225};
     },
     {Quantity::Temperature, Quantity::Pressure},
     true},
    {"venus_surface_identical_pressures",
     [](int) {
       return Reading{0.0, 737.0, 9.2e6, 65.0};
     },
     {Quantity::Pressure},
     true},
    {"widened_range_of_a_few_spacings",
     [](int) {
       return Reading{0.0, 737.0, 9200001.0, 65.0};
     },
     {Quantity::Pressure},
     true},
    {"one_infinite_pressure",
     [](int n) {
       return Reading{1000.0 * n, 288.0 - n * 0.1, n == 50 ? kInfinity : 101325.0 - n * 10.0, 1.2};
     },
     {Quantity::Pressure},
     false},
    {"one_nan_density",
     [](int n) {
       return Reading{1000.0 * n, 288.0 - n * 0.1, 101325.0 - n * 10.0,
                      n == 7 ? std::nan("") : 1.2 - n * 0.001};
     },
     {Quantity::Density},
     false},
    {"extremes_beyond_half_the_float_range",
     [](int n) {
       return Reading{1000.0 * n, n % 2 ? 3e38 : -3e38, 101325.0, 1.2};
     },
     {Quantity::Temperature},
     false},
    {"held_near_the_float_maximum",
     [](int) {
       return Reading{0.0, 3e38, 101325.0, 1.2};
     },
     {Quantity::Temperature},
     true},
    {"held_at_minus_the_float_maximum",
     [](int) {
       return Reading{0.0, -3.4028234663852886e38, 101325.0, 1.2};
     },
     {Quantity::Temperature},
     false},
    {"far_apart_with_one_infinity",
     [](int n) {
       return Reading{0.0, n == 3 ? kInfinity : (n % 2 ? -1e20 : 210.0), 101325.0, 1.2};
     },
     {Quantity::Temperature},
     false},
    {"an_ordinary_climb_auto_ranges_everything",
     [](int n) {
       return Reading{500.0 * n, 288.0 - n * 0.3, 101325.0 * std::exp(-n * 0.01),
                      1.2 * std::exp(-n * 0.01)};
     },
     {},
     false},
    {"a_cleared_ring_of_zeros_auto_ranges",
     [](int) {
       return Reading{0.0, 0.0, 0.0, 0.0};
     },
     {},
     false},
};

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
  for (int n = 0; n < 200; ++n) {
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
          const Quantity quantity = AxisQuantity(plot.graph, axis);
          const bool held = ring.heldByRange.count(quantity) != 0;
          EXPECT_EQ(graph.rangeSet[axis], held) << "graph " << plot.graph << " axis " << axis;
          EXPECT_EQ(graph.autoRangeSet[axis], !held) << "graph " << plot.graph << " axis " << axis;
          if (!held) continue;
          const simhost::AxisTicks& range = graph.ticks[axis];
          float low = INFINITY;
          float high = -INFINITY;
          for (float v : Buffer(display, quantity)) {
            if (!std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
          }
          if (std::isfinite(high - low)) {  // a width the host's float arithmetic can hold
            EXPECT_LE(range.min, low) << "a recorded value lies outside the range";
            EXPECT_GE(range.max, high) << "a recorded value lies outside the range";
          } else {
            EXPECT_EQ(range.min, -1.7e38f) << "as wide as a float range of finite width can be";
            EXPECT_EQ(range.max, 1.7e38f);
          }
          if (ring.flat) {
            // A flat line reads as one in the middle of a narrow band, not along the frame.
            const float third = (range.max - range.min) / 3;
            EXPECT_GT(low, range.min + third);
            EXPECT_LT(high, range.max - third);
            EXPECT_LT(range.max - range.min, std::fabs(high) * 0.01f + 2.0f)
                << "the band is narrow";
          }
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
  for (int n = 0; n < 200; ++n, t += 5.0) Step(t);
  EXPECT_TRUE(pressureAxisSet()) << "a ring of identical pressures of 9.2e6";
  Key(display, OAPI_KEY_L);
  EXPECT_FALSE(pressureAxisSet()) << "cleared to zeros";
  Step(t);
  t += 5.0;
  EXPECT_FALSE(pressureAxisSet()) << "zeros and one pressure";
  for (int n = 0; n < 199; ++n, t += 5.0) Step(t);
  EXPECT_TRUE(pressureAxisSet()) << "identical pressures again";
  world.AmbientOf(shuttle) = InAtmosphere(earth, 0.0, 737.0, 9.1e6, 65.0);
  Step(t);
  EXPECT_FALSE(pressureAxisSet()) << "one pressure apart";
}

}  // namespace
}  // namespace corvane_test
