// What ends a live session before or while it runs: the message is the one line to print.
#pragma once

#include <stdexcept>

namespace sim::live {

class LiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sim::live
