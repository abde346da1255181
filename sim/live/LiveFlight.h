// corvane-sim --live from the command line's point of view: opens the window, flies the scenario
// in it with the user at the controls, and says what was written and how long frames took.
#pragma once

#include <string>

#include "LivePilot.h"
#include "sim/app/Flyer.h"

namespace sim::live {

// What the window's mouse and keys do, for --help.
constexpr const char* kLiveKeysHelp =
    "In the --live window (with no display to open it on, one line says so and the exit status "
    "is 2):\n"
    "  click        a button of a display's panel presses it on that display (the host's press "
    "event; the button under the pointer is lit, the one held down sunk); a click on a panel "
    "gives that display the keys (its glass framed in amber)\n"
    "  Shift+key    as in the host: left Shift gives the key to the first display, right Shift "
    "to the second, every key but the host's own (Shift+T 20 target, Shift+M 50 plot, Shift+R 19 "
    "axes, Shift+P 25 pause, Shift+L 38 clear)\n"
    "  letters ...  a key alone, every key not named here, goes to the display with the keys, "
    "as the host's key code: T, M, R, P, L do the same as with Shift\n"
    "  Esc F1 F2 `  the host's own keys: they reach no display\n"
    "  H            shows or hides the help: the buttons and keys of the display with the keys\n"
    "  Tab          gives the keys to the next display\n"
    "  1 2 3 4      simulation time at 1x, 10x, 100x, 1000x of real time\n"
    "  Space        pauses or resumes the simulation: no time step reaches the module while "
    "paused, as in the host (the displays go on being painted)\n"
    "  F12          a picture of every display, as a scenario's paint makes one\n"
    "  Ctrl+Q       ends the session (so do closing the window, losing it or its X connection, "
    "and Ctrl+C in the terminal); the transcript and the record are written, and a session "
    "ended before the end of the flight says so, with the time reached\n"
    "  in the target box: typing (up to the host's 255 characters), Backspace, Enter confirms "
    "(the module gets the text; a name it refuses stays in the box, marked in red, to edit or "
    "cancel), Esc cancels (the module gets nothing)\n"
    "  The window opens at --scale, or smaller where the screen is smaller, and can be resized: "
    "the displays are drawn at the largest scale the window holds, pixel for pixel, and scaled "
    "down only where even scale 1 does not fit. Its title names the scenario and the "
    "simulation's state.\n";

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

}  // namespace sim::live
