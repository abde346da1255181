// The run's transcript, in JSON Lines: one object per line, in the order things happened. A
// paint gives what the display drew (title, texts with colours, graphs with their points in ring
// order); every other event gives its arguments and what the module answered. The format is
// described in docs/transcript.md.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "../frame/Frame.h"
#include "../frame/PaintOutput.h"

// Texts are the module's 8-bit texts written as UTF-8 (see frame::TextAsUtf8).

namespace sim::transcript {

// A recorded value: the float as its shortest decimal, and null for NaN and infinities, which
// JSON cannot hold.
nlohmann::ordered_json FloatValue(float value);

nlohmann::ordered_json PaintObject(double t, const std::string& display, const frame::Frame& frame,
                                   const std::string& picture);
// `arguments` must be an object; t, event and result are added to it.
nlohmann::ordered_json EventObject(double t, const std::string& event,
                                   nlohmann::ordered_json arguments, nlohmann::ordered_json result);

// Each line as it comes; each paint the flight hands it as a paint object.
class Writer final : public frame::PaintOutput {
 public:
  explicit Writer(std::ostream& out) : out_(out) {}
  void Write(const nlohmann::ordered_json& object) { out_ << object.dump() << '\n'; }
  void OnPaint(const frame::Paint& paint) override {
    Write(PaintObject(paint.t, paint.display, paint.frame, paint.picture));
  }

 private:
  std::ostream& out_;
};

}  // namespace sim::transcript
