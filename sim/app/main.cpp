// corvane-sim: flies a scenario with the Corvane module loaded into the stand-in host, and writes
// a picture of every paint and a transcript of the run.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "../live/LiveFlight.h"
#include "../output/SignalCleanup.h"
#include "../render/Text.h"
#include "../scenario/MessageText.h"
#include "../scenario/ScenarioParser.h"
#include "Flyer.h"
#include "ModuleFile.h"
#include "OptionValues.h"
#include "Progress.h"
#include "simhost/CallGuard.h"

namespace {

namespace fs = std::filesystem;
using sim::app::FlightError;
using sim::output::OutputError;
using sim::scenario::OneLine;
using sim::scenario::ScenarioError;

constexpr int kFlown = 0;
constexpr int kInternalFailure = 1;  // a fault of this program's own; one line says so
constexpr int kUserMistake = 2;      // the scenario, the module or an output will not do
constexpr int kHostWouldFail = 3;    // the module would have hung or crashed the released host
constexpr int kOutOfMemory = 4;      // the run needed more memory than the process may have

// Memory set aside at the start and given back the moment an allocation fails, so that what runs
// while the failure unwinds (the JSON library frees a large document through an allocating,
// noexcept destructor) has memory to run with, and the failure ends as one line, not as
// std::terminate.
constexpr std::size_t kMemoryReserve = 64u << 20;
char* memoryReserve = nullptr;

void OnMemoryShort() {
  delete[] memoryReserve;
  memoryReserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

// The longest --refresh: an hour of real time between a display's paints.
constexpr double kLongestRefresh = 3600.0;

// One line on stderr, whatever the message quotes.
void Say(const std::string& message) {
  std::fprintf(stderr, "corvane-sim: %s\n", OneLine(message).c_str());
}

// The module binary built beside this program, found through /proc/self/exe or, without /proc,
// through the program's path as it was started; empty with `why` when neither tells.
std::string ModuleBesideProgram(const char* argv0, std::string& why) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return (self.parent_path() / "CorvaneMFD.so").string();
  why = "/proc/self/exe: " + error.message();
  if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr)
    return (fs::path(argv0).parent_path() / "CorvaneMFD.so").string();
  return {};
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
      "Outputs: every picture, the transcript and the session record are checked before the "
      "flight starts, and take their names together only when the whole flight has gone well; a "
      "failed flight, one stopped by a signal, or one whose module crashed or exited, leaves no "
      "file of its own behind (until then the files have no name). A character device or named "
      "pipe of your own or root's (/dev/null, /dev/stdout, a FIFO) is written in place, never "
      "replaced, another user's is refused; a block device or a folder is refused; a link is "
      "followed only "
      "when it is your own or root's; no output may be the scenario or the module; a file "
      "replaced keeps its mode, owner and group (docs/outputs.md).\n"
      "--module takes a path: a name without a slash is a file in the current folder.\n"
      "Exit status:\n"
      "  0  the flight was flown and every output written (with --live also when a lost window, "
      "a lost X connection or a signal ended the session: one line on stderr says which)\n"
      "  1  an internal failure of corvane-sim (one line says so); nothing is left written\n"
      "  2  a mistake in the command line, the scenario, the module or an output (one line names "
      "the file, the place and the fault; a scenario larger than 64 MiB, a folder, a device or a "
      "named pipe is refused before reading), or an output that could not be written (the line "
      "gives the system's reason); nothing is left written, but for --live: a session keeps "
      "what could be written (the session record first, giving up the other outputs where there "
      "is no room for it), and names each output that could not be, one line each\n"
      "  3  the module would have hung or crashed the released host (one line names the "
      "simulation time, the display and what the host would have done), or it did: it crashed, "
      "called abort() or exit(), or a call of it did not return within 5 s, or --hang-after (one "
      "line names the call); nothing is left written\n"
      "  4  out of memory: the run needed more memory than the process may have (ulimit -v; one "
      "line says so); nothing is left written\n"
      "  128+N  stopped by signal N (SIGINT 130, SIGQUIT 131, SIGTERM 143, SIGHUP 129, and every "
      "other signal that ends a program); nothing is left written\n"
      "Scenario files, with every key and limit, are described in docs/scenarios.md, the "
      "transcript in docs/transcript.md.\n" +
      std::string(sim::live::kLiveKeysHelp));
  std::string scenarioPath;
  std::string outDir;
  std::string transcriptPath;
  std::string besideWhy;
  const std::string besideProgram = ModuleBesideProgram(argc > 0 ? argv[0] : nullptr, besideWhy);
  std::string modulePath = besideProgram.empty() ? "CorvaneMFD.so" : besideProgram;
  bool trustModule = false;
  std::string scaleText = std::to_string(sim::render::kDefaultScale);
  std::string refreshText = "1";
  std::string hangAfterText = "5";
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
  cli.add_flag("--trust-module", trustModule,
               "Run as root, load the module even when it is another user's, world-writable, or "
               "reached through another user's link (refused otherwise)");
  cli.add_option("--scale", scaleText,
                 "Picture pixels for each display pixel, text drawn at that size (1 to 4)")
      ->type_name("N")
      ->capture_default_str();
  cli.add_option("--hang-after", hangAfterText,
                 "Seconds one call into the module may take before the run stops as the host "
                 "would hang (more than 0, at most 3600)")
      ->type_name("SECONDS")
      ->capture_default_str();
  // --live: the flight in a window, in real time.
  bool live = false;
  sim::live::LiveCommand liveCommand;
  CLI::Option* liveFlag = cli.add_flag(
      "--live", live,
      "Fly in a window in real time and work the display by hand: click its buttons, press its "
      "keys, type into the target box");
  cli.add_option("--refresh", refreshText,
                 "--live: seconds of simulation time between a display's paints, as the host's "
                 "refresh, at most 10 a second of real time (more than 0, at most 3600)")
      ->type_name("SECONDS")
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
    Say(std::string(error.what()) + " (see --help)");
    return kUserMistake;
  }
  // An empty value is a mistake, not the option left out.
  for (const char* name :
       {"SCENARIO", "--out", "--transcript", "--module", "--record", "--live-script"}) {
    const CLI::Option* option = cli.get_option(name);
    for (const std::string& value : option->results()) {
      if (value.empty()) {
        Say(std::string(name) + ": an empty " + (name[0] == '-' ? "path" : "scenario file name") +
            "; leave it out for the default (see --help)");
        return kUserMistake;
      }
    }
  }
  long scale = 0;
  if (std::string reason = sim::app::ReadWholeNumber(scaleText, sim::render::kSmallestScale,
                                                     sim::render::kLargestScale, scale);
      !reason.empty()) {
    Say("--scale: " + reason + " (see --help)");
    return kUserMistake;
  }
  if (std::string reason =
          sim::app::ReadDecimal(refreshText, 0.0, kLongestRefresh, liveCommand.refresh);
      !reason.empty()) {
    Say("--refresh: " + reason + " (see --help)");
    return kUserMistake;
  }
  double hangAfter = 0.0;
  if (std::string reason = sim::app::ReadDecimal(hangAfterText, 0.0, kLongestRefresh, hangAfter);
      !reason.empty()) {
    Say("--hang-after: " + reason + " (see --help)");
    return kUserMistake;
  }
  simhost::SetCallBound(std::chrono::milliseconds(std::max(1LL, std::llround(hangAfter * 1000))));
  // Without /proc nor a path to start from, the program cannot tell where it is.
  if (besideProgram.empty() && cli.get_option("--module")->count() == 0) {
    Say("the module beside this program cannot be found (" + besideWhy +
        ": is /proc mounted?); give it with --module PATH");
    return kUserMistake;
  }
  // A name without a slash is a file here, not a library found on the system's search path.
  modulePath = sim::app::ModulePathAsPath(modulePath);

  try {
    if (std::string reason = sim::app::CheckModuleFile(modulePath, trustModule); !reason.empty())
      throw FlightError(modulePath + ": cannot load the module: " + reason);
    const sim::scenario::Scenario scenario = scenarioPath.empty()
                                                 ? sim::scenario::DefaultScenario()
                                                 : sim::scenario::LoadScenarioFile(scenarioPath);
    const std::string name =
        scenarioPath.empty() ? "default" : fs::path(scenarioPath).stem().string();
    // Every output of the run, committed together when the flight is done; none may be a file
    // the run reads.
    sim::output::OutputSet outputs;
    if (!scenarioPath.empty()) outputs.AddInput(scenarioPath, "the scenario");
    if (!liveCommand.scriptPath.empty())
      outputs.AddInput(liveCommand.scriptPath, "the test script");
    sim::app::FlightOptions options;
    options.modulePath = modulePath;
    options.scale = static_cast<int>(scale);
    options.outputs = &outputs;
    options.pictureDir = outDir.empty() ? fs::path("out") / name : fs::path(outDir);
    options.transcriptPath =
        transcriptPath.empty() ? options.pictureDir / "transcript.jsonl" : fs::path(transcriptPath);
    sim::app::Progress progress(scenario.duration);
    options.progress = [&progress](double t) { progress.Update(t); };
    sim::live::FrameTimes frameTimes;
    const simhost::GuardedRun guarded;
    const sim::app::FlightLog log =
        live ? sim::live::FlyLive(scenario, options, liveCommand, frameTimes)
             : sim::app::Fly(scenario, options);
    progress.Finish();

    // Every name and path the summary shows is escaped: a scenario named with a terminal's escape
    // or a newline cannot drive the terminal or break the lines.
    const auto shown = [](const fs::path& path) { return OneLine(fs::absolute(path).string()); };
    std::string flown = scenarioPath.empty() ? "the default scenario" : OneLine(scenarioPath);
    if (log.endedEarlyAt) {
      char reached[96];
      std::snprintf(reached, sizeof reached, " until t = %g s of %g s, ended early",
                    *log.endedEarlyAt, scenario.duration);
      flown += reached;
    }
    std::printf("Flew %s: %zu picture%s in %s\n", flown.c_str(), log.pictures.size(),
                log.pictures.size() == 1 ? "" : "s", shown(options.pictureDir).c_str());
    for (const fs::path& picture : log.pictures) std::printf("  %s\n", shown(picture).c_str());
    // " (not written)" after an output a live session could not keep.
    const auto kept = [&log](const fs::path& path) {
      const std::string failed = path.string() + ": cannot write ";
      for (const std::string& failure : log.unwritten) {
        if (failure.starts_with(failed)) return " (not written)";
      }
      return "";
    };
    std::printf("Transcript: %s%s\n", shown(log.transcript).c_str(), kept(log.transcript));
    if (live) {
      if (!liveCommand.recordPath.empty())
        std::printf("Session: %s%s\n", shown(liveCommand.recordPath).c_str(),
                    kept(liveCommand.recordPath));
      std::printf(
          "Frame times (the window drawn by SDL's %s renderer):\n  module paint  %s\n"
          "  drawing       %s\n  presenting    %s\n",
          frameTimes.renderer.c_str(), sim::live::Summary(frameTimes.paint).c_str(),
          sim::live::Summary(frameTimes.draw).c_str(),
          sim::live::Summary(frameTimes.present).c_str());
    }
    // A live session keeps what could be written: the summary above names it, and each line
    // here what could not.
    for (const std::string& failure : log.unwritten)
      Say(failure + " (what else the session made is written)");
    // The summary is the last output: a reader that has gone (`| head -1`) is reported too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      Say("standard output: " + std::string(std::strerror(errno)) +
          " (the flight's files are written)");
      return kUserMistake;
    }
    return log.unwritten.empty() ? kFlown : kUserMistake;
  } catch (const ScenarioError& error) {
    Say(error.what());
  } catch (const FlightError& error) {
    Say(error.what());
  } catch (const sim::app::HostFaultError& error) {
    Say(error.what());
    return kHostWouldFail;
  } catch (const OutputError& error) {
    Say(error.what());
  } catch (const sim::live::LiveError& error) {
    Say(error.what());
  } catch (const sim::live::ScriptError& error) {
    Say(error.what());
  }
  return kUserMistake;
}

}  // namespace

int main(int argc, char** argv) {
  memoryReserve = new (std::nothrow) char[kMemoryReserve];
  std::set_new_handler(OnMemoryShort);
  // From the start: a signal removes what the run has made so far, and a reader that has gone
  // is an error with a message, not a silent end.
  sim::output::InstallSignalCleanup();
  // A module that crashes, aborts, exits or never returns is what the released host would die
  // or freeze of: one line, exit status 3, and nothing of the run left.
  simhost::CallGuardOptions guard;
  guard.program = "corvane-sim";
  guard.exitStatus = kHostWouldFail;
  guard.cleanup = sim::output::RemoveUnfinished;
  simhost::InstallCallGuard(guard);
  int status = kInternalFailure;
  // Whatever goes wrong inside ends here, in one line: no exception leaves the program.
  try {
    status = FlyFromCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    Say("out of memory: the run needs more memory than this process may have (ulimit -v), so it "
        "stops; nothing of it is written");
    status = kOutOfMemory;
  } catch (const std::exception& error) {
    Say(std::string("internal failure: ") + error.what());
  } catch (...) {
    std::fprintf(stderr, "corvane-sim: internal failure: an unknown exception\n");
  }
  sim::render::ReleaseFontCaches();
  return status;
}
