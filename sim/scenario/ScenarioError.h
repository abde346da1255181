// A scenario that cannot be flown: the message names the file, the place in it (a JSON path, or
// a line and column for a syntax error) and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace sim::scenario {

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sim::scenario
