// What a flight hands each paint to: the pictures, the transcript and the live window each take
// the same paint, captured once, in the order the flight lists them.
#pragma once

#include <string>

#include "Frame.h"

namespace sim::frame {

// One paint the flight carried out.
struct Paint {
  double t = 0.0;
  const std::string& display;  // the display's name in the scenario
  const std::string& picture;  // the picture's file name, as the transcript names it
  const std::string& caption;  // the line under the display in its picture
  const Frame& frame;
};

class PaintOutput {
 public:
  // May throw output::OutputError when the output cannot be written; the flight then ends and
  // takes back what it wrote.
  virtual void OnPaint(const Paint& paint) = 0;

 protected:
  ~PaintOutput() = default;
};

}  // namespace sim::frame
