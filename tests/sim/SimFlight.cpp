/*
 * Flies scenarios through the simulator's flight code for the tests and gathers what each flight
 * leaves behind. JSON text or a scenario file is parsed first, then flown into an emptied folder,
 * and the transcript is read once the flight has returned. The lookups on the result search those
 * transcript lines in order. Folders lie under one folder for each process, and failures reach the
 * calling test as exceptions.
 */
#include "SimFlight.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "sim/scenario/ScenarioParser.h"

namespace corvane_test {

// The process id keeps test programs that run at the same time out of each other's folders.
std::filesystem::path ProcessFolder() {
  return std::filesystem::temp_directory_path() / ("corvane-sim-" + std::to_string(getpid()));
}

// Anything already in the folder is deleted, so two flights in one test need different names if
// the first one's files are still wanted. Outside a test the tag is "sim".
std::filesystem::path FreshFolder(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string tag =
      test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "sim";
  // Parameterised tests have slashes in their names, which would make nested folders: "A/B.C/x"
  // becomes "A_B.C_x".
  for (char& c : tag) {
    if (c == '/') c = '_';
  }
  std::filesystem::path folder = ProcessFolder() / tag / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<nlohmann::json> ReadTranscript(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("no transcript at " + path.string());
  std::vector<nlohmann::json> lines;
  // A line that is not valid JSON, an empty one included, makes parse throw.
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<nlohmann::json> FlownScenario::Events(const std::string& event) const {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& line : transcript) {
    if (line.at("event") == event) found.push_back(line);
  }
  return found;
}

// Returns the first match, as a reference into `transcript`, so it must not outlive this object.
// The dash belongs to the match: "one" finds "x-one.png" but not "x-done.png". The event is tested
// first, so only paint lines need a "picture".
const nlohmann::json& FlownScenario::Paint(const std::string& picture) const {
  for (const nlohmann::json& line : transcript) {
    if (line.at("event") == "paint" &&
        line.at("picture").get<std::string>().ends_with("-" + picture + ".png")) {
      return line;
    }
  }
  throw std::runtime_error("no paint of a picture named " + picture);
}

namespace {

// `name` goes under the running test's folder, and pictures and transcript share that folder.
FlownScenario FlyParsed(const sim::scenario::Scenario& scenario, const std::string& name, int scale,
                        const std::string& module = CORVANE_MODULE_PATH) {
  FlownScenario flown;
  flown.folder = FreshFolder(name);
  sim::app::FlightOptions options;
  options.modulePath = module;
  options.pictureDir = flown.folder;
  options.transcriptPath = flown.folder / "transcript.jsonl";
  options.scale = scale;
  flown.log = sim::app::Fly(scenario, options);
  flown.transcript = ReadTranscript(options.transcriptPath);
  return flown;
}

}  // namespace

FlownScenario FlyScenario(const std::string& json, const std::string& name, int scale) {
  return FlyParsed(sim::scenario::ParseScenario(json, name + ".json"), name, scale);
}

FlownScenario FlyScenarioOn(const std::string& module, const std::string& json,
                            const std::string& name) {
  return FlyParsed(sim::scenario::ParseScenario(json, name + ".json"), name,
                   sim::render::kDefaultScale, module);
}

// The file is looked up in the scenario folder set at build time, so the working directory does
// not matter; `name` only names the output folder.
FlownScenario FlyScenarioFile(const std::string& file, const std::string& name, int scale) {
  const std::filesystem::path path = std::filesystem::path(CORVANE_SCENARIO_DIR) / file;
  return FlyParsed(sim::scenario::LoadScenarioFile(path.string()), name, scale);
}

}  // namespace corvane_test
