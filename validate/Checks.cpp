// The checks of levels 1 to 4. Each starts from a fresh host with the module loaded anew, drives
// it as the released hosts do, and reports what the host would have made of it.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "Check.h"
#include "Session.h"
#include "simhost/MemoryProbe.h"

namespace validate {

namespace {

// Drives a module through a simulated host and turns what happens into results. AllChecks hands
// out a table of functions, and each makes a Session, loads the module, announces what it is about
// to call through Calling, and ends in Conclude or Skip. The level 2 checks share
// ForEachModeDisplay, which gives them one open display per mode in a session of its own; the
// level 3 checks share TimeCheck, which opens every mode at once and passes on a clock that Fly
// advances. Two signals run through it all: the host's Fault(), after which the loops stop calling
// the module, and an optional problem text for what went wrong without a fault.
constexpr std::uint32_t kSize = 256;  // a cockpit display's size, in pixels
constexpr int kButtons = 12;          // a display has 6 buttons on each side

// Gives names such as paint "Corvane". The same text goes to Subject and to Conclude, so a crash
// in a mode and an ordinary result for it are reported under one name.
std::string Named(const std::string& check, const std::string& mode) {
  return check + " \"" + mode + "\"";
}

// Pads to two digits, so key 1 reads 0x01. The eight bytes hold "0x", up to five digits and the
// terminator, and snprintf does not write past them.
std::string KeyName(DWORD key) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(key));
  return text;
}

// ---- level 1: load ----

void LoadCheck(const Options& options, Reporter& reporter) {
  Session s(options, reporter);
  if (!s.Load(1, "load")) return;
  // Stays empty when nothing is wrong; Conclude receives it beside the text of what was seen.
  std::optional<std::string> problem;
  // A module can load without an error and still not have called InitLib, so the instance recorded
  // by the host is tested on its own.
  if (!s.host.initLibInstance)
    problem =
        "the module never calls InitLib when it is loaded: the released hosts would never "
        "start it (InitModule is called from InitLib)";
  std::string seen = "loaded; InitLib called from the load notification";
  if (s.host.moduleBuildDate) seen += "; ModuleDate \"" + *s.host.moduleBuildDate + "\"";
  s.Conclude(1, "load", seen, problem);
}

void ModesCheck(const Options& options, Reporter& reporter) {
  Session s(options, reporter);
  if (!s.Load(1, "modes")) return;
  const auto& modes = s.host.displays.Modes();
  // Without this the loop below would run zero times and the check would end with no result at
  // all.
  if (modes.empty()) {
    s.Conclude(1, "modes", "", "registers no display mode");
    return;
  }
  for (const simhost::RegisteredMode& mode : modes) {
    std::string seen = "id " + std::to_string(mode.id) + ", key asked " +
                       KeyName(mode.requestedKey) + ", given " + KeyName(mode.key);
    // Being given another key than the one asked for is no problem, only a remark: no problem text
    // is passed to Conclude here.
    if (mode.key != mode.requestedKey)
      seen += " (the key asked for is the host's own or another mode's)";
    s.Conclude(1, Named("mode", mode.name), seen);
  }
}

void UnloadCheck(const Options& options, Reporter& reporter) {
  Session s(options, reporter);
  if (!s.Load(1, "unload")) return;
  s.Calling("ExitModule (the unload notification)");
  // Either answer is acceptable: the value only picks the wording, since a binary may stay mapped
  // after its modes are gone.
  const bool gone = s.host.UnloadModule();
  s.Conclude(1, "unload",
             gone ? "every mode unregistered; the binary left the process"
                  : "every mode unregistered (the binary stays mapped)");
}

void LoadAgainCheck(const Options& options, Reporter& reporter) {
  Session s(options, reporter);
  if (!s.Load(1, "load again")) return;
  // Taken as a number before the unload, because the host's list of modes changes with it.
  const std::size_t first = s.host.displays.Modes().size();
  s.Calling("ExitModule (the unload notification)");
  s.host.UnloadModule();
  // A fault in the first unload is skipped here and not failed: UnloadCheck makes the same call
  // and is where it belongs. Going on would test the second load on a host that has already
  // faulted.
  if (s.host.Fault()) {
    s.Skip(1, "load again", "the first unload failed");
    return;
  }
  std::string error;
  s.Calling("DllMain, InitLib and InitModule (loaded again)");
  // Loads through the same host and not through a new Session, because what the first load left
  // behind is exactly what this check is after.
  if (!s.host.LoadModule(options.module, error)) {
    s.Conclude(1, "load again", "", "loaded again, the module cannot be loaded: " + error,
               FailureKind::CannotLoad);
    return;
  }
  const std::size_t second = s.host.displays.Modes().size();
  std::optional<std::string> problem;
  // A module that registered 1 mode at first and 2 now, or none, did not start from the same
  // state. The second unload below is made all the same.
  if (second != first)
    problem = "registers " + std::to_string(second) + " modes when loaded again, " +
              std::to_string(first) + " the first time";
  s.Calling("ExitModule (the unload notification)");
  s.host.UnloadModule();
  s.Conclude(1, "load again", "loads, registers its modes and unloads again", problem);
}

