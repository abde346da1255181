// Flies a scenario given as JSON text through corvane-sim's own flight code, with the module
// binary of this build, into a fresh temporary folder, and reads the transcript back.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/app/Flyer.h"

namespace corvane_test {

struct FlownScenario {
  std::filesystem::path folder;
  sim::app::FlightLog log;
  std::vector<nlohmann::json> transcript;

  // The transcript objects of this event kind ("paint", "button" ...), in order.
  std::vector<nlohmann::json> Events(const std::string& event) const;
  // The paint whose picture name ends in `picture` + ".png".
  const nlohmann::json& Paint(const std::string& picture) const;
};

// Throws what parsing or flying throws. `scale` is the pictures' (see --scale).
FlownScenario FlyScenario(const std::string& json, const std::string& name,
                          int scale = sim::render::kDefaultScale);
// The same with another module than this build's (a fixture's path).
FlownScenario FlyScenarioOn(const std::string& module, const std::string& json,
                            const std::string& name);
// The same for a scenario file of sim/scenarios/ (`file`, such as "venus-landing.json"), read as
// corvane-sim reads the file it is given.
FlownScenario FlyScenarioFile(const std::string& file, const std::string& name,
                              int scale = sim::render::kDefaultScale);

// The folder of this test program's flights under the system's temporary folder; the program
// removes it when its tests are done (SimMain.cpp).
std::filesystem::path ProcessFolder();

// A fresh, empty folder in ProcessFolder(), named after the running test.
std::filesystem::path FreshFolder(const std::string& name);

// All transcript lines, parsed.
std::vector<nlohmann::json> ReadTranscript(const std::filesystem::path& path);

}  // namespace corvane_test
