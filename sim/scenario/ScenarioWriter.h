// A scenario written out again in the JSON Lines form that the parser reads back (a file whose
// name ends in .jsonl): the first line holds everything but the events, each later line one
// event. corvane-sim --live records a session this way, so that it can be flown again.
#pragma once

#include <string>

#include "Scenario.h"

namespace sim::scenario {

// The first line: description, step, duration, bodies, vessels and focus, without a newline.
std::string HeaderLine(const Scenario& scenario, const std::string& description);
// One event at time `t`, without a newline.
std::string EventLine(const Event& event, double t);

}  // namespace sim::scenario