// ---- level 2: each mode's display ----

// Runs `body` for each registered mode, on a display opened in it.
template <typename Body>
void ForEachModeDisplay(const Options& options, Reporter& reporter, const std::string& check,
                        Body body) {
  // The names are copied out of a first session that ends with its block, so it is gone before the
  // session of the first mode is made and the strings outlive it.
  std::vector<std::string> modes;
  {
    Session s(options, reporter);
    if (!s.Load(2, check)) return;
    modes = s.ModeNames();
  }
  for (const std::string& mode : modes) {
    // A new session for each mode, so that what one mode does to the host or to the module's
    // memory cannot colour the result of the next.
    Session s(options, reporter);
    // Set before the load, so that a crash while loading is already reported under this mode's
    // name.
    s.Subject(Named(check, mode));
    // Leaves the whole loop: a module that does not load for one mode is not tried again for the
    // rest.
    if (!s.Load(2, check)) return;
    s.Calling("the handler, messages 4 and 1");
    const std::optional<int> display = s.host.OpenDisplay(mode, kSize, kSize);
    if (!display) {
      // A missing display counts as a problem only when no fault explains it; otherwise Conclude
      // is called without a problem text and the fault is left to speak for itself.
      if (!s.host.Fault()) {
        s.Conclude(2, Named(check, mode), "", "the mode's handler gave no display object");
      } else {
        s.Conclude(2, Named(check, mode), "");
      }
      continue;
    }
    // The body has to end in Conclude or Skip itself, since nothing is reported after it returns.
    body(s, mode, *display);
  }
}

void OpenCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(options, reporter, "open", [](Session& s, const std::string& mode, int id) {
    // Only the host's own record of the display is read: the opening already happened in
    // ForEachModeDisplay, and this check makes no further call into the module.
    const HostDisplay& display = s.host.displays.Get(id);
    std::string seen = "message " + std::to_string(display.openMessage) + " gave the display";
    seen += display.isMfd2 ? "; an MFD2 (painted through slot 11)"
                           : "; not an MFD2 (painted through slot 1)";
    s.Conclude(2, Named("open", mode), seen);
  });
}

void PaintCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(options, reporter, "paint", [](Session& s, const std::string& mode, int id) {
    std::vector<std::string> pictures;
    // The picture's name is built from the mode through FileNamePart. Checks that paint only to
    // see whether painting still works pass an empty name instead.
    std::optional<std::string> problem = s.Paint(id, "paint-" + FileNamePart(mode), pictures);
    std::string seen = "painted";
    if (const std::size_t unmodelled = s.host.journal.Count("NOT MODELLED"))
      seen += "; " + std::to_string(unmodelled) + " Sketchpad calls not modelled (answered 0)";
    s.Conclude(2, Named("paint", mode), seen, problem, FailureKind::Misbehaves, pictures);
  });
}

// The host's input box answered as a pilot might: each entry is a text typed and confirmed, or
// the box closed without an answer (Esc, or a click anywhere). Only what the host's box accepts:
// printable characters and spaces, up to 256 of them.
struct BoxAnswer {
  const char* name;
  std::string text;
  bool confirm;
};
// The last two entries carry no text because it is not used: with confirm false, AnswerBox goes
// straight to Cancel, so both take the same path and differ in name only. The 256 characters are
// the longest answer the box accepts.
std::vector<BoxAnswer> BoxAnswers() {
  return {{"an empty text", "", true},
          {"a vessel's name", "Validator", true},
          {"junk", "%s%n ]]#~{} \\ 0x", true},  // what the host's box lets a pilot type
          {"256 characters", std::string(256, 'W'), true},
          {"Esc", "", false},
          {"a click", "", false}};
}

// Answers an open box with `answer`, as the host does; a refused text keeps it open, and the
// pilot then cancels it.
void AnswerBox(Session& s, const BoxAnswer& answer) {
  // A button that opened the box once need not do so again, for instance after an earlier answer
  // changed the display; then there is nothing to answer.
  if (!s.host.inputBox.IsOpen()) return;
  if (answer.confirm) {
    s.Calling("the input box's callback");
    s.host.inputBox.Answer(answer.text);
  }
  // Serves both paths: an unconfirmed answer arrives here with the box still open, a confirmed one
  // only when its text was refused. Either way the box is closed before the display is painted.
  if (s.host.inputBox.IsOpen()) s.host.inputBox.Cancel();
}

// Reads a text the host only reads; a problem when it is no text.
std::optional<std::string> ReadLabel(const char* what, const char* text) {
  // Null is a valid answer, meaning that there is no label or no second line, and is no problem.
  if (text == nullptr) return std::nullopt;
  // Readability is tested within a limit of 256 before anything treats the pointer as text, and
  // the message gives the address and not the content, which may not be readable.
  if (!simhost::ReadableText(text, 256))
    return std::string(what) + " points at " + simhost::Hex(text) +
           ", which is no text the host can read";
  return std::nullopt;
}

void ButtonsCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(options, reporter, "buttons", [](Session& s, const std::string& mode, int id) {
    std::optional<std::string> problem;
    // Problems with labels and menu entries are garbage the host would read. Only once those have
    // passed and the pressing starts does the kind become Misbehaves, so the kind tells which half
    // of the check failed.
    FailureKind kind = FailureKind::ReadsGarbage;
    int labels = 0;
    for (int bt = 0; bt < kButtons && !problem; ++bt) {
      s.Calling("ButtonLabel(" + std::to_string(bt) + ")");
      const char* label = s.host.displays.ButtonLabel(id, bt);
      problem = ReadLabel(("ButtonLabel(" + std::to_string(bt) + ")").c_str(), label);
      // Counts the buttons that have a label; a null one is a button without a function and is
      // left out of the total.
      if (label != nullptr) ++labels;
    }
    s.Calling("ButtonMenu(null)");
    // Asked with null, the module only gives its count. After a label problem the module is not
    // asked at all, and both counts are 0.
    const int counted = problem ? 0 : s.host.displays.ButtonMenu(id, nullptr);
    const MFDBUTTONMENU* menu = nullptr;
    s.Calling("ButtonMenu");
    const int entries = problem ? 0 : s.host.displays.ButtonMenu(id, &menu);
    if (!problem && counted != entries)
      problem = "ButtonMenu counts " + std::to_string(counted) + " entries when asked with null, " +
                std::to_string(entries) + " otherwise";
    // The whole array is tested before any of it is copied: for 6 entries, 6 times the packed size
    // starting at menu. The test on entries comes first, so an empty menu may leave the pointer
    // null.
    if (!problem && entries > 0 && !simhost::Readable(menu, sizeof(MFDBUTTONMENU) * entries))
      problem = "ButtonMenu gives " + std::to_string(entries) + " entries at " +
                simhost::Hex(menu) + ", which the host cannot read";
    // The host reads the menu packed: one entry every 2 pointers and a byte.
    for (int i = 0; i < entries && !problem; ++i) {
      MFDBUTTONMENU entry;
      // Copied byte by byte because packed entries are not aligned: with 8-byte pointers an entry
      // takes 17 bytes, so entry 1 starts at offset 17 and its pointers sit at odd addresses.
      std::memcpy(&entry, reinterpret_cast<const char*>(menu) + i * sizeof(MFDBUTTONMENU),
                  sizeof entry);
      const std::string which = "menu entry " + std::to_string(i) + ", read packed (" +
                                std::to_string(sizeof(MFDBUTTONMENU)) + " bytes an entry),";
      // The first line is required, whereas the second may be null, which ReadLabel lets through.
      if (entry.line1 == nullptr) {
        problem = which + " has no first line";
      } else {
        problem = ReadLabel((which + " line 1").c_str(), entry.line1);
      }
      if (!problem) problem = ReadLabel((which + " line 2").c_str(), entry.line2);
    }
    // Every button pressed, the display repainted after each, a box it opens cancelled.
    std::vector<std::string> pictures;
    for (int bt = 0; bt < kButtons && !problem && !s.host.Fault(); ++bt) {
      s.Calling("ConsumeButton(" + std::to_string(bt) + ", pressed)");
      s.host.displays.ConsumeButton(id, bt, 1);
      // Left open, the box would still be there when the next button is pressed, and a later
      // IsOpen could not tell which button had opened it.
      if (s.host.inputBox.IsOpen()) s.host.inputBox.Cancel();
      if (!s.host.Fault()) problem = s.Paint(id, "", pictures);
      kind = FailureKind::Misbehaves;
    }
    s.Conclude(2, Named("buttons", mode),
               std::to_string(labels) + " labels and " + std::to_string(entries) +
                   " menu entries read packed; every button pressed",
               problem, kind);
  });
}

void KeysCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(options, reporter, "keys", [](Session& s, const std::string& mode, int id) {
    std::optional<std::string> problem;
    std::vector<std::string> pictures;
    int used = 0;
    // From 0x01 to 0x58 inclusive makes 5 * 16 + 8 = 88 keys, the number given in the result. A
    // change of the range has to change that text too, and the same holds for the immediate keys.
    for (DWORD key = 0x01; key <= 0x58 && !problem && !s.host.Fault(); ++key) {
      s.Calling("ConsumeKeyBuffered(" + KeyName(key) + ")");
      if (s.host.displays.ConsumeKeyBuffered(id, key)) ++used;
      if (s.host.inputBox.IsOpen()) s.host.inputBox.Cancel();
      // Painting after each key shows a key that leaves the display in a state it cannot draw,
      // right at the key that caused it and not at the end of the row.
      if (!s.host.Fault()) problem = s.Paint(id, "", pictures);
    }
    s.Conclude(2, Named("keys", mode), std::to_string(used) + " of 88 keys used", problem);
  });
}

void InputBoxCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(
      options, reporter, "input box", [&](Session& s, const std::string& mode, int id) {
        // The first button, or else key, that opens the host's box.
        std::function<void()> open;
        // Both searches end as soon as open is set, so the keys are tried only when no button
        // opens the box.
        for (int bt = 0; bt < kButtons && !open && !s.host.Fault(); ++bt) {
          s.Calling("ConsumeButton(" + std::to_string(bt) + ", pressed)");
          s.host.displays.ConsumeButton(id, bt, 1);
          // The opener is kept as a callable, to be replayed once per answer. The button number is
          // captured by value because the loop variable is gone by then; the session outlives the
          // callable and is captured by reference.
          if (s.host.inputBox.IsOpen())
            open = [&s, id, bt] { s.host.displays.ConsumeButton(id, bt, 1); };
          if (s.host.inputBox.IsOpen()) s.host.inputBox.Cancel();
        }
        for (DWORD key = 0x01; key <= 0x58 && !open && !s.host.Fault(); ++key) {
          s.Calling("ConsumeKeyBuffered(" + KeyName(key) + ")");
          s.host.displays.ConsumeKeyBuffered(id, key);
          if (s.host.inputBox.IsOpen())
            open = [&s, id, key] { s.host.displays.ConsumeKeyBuffered(id, key); };
          if (s.host.inputBox.IsOpen()) s.host.inputBox.Cancel();
        }
        // A display without an input box is no failure. After a fault the check does not skip but
        // falls through to Conclude.
        if (!open && !s.host.Fault()) {
          s.Skip(2, Named("input box", mode),
                 "no button or key of the display opens the input box");
          return;
        }
        std::optional<std::string> problem;
        std::vector<std::string> pictures;
        std::string answered;
        for (const BoxAnswer& answer : BoxAnswers()) {
          // This also guards the call below: after a fault in the search open may be empty, and
          // calling an empty std::function throws.
          if (s.host.Fault() || problem) break;
          s.Calling("the button or key that opens the input box");
          open();
          AnswerBox(s, answer);
          if (!s.host.Fault()) problem = s.Paint(id, "", pictures);
          // Builds the list for the report, such as "an empty text, a vessel's name", and so shows
          // how far the answers got before a problem.
          answered += answered.empty() ? answer.name : std::string(", ") + answer.name;
        }
        s.Conclude(2, Named("input box", mode), "answered: " + answered, problem);
      });
}

void SwitchCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(
      options, reporter, "mode switch", [](Session& s, const std::string& mode, int id) {
        s.Calling("StoreStatus, message 2 and the destructor (switched to Orbit)");
        // Leaving the mode destroys its display object while the display itself stays, so the same
        // id serves for the way back.
        s.host.displays.Switch(id, "Orbit");
        std::optional<std::string> problem;
        std::vector<std::string> pictures;
        if (!s.host.Fault()) {
          s.Calling("the handler, messages 4 and 1 (switched back)");
          // False is a problem only without a fault, as when a display is opened for the first
          // time.
          if (!s.host.displays.Switch(id, mode) && !s.host.Fault())
            problem = "switched back from Orbit, the mode gave no display";
        }
        if (!s.host.Fault() && !problem) {
          s.Calling("the handler (switched to itself)");
          s.host.displays.Switch(id, mode);  // the new display made before the old one is closed
        }
        if (!s.host.Fault() && !problem) problem = s.Paint(id, "", pictures);
        s.Conclude(2, Named("mode switch", mode), "to Orbit, back, and to itself", problem);
      });
}

void ReopenCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(options, reporter, "close and reopen",
                     [](Session& s, const std::string& mode, int id) {
                       std::vector<std::string> pictures;
                       // Painted once before closing, so that the mode has been in use when it is
                       // asked to store its status.
                       std::optional<std::string> problem = s.Paint(id, "", pictures);
                       s.Calling("StoreStatus, message 2 and the destructor");
                       s.host.displays.Close(id);
                       std::optional<int> again;
                       if (!s.host.Fault()) {
                         s.Calling("the handler, messages 4 and 1, and RecallStatus");
                         // The reopened display has an id of its own; the old one must not be used
                         // after Close.
                         again = s.host.OpenDisplay(mode, kSize, kSize);
                         if (!again && !s.host.Fault())
                           problem = "reopened, the mode gave no display";
                       }
                       if (again && !s.host.Fault() && !problem)
                         problem = s.Paint(*again, "reopened-" + FileNamePart(mode), pictures);
                       s.Conclude(2, Named("close and reopen", mode),
                                  "StoreStatus on close, RecallStatus on reopen", problem,
                                  FailureKind::Misbehaves, pictures);
                     });
}

void GraphArrayCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(
      options, reporter, "graph array", [](Session& s, const std::string& mode, int id) {
        const HostDisplay& display = s.host.displays.Get(id);
        // The host keeps graphs only for a display built on GraphMFD; any other has no such
        // members to compare.
        if (display.graphs == nullptr) {
          s.Skip(2, Named("graph array", mode), "the display is not a GraphMFD");
          return;
        }
        // The base's members as the host lays out a GraphMFD: int ngraph right after the MFD's
        // members, then the pointer to the host's GRAPH array.
        const char* object = reinterpret_cast<const char*>(display.object);
        // The size of the MFD base for 4-byte and 8-byte pointers. ngraph lies directly behind it,
        // at offset 28 or 40, and the graph pointer one pointer size further on, at 32 or 48: on
        // x64 the 4-byte int is followed by 4 bytes of padding.
        constexpr std::size_t kMfdSize = sizeof(void*) == 4 ? 28 : 40;
        int ngraph = 0;
        const void* graph = nullptr;
        // The raw bytes of the object are read and compared with the host's own record, since the
        // module writes to that same memory and can overwrite the members there.
        std::memcpy(&ngraph, object + kMfdSize, sizeof ngraph);
        std::memcpy(&graph, object + kMfdSize + sizeof(void*), sizeof graph);
        std::optional<std::string> problem;
        const std::size_t added = display.graphs->graphs.size();
        // The count is compared first, then the pointer; either one differing from the host's
        // record means that the base was overwritten.
        if (ngraph != static_cast<int>(added)) {
          problem = "the display's ngraph holds " + std::to_string(ngraph) +
                    " where the host added " + std::to_string(added) +
                    " graphs: the mode wrote over its GraphMFD base";
        } else if (graph != static_cast<const void*>(display.graphs)) {
          problem =
              "the display's graph pointer is not the host's array: the mode wrote over its "
              "GraphMFD base";
        }
        s.Conclude(2, Named("graph array", mode),
                   std::to_string(added) + " graphs, laid out as the host's GRAPH records", problem,
                   FailureKind::ReadsGarbage);
      });
}

// ---- level 2: the calls of held keys and of scenarios ----

// Every key held with left Shift (as a pilot holds a key for cockpit display 0) for a few frames,
// the display handed the host's key state table each frame, and painted after each key.
void ImmediateKeysCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(options, reporter, "immediate keys",
                     [](Session& s, const std::string& mode, int id) {
                       constexpr int kFrames = 3;
                       std::optional<std::string> problem;
                       std::vector<std::string> pictures;
                       int used = 0;
                       for (DWORD key = 0x01; key <= 0x58 && !problem && !s.host.Fault(); ++key) {
                         // A fresh table for each key, so the key before counts as released and
                         // only Shift and this key are down.
                         simhost::KeyStates held;
                         held.Press(simhost::kLeftShift);
                         held.Press(key);
                         bool consumed = false;
                         for (int frame = 0; frame < kFrames && !s.host.Fault(); ++frame) {
                           s.Calling("ConsumeKeyImmediate(Shift+" + KeyName(key) + ")");
                           // The call stands left of the ||, so it is made in every frame. The
                           // other way round, a key consumed in frame 0 would keep frames 1 and 2
                           // from reaching the module.
                           consumed = s.host.displays.ConsumeKeyImmediate(id, held) || consumed;
                         }
                         // Counts the key once, however many of its frames were consumed.
                         if (consumed) ++used;
                         if (s.host.inputBox.IsOpen()) s.host.inputBox.Cancel();
                         if (!s.host.Fault()) problem = s.Paint(id, "", pictures);
                       }
                       s.Conclude(2, Named("immediate keys", mode),
                                  std::to_string(used) + " of 88 keys held with Shift used, " +
                                      std::to_string(kFrames) + " frames each",
                                  problem);
                     });
}

// A scenario saved with the display open: WriteStatus with the host's file, and the display
// painted on afterwards.
void ScenarioSaveCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(
      options, reporter, "scenario save", [](Session& s, const std::string& mode, int id) {
        std::vector<std::string> pictures;
        // Painted before and after, so that a problem in the second painting points to WriteStatus
        // and not to a display that could not be drawn anyway.
        std::optional<std::string> problem = s.Paint(id, "", pictures);
        if (!s.host.Fault() && !problem) {
          s.Calling("WriteStatus (the scenario saved)");
          s.host.displays.WriteStatus(id, simhost::ScenarioFile());
        }
        if (!s.host.Fault() && !problem) problem = s.Paint(id, "", pictures);
        s.Conclude(2, Named("scenario save", mode), "WriteStatus, then painted", problem);
      });
}

// A scenario loaded: the display restored with ReadStatus in place of RecallStatus (which the
// host does not call then), before it is painted for the first time.
void ScenarioLoadCheck(const Options& options, Reporter& reporter) {
  ForEachModeDisplay(
      options, reporter, "scenario load", [](Session& s, const std::string& mode, int id) {
        s.Calling("StoreStatus, message 2 and the destructor");
        // The display opened by ForEachModeDisplay is closed first; the one under test is made by
        // Restore and has its own id.
        s.host.displays.Close(id);
        std::optional<std::string> problem;
        std::vector<std::string> pictures;
        std::optional<int> restored;
        if (!s.host.Fault()) {
          s.Calling("the handler, messages 4 and 1, and ReadStatus (a scenario loaded)");
          // Restore needs the focus vessel itself and not its handle, so the focus vessel must
          // still be alive here; nothing in this check removes it.
          restored = s.host.displays.Restore(mode, kSize, kSize,
                                             s.host.world.LiveVessel(s.focus)->vessel.get(),
                                             simhost::ScenarioFile());
          if (!restored && !s.host.Fault()) problem = "restored, the mode gave no display";
        }
        if (restored && !s.host.Fault()) problem = s.Paint(*restored, "", pictures);
        s.Conclude(2, Named("scenario load", mode),
                   "restored with ReadStatus and no RecallStatus, then painted", problem);
      });
}

