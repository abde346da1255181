// The world a fuzz input plays in: a fixed cast of bodies and vessel names, and the values a
// vessel's interface may report. Names include ones that fill a name field exactly, ones that
// overrun it, blanks, an empty name and a vessel named like a body.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "simhost/World.h"

namespace corvane_fuzz {

// Bodies, created once per input and never removed.
std::span<const std::string_view> BodyNames();
// Names that vessels are created under; the first few exist from the start of every input.
std::span<const std::string_view> VesselNames();
constexpr int kInitialVessels = 4;

// Values worth reporting beside arbitrary bit patterns: zeros, signs, infinities, NaN, extremes,
// everyday atmospheric values whose readout switches to e-notation, and the readout's own test
// cases (carries, exact ties, subnormals).
std::span<const double> InterestingValues();

// Puts the starting world in place: every body, the initial vessels, the first one in focus and
// inside an atmosphere. A world that began as this one is rolled back to it (vessels created
// since dropped, removed ones brought back) and has its values and focus set back, which spares
// an input rebuilding it; any other world is built afresh.
void StartWorld(simhost::World& world);

}  // namespace corvane_fuzz
