// An output that cannot be written: the message names the file, the output and the reason.
#pragma once

#include <stdexcept>

namespace sim::output {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sim::output