// ---- level 3: time ----

// Steps the simulation from `t` for `steps` steps of `dt`, with the focus vessel climbing, and
// paints every display every `paintEvery` steps. Stops at the first fault or problem.
std::optional<std::string> Fly(Session& s, double& t, int steps, double dt, int paintEvery) {
  std::vector<std::string> pictures;
  for (int i = 0; i < steps && !s.host.Fault(); ++i) {
    // The caller owns the clock, so a second call goes on where the first ended: after 30 steps of
    // 1 s the next begins at 31. Time moves before the step, so the module sees the new time.
    t += dt;
    // The focus vessel is looked up anew each step and left alone when it is no longer alive.
    if (simhost::SimObject* vessel = s.host.world.LiveVessel(s.focus))
      vessel->ambient = Session::Climb(s.earth, t);
    s.Calling("opcPreStep and opcPostStep");
    s.host.Timestep(t, dt);
    // The first step is painted, then every paintEvery-th: with 10, steps 0, 10, 20 and so on.
    // Zero or less means no painting, and the test before the % keeps it from dividing by zero.
    if (paintEvery > 0 && i % paintEvery == 0) {
      for (std::size_t d = 0; d < s.host.displays.OpenCount() && !s.host.Fault(); ++d) {
        if (auto problem = s.Paint(*s.host.displays.OpenIdAt(d), "", pictures)) return problem;
      }
    }
  }
  // Also reached after a fault, so an empty result does not mean that all went well; callers look
  // at Fault() as well.
  return std::nullopt;
}

// Opens a display of every mode for the focus vessel; false when one gives none.
bool OpenEveryMode(Session& s, std::vector<std::string>& openModes) {
  for (const std::string& mode : s.ModeNames()) {
    s.Calling("the handler, messages 4 and 1");
    // False covers both a mode that gave nothing and a fault while opening, which is why the
    // callers ask for Fault() before they call it a problem. openModes then holds the modes opened
    // until that point.
    if (!s.host.OpenDisplay(mode, kSize, kSize)) return false;
    openModes.push_back(mode);
  }
  return true;
}

template <typename Body>
void TimeCheck(const Options& options, Reporter& reporter, const std::string& name,
               const std::string& passed, Body body) {
  Session s(options, reporter);
  if (!s.Load(3, name)) return;
  s.host.OpenRenderViewport(1280, 800);
  std::vector<std::string> modes;
  // Only a refusal without a fault ends here. After a fault the code runs on, but the body and the
  // closing are both skipped and Conclude is reached directly.
  if (!OpenEveryMode(s, modes) && !s.host.Fault()) {
    s.Conclude(3, name, "", "a mode gave no display");
    return;
  }
  double t = 0.0;
  std::optional<std::string> problem;
  if (!s.host.Fault()) problem = body(s, modes, t);
  // Closing is part of the check, because it runs StoreStatus and the destructors after a long
  // use. It is left out after a fault or a problem, so that its calls do not hide the first
  // finding.
  if (!s.host.Fault() && !problem) {
    s.Calling("StoreStatus, message 2 and the destructor");
    s.host.displays.CloseAll();
    s.host.CloseRenderViewport();
  }
  s.Conclude(3, name, passed, problem);
}

void LongFlightCheck(const Options& options, Reporter& reporter) {
  TimeCheck(options, reporter, "long flight", "3600 steps of 1 s, painted every 10 s",
            [](Session& s, const std::vector<std::string>&, double& t) {
              // An hour of flight; each display is painted 3600 / 10 = 360 times.
              return Fly(s, t, 3600, 1.0, 10);
            });
}

void FocusCheck(const Options& options, Reporter& reporter) {
  TimeCheck(options, reporter, "focus switch",
            "4 focus switches, the cockpit displays closed and opened again each time",
            [](Session& s, const std::vector<std::string>&, double& t) {
              // The second vessel exists before the first steps, so the module has flown with both
              // before the focus moves.
              OBJHANDLE other = s.host.world.AddVessel("Second", Session::Climb(s.earth, 100.0));
              std::optional<std::string> problem = Fly(s, t, 30, 1.0, 5);
              for (int i = 0; i < 4 && !problem && !s.host.Fault(); ++i) {
                // The host's panel is reset: every cockpit display closed, each opened again in
                // its mode for the new focus vessel, and the module told of the new focus.
                const std::size_t open = s.host.displays.OpenCount();
                s.Calling(
                    "the focus switch: StoreStatus, message 2 and the destructor, messages 4 and "
                    "1 and RecallStatus, then opcFocusChanged");
                // The focus goes to the other vessel, back, to the other and back again, so it
                // ends where it began. With 30 steps before the first switch and after each one,
                // the flight lasts 150 s.
                s.host.SwitchFocus(i % 2 == 0 ? other : s.focus);
                if (s.host.Fault()) break;
                // The host reopens each display itself, so a mode that refuses shows only as a
                // smaller number of open displays.
                if (s.host.displays.OpenCount() != open)
                  return std::optional<std::string>("after a focus switch a mode gave no display");
                problem = Fly(s, t, 30, 1.0, 5);
              }
              return problem;
            });
}

