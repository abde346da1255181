// Readings held nearly still over many samples: the rings of near-identical values on which the
// host's float graph arithmetic never finishes (a ring of 9.2e6 N/m² on Venus, where the host's
// ±0.5f widening rounds back to a range of 0; temperatures one float spacing apart on a launch
// pad; one infinite value). A run of them is what an input needs to fill the 200-sample ring,
// made from a few bytes.
#pragma once

#include <cstdint>
#include <span>

namespace corvane_fuzz {

// How the readings move from one sample to the next, in float spacings (nextafter steps).
enum class Drift : std::uint8_t {
  kHeld,       // the same value every sample
  kAlternate,  // the value and its next float up, by turns
  kCreep,      // one spacing further up every `period` samples
  kScatter,    // anywhere within `period` spacings either side, sample by sample
  kOutlier,    // held, but for one sample that is infinite or NaN
  kCount
};

struct NearIdenticalRun {
  // The reading of each quantity (altitude in km, temperature, pressure, density) at the first
  // sample, as a float: what the module's buffer entry is to hold.
  float start[4] = {};
  Drift drift = Drift::kHeld;
  int period = 1;          // 1 to 64
  std::uint32_t seed = 0;  // picks the scatter and the outlier's sample and value
  int samples = 200;       // time steps of 5 s, each one sample: 200 fill the ring
};

// The magnitudes a run starts from, besides any float at all: small, everyday, around 2^23 and
// 2^24 (where the ±0.5f widening rounds back), Venus's surface, up to the float maximum, and the
// non-finite.
std::span<const float> RunMagnitudes();

// `value` moved by `spacings` floats, up for positive; through zero and to the infinities, which
// it stays at. NaN stays NaN.
float MoveBySpacings(float value, int spacings);

// The reading of `quantity` at `sample` of the run.
float ReadingAt(const NearIdenticalRun& run, int quantity, int sample);

}  // namespace corvane_fuzz
