// What the module must hold after the events so far, worked out from the events and the world
// alone: the schedule, the ring, the switches and the target. The fuzzer compares it with what
// the host sees after every event.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvane_fuzz {

constexpr int kRingSize = 200;
constexpr std::size_t kNameFieldChars = 29;  // a name field's 30 bytes less the terminator
constexpr std::size_t kTitleChars = 79;      // the title's 80 bytes less the terminator

enum Quantity { kAltitude, kTemperature, kPressure, kDensity, kQuantities };

struct Expected {
  bool loaded = false;        // the module binary is in the process
  bool holdsBuffers = false;  // InitModule got its buffers and ExitModule has not run since
  int liveAtStart = 0;        // the module's live allocations right after a successful start
  double nextSampleTime = 0.0;
  int sampleIndex = 0;
  std::array<std::array<float, kRingSize>, kQuantities> buffers{};
  int plotMode = 0;
  bool paused = false;
  int axesReversed = 0;
  std::string targetName;  // empty: the target follows the focus
  bool postStepSeen =
      false;  // opcPostStep has been called in this load: opcTimestep records nothing
};

// Where the host has seen the module's data in the current load: the addresses that the first
// display's plots were given. Unknown (null) until a display has opened.
struct Observed {
  std::array<const float*, kQuantities> buffers{};
  const int* ringStart = nullptr;
};

// A name as the module stores it: cut to fit its field.
inline std::string_view FieldText(std::string_view name) { return name.substr(0, kNameFieldChars); }

}  // namespace corvane_fuzz