void DeleteVesselCheck(const Options& options, Reporter& reporter) {
  TimeCheck(options, reporter, "vessel deleted", "a vessel deleted in flight",
            [](Session& s, const std::vector<std::string>&, double& t) {
              OBJHANDLE other = s.host.world.AddVessel("Second", Session::Climb(s.earth, 100.0));
              std::optional<std::string> problem = Fly(s, t, 30, 1.0, 5);
              if (problem || s.host.Fault()) return problem;
              s.Calling("opcDeleteVessel");
              // The deleted vessel is not the one in focus, so the displays stay open. The flight
              // after it is where a handle the module had kept would be used.
              s.host.RemoveVessel(other);
              return Fly(s, t, 30, 1.0, 5);
            });
}

void PauseCheck(const Options& options, Reporter& reporter) {
  TimeCheck(options, reporter, "pause", "paused and resumed; no step reached the module paused",
            [](Session& s, const std::vector<std::string>&, double& t) {
              std::optional<std::string> problem = Fly(s, t, 20, 1.0, 5);
              if (problem || s.host.Fault()) return problem;
              s.Calling("opcPause(true)");
              s.host.Pause(true);
              std::vector<std::string> pictures;
              // The displays are still painted while paused, but no Timestep is made, so t stands
              // still and the flight later goes on from 20 s.
              for (std::size_t d = 0; d < s.host.displays.OpenCount() && !s.host.Fault(); ++d)
                if ((problem = s.Paint(*s.host.displays.OpenIdAt(d), "", pictures))) return problem;
              s.Calling("opcPause(false)");
              if (!s.host.Fault()) s.host.Pause(false);
              return s.host.Fault() ? std::nullopt : Fly(s, t, 20, 1.0, 5);
            });
}

void TimeAccelerationCheck(const Options& options, Reporter& reporter) {
  TimeCheck(options, reporter, "time acceleration", "x10, x100, x1000 and back to x1",
            [](Session& s, const std::vector<std::string>&, double& t) {
              std::optional<std::string> problem;
              for (double warp : {10.0, 100.0, 1000.0, 1.0}) {
                if (problem || s.host.Fault()) break;
                s.Calling("opcTimeAccChanged");
                s.host.ChangeTimeAcceleration(warp);
                // The step grows with the acceleration: 1, 10, 100 and then 0.1 s. With 20 steps
                // at each rate the flight covers 20 + 200 + 2000 + 2 = 2222 s, and t runs on
                // across the changes.
                if (!s.host.Fault()) problem = Fly(s, t, 20, 0.1 * warp, 5);
              }
              return problem;
            });
}

// ---- level 4: hostile data ----

// Readings the host can report, from the seed: equal values, values a few float spacings apart,
// NaN, infinities, huge and tiny magnitudes.
struct Family {
  const char* name;
  // A plain function pointer, which works because the lambdas in the table capture nothing;
  // whatever a family needs comes in through the generator, the base value and the step number.
  double (*reading)(std::mt19937_64& random, double base, int step);
};

