#include "FuzzWorld.h"

#include <array>
#include <limits>
#include <vector>

#include "module/ReadoutCases.h"

namespace corvane_fuzz {

namespace {

constexpr std::array<std::string_view, 4> kBodies = {
    "Earth", "Mars", "A body whose name will not fit its field",
    "Twenty-nine characters: Ceres",  // exactly fills a name field
};

constexpr std::array<std::string_view, 10> kVessels = {
    "Shuttle",
    "Buran",
    "Twenty-nine character vessel.",  // 29: fits exactly
    "A vessel name far too long for the field",
    "Thirty chars exactly, one over",  // 30: one over
    "GL-01 Delta",
    " ",
    "",
    "Earth",  // a vessel named like a body: lookup by name finds the body first
    "Buran ",
};

constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr std::array<double, 18> kValues = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    12.0,
    223.25,
    26436.0,
    101325.0,
    1e-5,
    0.41351,
    1e5,
    -273.15,
    kInf,
    -kInf,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(),
    1e300,
};

static_assert(kBodies[3].size() == 29 && kVessels[2].size() == 29 && kVessels[4].size() == 30);

}  // namespace

std::span<const std::string_view> BodyNames() { return kBodies; }
std::span<const std::string_view> VesselNames() { return kVessels; }
std::span<const double> InterestingValues() {
  // The readout's own cases follow: the carries into the next power of ten, the exact ties, the
  // ends of the subnormals. Altitude shows in km, so each also comes in metres.
  static const std::vector<double> values = [] {
    std::vector<double> all(kValues.begin(), kValues.end());
    for (const corvane_test::ReadoutNumberCase& readout : corvane_test::kReadoutNumberCases) {
      all.push_back(readout.value);
      all.push_back(readout.value * 1000.0);
    }
    return all;
  }();
  return values;
}

void StartWorld(simhost::World& world) {
  constexpr std::size_t kStartingRecords = std::size(kBodies) + kInitialVessels;
  if (world.RecordCount() >= kStartingRecords) {
    world.RollBack(kStartingRecords);
  } else {
    world.Clear();
    for (std::string_view name : kBodies) world.AddBody(std::string(name));
    for (int v = 0; v < kInitialVessels; ++v) world.AddVessel(std::string(kVessels[v]));
  }
  const OBJHANDLE earth = world.FindObject(kBodies[0]);
  const OBJHANDLE mars = world.FindObject(kBodies[1]);
  const simhost::Ambient starting[kInitialVessels] = {
      {earth, earth, 10000.0, 223.25, 26436.0, 0.41351},
      {mars, nullptr, 250000.0, 0.0, 0.0, 0.0},
      {mars, mars, 1000.0, 210.0, 600.0, 0.015},
      {nullptr, earth, 50.0, 288.0, 101325.0, 1.225},
  };
  for (int v = 0; v < kInitialVessels; ++v)
    world.AmbientOf(world.FindVessel(kVessels[v])) = starting[v];
  world.SetFocus(world.FindVessel(kVessels[0]));
}

}  // namespace corvane_fuzz
