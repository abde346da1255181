// Reads a scenario from JSON text, checking everything before anything runs: types, ranges,
// unknown keys (a misspelt key is an error, not silently ignored), names that refer to bodies,
// vessels and displays, and that events come in time order and only touch what exists then.
#pragma once

#include <string>

#include "Scenario.h"
#include "ScenarioError.h"

namespace sim::scenario {

// `source` names the text in messages (a file name). Throws ScenarioError.
Scenario ParseScenario(const std::string& text, const std::string& source);
// The JSON Lines form (recorded sessions): the first line is the scenario's object without
// "events", each later line one event.
Scenario ParseScenarioLines(const std::string& text, const std::string& source);
// The largest scenario file read: far beyond any flight a person writes (the default is 2 KB), and
// small enough to read whole.
constexpr long long kLargestScenarioBytes = 64LL * 1024 * 1024;
// The most work a flight may ask for: its time steps times its vessels (each step moves every
// vessel), a few seconds of flying (each vessel step takes some 45 ns). A hundred vessels may fly
// a million steps; ten thousand vessels a hundred thousand steps (45 s) are refused.
constexpr double kMostVesselSteps = 1e8;
// Reads a regular file of at most kLargestScenarioBytes; a folder, a device, a named pipe or a
// larger file is refused before anything is read. A file whose name ends in .jsonl is read in
// the JSON Lines form.
Scenario LoadScenarioFile(const std::string& path);

// The scenario flown when none is given: a climb from Earth's surface above the atmosphere and
// the fall back, with paints along the way and at the end in every plot mode and orientation.
Scenario DefaultScenario();
// Its JSON text, as in sim/scenarios/default.json.
const char* DefaultScenarioText();

}  // namespace sim::scenario