// Goes n floats upwards and returns the value itself for n = 0. At 2^23 neighbouring floats are 1
// apart, so Spacings(8388608, 3) gives 8388611.
double Spacings(float value, int n) {
  float f = value;
  for (int i = 0; i < n; ++i) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// Each entry stresses arithmetic on plotted values in its own way: no range at all, a range of a
// few float spacings, or no usable number. The huge readings are 1e38, 2e38 or 3e38 with either
// sign, still within a float, though the difference of two may not be. The tiny ones, 1e-40 to
// 5e-40, lie below the smallest normal float.
const Family kFamilies[] = {
    {"equal readings", [](std::mt19937_64&, double base, int) { return base; }},
    {"equal readings of 2^23 and more",
     [](std::mt19937_64&, double base, int) { return 8388608.0 + std::floor(base); }},
    {"readings one float spacing apart",
     [](std::mt19937_64&, double base, int step) {
       // Alternates between the base and the next float above it, so the range of the readings is
       // one spacing, the smallest that is not zero.
       return Spacings(static_cast<float>(base), step % 2);
     }},
    {"readings a few float spacings apart",
     [](std::mt19937_64& random, double base, int) {
       return Spacings(static_cast<float>(base), static_cast<int>(random() % 4));
     }},
    {"NaN readings",
     [](std::mt19937_64& random, double base, int) {
       return random() % 3 == 0 ? std::numeric_limits<double>::quiet_NaN() : base;
     }},
    {"infinite readings",
     [](std::mt19937_64& random, double base, int) {
       const double inf = std::numeric_limits<double>::infinity();
       // The sign is drawn only when the first draw gives an infinity, so the number of draws per
       // reading varies.
       return random() % 3 == 0 ? (random() % 2 == 0 ? inf : -inf) : base;
     }},
    {"huge readings",
     [](std::mt19937_64& random, double, int) {
       return (random() % 2 == 0 ? 1.0 : -1.0) * 1e38 * (1.0 + static_cast<double>(random() % 3));
     }},
    {"tiny readings", [](std::mt19937_64& random, double,
                         int) { return 1e-40 * static_cast<double>(1 + random() % 5); }},
};

void HostileReadingsCheck(const Options& options, Reporter& reporter) {
  for (const Family& family : kFamilies) {
    Session s(options, reporter);
    const std::string name = std::string("hostile data: ") + family.name;
    s.Subject(name);
    if (!s.Load(4, name)) return;
    std::vector<std::string> modes;
    if (!OpenEveryMode(s, modes) && !s.host.Fault()) {
      s.Conclude(4, name, "", "a mode gave no display");
      continue;
    }
    // Seeded anew for each family, so each starts from the same base and can be repeated from the
    // seed alone. Plain % is used on mt19937_64, whose sequence the standard fixes, while the
    // results of the library's distributions may differ between implementations.
    std::mt19937_64 random(options.seed);
    // The first draw gives a base between 1 and 142858, seldom a whole number, so it usually needs
    // rounding to fit a float.
    const double base = 1.0 + static_cast<double>(random() % 1000000) / 7.0;
    std::optional<std::string> problem;
    std::vector<std::string> pictures;
    for (int step = 1; step <= 1200 && !s.host.Fault() && !problem; ++step) {
      simhost::Ambient& ambient = s.host.world.AmbientOf(s.focus);
      ambient.surfaceRef = s.earth;
      ambient.atmRef = s.earth;
      // The four readings draw from one generator in this order; swapping two lines would change
      // the data a given seed stands for.
      ambient.altitude = family.reading(random, base, step);
      ambient.temperature = family.reading(random, base, step);
      ambient.pressure = family.reading(random, base, step);
      ambient.density = family.reading(random, base, step);
      s.Calling("opcPreStep and opcPostStep");
      s.host.Timestep(step, 1.0);
      // Painted on steps 50, 100 and so on up to 1200, that is 24 times for each display.
      if (step % 50 != 0) continue;
      for (std::size_t d = 0; d < s.host.displays.OpenCount() && !s.host.Fault() && !problem; ++d)
        problem = s.Paint(*s.host.displays.OpenIdAt(d), "", pictures);
    }
    // The seed is part of the result, so that a failure can be run again with the same readings.
    s.Conclude(4, name, "1200 steps of 1 s from seed " + std::to_string(options.seed), problem);
  }
}

void ManyDisplaysCheck(const Options& options, Reporter& reporter) {
  Session s(options, reporter);
  if (!s.Load(4, "many displays")) return;
  std::optional<std::string> problem;
  std::vector<std::string> pictures;
  constexpr int kDisplays = 40;
  // All modes share one session, so the displays add up: two modes make 80 open at once.
  for (const std::string& mode : s.ModeNames()) {
    for (int i = 0; i < kDisplays && !s.host.Fault() && !problem; ++i) {
      s.Calling("the handler, messages 4 and 1");
      if (!s.host.OpenDisplay(mode, kSize, kSize) && !s.host.Fault())
        problem = "display " + std::to_string(i + 1) + " of \"" + mode + "\" was not given";
    }
  }
  // Painting starts only when all the displays are open, so that one which disturbed another's
  // data has already done so.
  for (std::size_t d = 0; d < s.host.displays.OpenCount() && !s.host.Fault() && !problem; ++d)
    problem = s.Paint(*s.host.displays.OpenIdAt(d), "", pictures);
  if (!s.host.Fault() && !problem) {
    s.Calling("StoreStatus, message 2 and the destructor");
    s.host.displays.CloseAll();
  }
  s.Conclude(4, "many displays", std::to_string(kDisplays) + " displays of each mode at once",
             problem);
}

}  // namespace

const std::vector<Check>& AllChecks() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The order of the rows is the order of running. A row's name need not be the name of its
  // results: "hostile data" gives one result per family and most level 2 rows one per mode, each
  // with its own name.
  static const std::vector<Check> checks = {
      {1, "load", LoadCheck},
      {1, "modes", ModesCheck},
      {1, "unload", UnloadCheck},
      {1, "load again", LoadAgainCheck},
      {2, "open", OpenCheck},
      {2, "paint", PaintCheck},
      {2, "buttons", ButtonsCheck},
      {2, "keys", KeysCheck},
      {2, "input box", InputBoxCheck},
      {2, "mode switch", SwitchCheck},
      {2, "close and reopen", ReopenCheck},
      {2, "graph array", GraphArrayCheck},
      {2, "immediate keys", ImmediateKeysCheck},
      {2, "scenario save", ScenarioSaveCheck},
      {2, "scenario load", ScenarioLoadCheck},
      {3, "long flight", LongFlightCheck},
      {3, "focus switch", FocusCheck},
      {3, "vessel deleted", DeleteVesselCheck},
      {3, "pause", PauseCheck},
      {3, "time acceleration", TimeAccelerationCheck},
      {4, "hostile data", HostileReadingsCheck},
      {4, "many displays", ManyDisplaysCheck},
  };
  return checks;
}

}  // namespace validate
