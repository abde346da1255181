// corvane-sim: flies a scenario with the Corvane module loaded into the stand-in host, and writes
// a picture of every paint and a transcript of the run.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../live/LiveFlight.h"
#include "../render/Text.h"
#include "../scenario/ScenarioParser.h"
#include "Flyer.h"
#include "Progress.h"

namespace {

namespace fs = std::filesystem;
using simhost::app::FlightError;
using simhost::scenario::ScenarioError;

constexpr int kFlown = 0;
constexpr int kInternalFailure = 1;  // a fault of this program's own; one line says so
constexpr int kUserMistake = 2;      // the scenario, the module or an output will not do
constexpr int kHostWouldFail = 3;    // the module would have hung or crashed the released host

// The module binary built beside this program.
std::string ModuleBesideProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (error ? fs::path("CorvaneMFD.so") : self.parent_path() / "CorvaneMFD.so").string();
}

int FlyFromCommandLine(int argc, char** argv) {
  CLI::App cli{
      "Flies a scenario with the Corvane display module loaded into a stand-in for the Orbiter "
      "host: the module records the atmosphere around its target vessel every 5 s of simulation "
      "time, and every paint the scenario asks for is written as a PNG of the display in its "
      "cockpit panel, with a JSON Lines transcript of what was drawn and what the module "
      "answered.\n"
      "With no scenario it flies the built-in default: a vessel climbing from Earth's surface "
      "above "
      "the atmosphere and falling back over 1000 s, painted on the way and at the end in every "
      "plot "
      "mode and axis orientation.",
      "corvane-sim"};
  cli.footer(
      "Outputs: every picture and the transcript are checked before the flight starts, and take "
      "their names only when the whole flight has gone well; a failed flight leaves no file of "
      "its own behind. A device or named pipe (/dev/null, /dev/stdout, a FIFO) is written in "
      "place, never replaced; a folder is refused.\n"
      "Exit status:\n"
      "  0  the flight was flown and every output written\n"
      "  1  an internal failure of corvane-sim (one line says so); nothing is left written\n"
      "  2  a mistake in the command line, the scenario, the module or an output (one line names "
      "the file, the place and the fault; a scenario larger than 64 MiB, a folder, a device or a "
      "named pipe is refused before reading), or an output that could not be written (the line "
      "gives the system's reason); nothing is left written\n"
      "  3  the module would have hung or crashed the released host (one line names the "
      "simulation time, the display and what the host would have done); nothing is left "
      "written\n"
      "Scenario files, with every key and limit, are described in docs/scenarios.md, the "
      "transcript in docs/transcript.md.\n" +
      std::string(simhost::live::kLiveKeysHelp));
  std::string scenarioPath;
  std::string outDir;
  std::string transcriptPath;
  std::string modulePath = ModuleBesideProgram();
  int scale = simhost::render::kDefaultScale;
  cli.add_option("SCENARIO", scenarioPath,
                 "Scenario file (JSON) to fly; the built-in default when left out")
      ->type_name("SCENARIO.json");
  cli.add_option("--out", outDir,
                 "Folder for the pictures (made if missing); default out/<scenario name>")
      ->type_name("DIR");
  cli.add_option("--transcript", transcriptPath,
                 "Transcript file (JSON Lines); default DIR/transcript.jsonl")
      ->type_name("FILE");
  cli.add_option("--module", modulePath,
                 "Module binary to load; default the CorvaneMFD.so beside this program")
      ->type_name("PATH")
      ->capture_default_str();
  cli.add_option("--scale", scale,
                 "Picture pixels for each display pixel, text drawn at that size (1 to 4)")
      ->type_name("N")
      ->check(CLI::Range(simhost::render::kSmallestScale, simhost::render::kLargestScale))
      ->capture_default_str();
  // --live: the flight in a window, in real time.
  bool live = false;
  simhost::live::LiveCommand liveCommand;
  CLI::Option* liveFlag = cli.add_flag(
      "--live", live,
      "Fly in a window in real time and work the display by hand: click its buttons, press its "
      "keys, type into the target box");
  cli.add_option("--refresh", liveCommand.refresh,
                 "--live: seconds of real time between a display's paints, as the host's refresh")
      ->type_name("SECONDS")
      ->check(CLI::PositiveNumber)
      ->capture_default_str()
      ->needs(liveFlag);
  cli.add_option("--record", liveCommand.recordPath,
                 "--live: write the session (the scenario's events and every press, key and "
                 "answer) as a scenario that flies it again")
      ->type_name("FILE.jsonl")
      ->check([](const std::string& path) {
        return path.ends_with(".jsonl") ? std::string()
                                        : std::string(
                                              "a session is written as JSON Lines: "
                                              "the file name must end in .jsonl");
      })
      ->needs(liveFlag);
  cli.add_option("--live-script", liveCommand.scriptPath)->group("")->needs(liveFlag);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return cli.exit(error);  // --help
    std::fprintf(stderr, "corvane-sim: %s (see --help)\n", error.what());
    return kUserMistake;
  }

  try {
    const simhost::scenario::Scenario scenario =
        scenarioPath.empty() ? simhost::scenario::DefaultScenario()
                             : simhost::scenario::LoadScenarioFile(scenarioPath);
    const std::string name =
        scenarioPath.empty() ? "default" : fs::path(scenarioPath).stem().string();
    simhost::app::FlightOptions options;
    options.modulePath = modulePath;
    options.scale = scale;
    options.pictureDir = outDir.empty() ? fs::path("out") / name : fs::path(outDir);
    options.transcriptPath =
        transcriptPath.empty() ? options.pictureDir / "transcript.jsonl" : fs::path(transcriptPath);
    simhost::app::Progress progress(scenario.duration);
    options.progress = [&progress](double t) { progress.Update(t); };
    simhost::live::FrameTimes frameTimes;
    const simhost::app::FlightLog log =
        live ? simhost::live::FlyLive(scenario, options, liveCommand, frameTimes)
             : simhost::app::Fly(scenario, options);
    progress.Finish();

    std::printf("Flew %s: %zu picture%s in %s\n",
                scenarioPath.empty() ? "the default scenario" : scenarioPath.c_str(),
                log.pictures.size(), log.pictures.size() == 1 ? "" : "s",
                fs::absolute(options.pictureDir).string().c_str());
    for (const fs::path& picture : log.pictures)
      std::printf("  %s\n", fs::absolute(picture).string().c_str());
    std::printf("Transcript: %s\n", fs::absolute(log.transcript).string().c_str());
    if (live) {
      if (!liveCommand.recordPath.empty())
        std::printf("Session: %s\n", fs::absolute(liveCommand.recordPath).string().c_str());
      std::printf(
          "Frame times (the window drawn by SDL's %s renderer):\n  module paint  %s\n"
          "  drawing       %s\n  presenting    %s\n",
          frameTimes.renderer.c_str(), simhost::live::Summary(frameTimes.paint).c_str(),
          simhost::live::Summary(frameTimes.draw).c_str(),
          simhost::live::Summary(frameTimes.present).c_str());
    }
    return kFlown;
  } catch (const ScenarioError& error) {
    std::fprintf(stderr, "corvane-sim: %s\n", error.what());
    return kUserMistake;
  } catch (const FlightError& error) {
    std::fprintf(stderr, "corvane-sim: %s\n", error.what());
    return kUserMistake;
  } catch (const simhost::app::HostFaultError& error) {
    std::fprintf(stderr, "corvane-sim: %s\n", error.what());
    return kHostWouldFail;
  } catch (const simhost::live::LiveError& error) {
    std::fprintf(stderr, "corvane-sim: %s\n", error.what());
    return kUserMistake;
  } catch (const simhost::live::ScriptError& error) {
    std::fprintf(stderr, "corvane-sim: %s\n", error.what());
    return kUserMistake;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int status = kInternalFailure;
  // Whatever goes wrong inside ends here, in one line: no exception leaves the program.
  try {
    status = FlyFromCommandLine(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "corvane-sim: internal failure: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "corvane-sim: internal failure: an unknown exception\n");
  }
  simhost::render::ReleaseFontCaches();
  return status;
}
