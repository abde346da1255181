// corvane-sim --live from the command line's point of view: opens the window, flies the scenario
// in it with the user at the controls, and says what was written and how long frames took.
#pragma once

#include <string>

#include "LivePilot.h"
#include "sim/app/Flyer.h"

namespace simhost::live {

// What the window's mouse and keys do, for --help.
constexpr const char* kLiveKeysHelp =
    "In the --live window (with no display to open it on, one line says so and the exit status "
    "is 2):\n"
    "  click        a button of a display's panel presses it on that display (the host's press "
    "event); a click on a panel gives that display the keys\n"
    "  letters ...  every other key goes to the display with the keys, as the host's key code "
    "(T 20 target, M 50 plot, R 19 axes, P 25 pause, L 38 clear)\n"
    "  Tab          gives the keys to the next display\n"
    "  1 2 3 4      simulation time at 1x, 10x, 100x, 1000x of real time\n"
    "  Space        pauses or resumes the simulation (the displays go on being painted)\n"
    "  F12          a picture of every display, as a scenario's paint makes one\n"
    "  Ctrl+Q       ends the session (so do closing the window, losing it or its X connection, "
    "and Ctrl+C in the terminal); the transcript and the record are written\n"
    "  in the target box: typing, Backspace, Enter confirms (the module gets the text), Esc "
    "cancels (the module gets nothing)\n";

struct LiveCommand {
  double refresh = 1.0;
  std::string recordPath;
  std::string scriptPath;  // the test hook's steps; empty: none
};

// Throws LiveError (no window: the message is the one line to print), ScriptError and what Fly
// throws.
app::FlightLog FlyLive(const scenario::Scenario& scenario, app::FlightOptions options,
                       const LiveCommand& command, FrameTimes& times);

// The window library built beside the running program.
std::string WindowLibraryBesideProgram();

}  // namespace simhost::live
