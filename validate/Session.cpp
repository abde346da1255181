/*
 * Prepares the host for one check, loads the module into it and turns what the host recorded into
 * results for the reporter. The host is one shared object, reset at both ends of a session, so two
 * sessions must not overlap. Steps that enter the module are announced through Calling first, so
 * that a death inside them can be named. Paint hands back a problem for Conclude to report, but
 * leaves a host fault for Conclude to read itself. Calls to unmodelled exports gather in a shared
 * list that Conclude empties into its result.
 */
#include "Session.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Picture.h"
#include "simhost/UnmodelledExports.h"

namespace validate {

namespace {

// "undefined symbol: _ZN4VESSEL9GetMassEv" as the host's own name, VESSEL::GetMass().
std::string Demangled(const std::string& error) {
  const std::string marker = "undefined symbol: ";
  const std::size_t at = error.find(marker);
  // An error of another form, a missing file say, is passed on unchanged.
  if (at == std::string::npos) return error;
  std::string symbol = error.substr(at + marker.size());
  // The loader may add more text after the symbol, which would make the demangling fail.
  const std::size_t end = symbol.find_first_of(" ,\n");
  if (end != std::string::npos) symbol.resize(end);
  int status = 0;
  // The demangler allocates its result with malloc, so free releases it. A plain C name is not a
  // mangled one: the status is then not 0 and the symbol is shown as it stands.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
  const std::string shown = status == 0 && name ? name.get() : symbol;
  return "the module imports " + shown +
         ", which the host does not export: the host's loader refuses the module";
}

// Goes by the wording of the fault: whatever does not start with the hang phrase counts as a
// crash.
FailureKind KindOfFault(const std::string& fault) {
  if (fault.rfind("the host would hang", 0) == 0) return FailureKind::WouldHang;
  return FailureKind::WouldCrash;
}

}  // namespace

// "Map/2 A" becomes "Map-2-A". Different names can give the same part, as "A/B" and "A B" do, and
// an empty text gives "mode".
std::string FileNamePart(const std::string& text) {
  std::string part;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    part.push_back(plain ? c : '-');
  }
  return part.empty() ? "mode" : part;
}

Session::Session(const Options& opts, Reporter& rep)
    : host(simhost::Host::Get()), options(opts), reporter(rep) {
  host.Reset();
  host.startsModuleInInitLib = true;  // as the released hosts start a module
  host.release = opts.host;
  earth = host.world.AddBody("Earth");
  // Earth must exist first, as the ambient values carry its handle. At t = 0 they are those of the
  // ground: 288.15 K, 101325 Pa and about 1.225 kg/m³.
  focus = host.world.AddVessel("Validator", Climb(earth, 0.0));
  host.world.SetFocus(focus);
  // Drops calls recorded before this point, which would otherwise appear as notes on this
  // session's first result.
  simhost::ResetUnmodelledCalls();
}

Session::~Session() {
  // A check that ended on a fault may leave modes registered: unloading then reports it again,
  // which concerns nobody any more.
  host.Reset();
}

simhost::Ambient Session::Climb(OBJHANDLE earth, double t) {
  // A climb at 50 m/s through the lower atmosphere: every reading changes from step to step.
  const double altitude = 50.0 * t;
  // The lower limit is reached at 11000 m, that is at t = 220 s; from there on only altitude,
  // pressure and density change.
  const double temperature = std::max(216.65, 288.15 - 0.0065 * altitude);
  const double pressure = 101325.0 * std::exp(-altitude / 8500.0);
  // The ideal gas law for dry air. At t = 100 s the altitude is 5000 m, the temperature 255.65 K,
  // the pressure about 56270 Pa and the density about 0.767 kg/m³.
  const double density = pressure / (287.05 * temperature);
  return {earth, earth, altitude, temperature, pressure, density};
}

bool Session::Load(int level, const std::string& check) {
  std::string error;
  Calling("DllMain, InitLib and InitModule");
  if (host.LoadModule(options.module, error)) return true;
  // Reported once, by the load check; every other check that needs the module is skipped.
  if (check != "load") {
    Skip(level, check, "the module does not load (see the load check)");
    return false;
  }
  Result result;
  result.level = level;
  result.name = check;
  result.outcome = Outcome::Failed;
  result.kind = FailureKind::CannotLoad;
  result.detail = Demangled(error);
  reporter.Report(result);
  return false;
}

std::vector<std::string> Session::ModeNames() const {
  std::vector<std::string> names;
  for (const simhost::RegisteredMode& mode : host.displays.Modes()) names.push_back(mode.name);
  return names;
}

std::vector<std::string> Session::JournalExcerpt() const {
  const std::vector<std::string>& lines = host.journal.Lines();
  // The lines up to the first fault, the last dozen of them.
  std::size_t end = lines.size();
  // With the first fault at index 20, `end` is 21 and `begin` 9, which gives twelve lines closing
  // with the fault. Without a fault the excerpt is the journal's last twelve lines.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("FAULT ", 0) == 0) {
      end = i + 1;
      break;
    }
  }
  // The test keeps the unsigned subtraction from wrapping when there are fewer than twelve lines.
  const std::size_t begin = end > 12 ? end - 12 : 0;
  return {lines.begin() + static_cast<std::ptrdiff_t>(begin),
          lines.begin() + static_cast<std::ptrdiff_t>(end)};
}

// A host fault outranks `problem`, so a finding of the check cannot hide a crash or hang;
// `problemKind` counts only when there is no fault. The pictures are kept on a failure too.
bool Session::Conclude(int level, const std::string& name, const std::string& passed,
                       std::optional<std::string> problem, FailureKind problemKind,
                       std::vector<std::string> pictures) {
  Result result;
  result.level = level;
  result.name = name;
  result.pictures = std::move(pictures);
  if (const auto& fault = host.Fault()) {
    result.outcome = Outcome::Failed;
    result.kind = KindOfFault(*fault);
    result.detail = *fault;
  } else if (problem) {
    result.outcome = Outcome::Failed;
    result.kind = problemKind;
    result.detail = *problem;
  } else {
    // The outcome stays at Result's default, which has to be Passed for the return value below to
    // be true.
    result.detail = passed;
  }
  if (result.outcome == Outcome::Failed) result.journal = JournalExcerpt();
  // The unmodelled exports called since the last result are this one's.
  for (const simhost::UnmodelledCall& call : simhost::UnmodelledCalls())
    result.notes.push_back(simhost::Describe(call));
  // Cleared only after the notes are copied, so that the next result does not repeat them.
  simhost::ResetUnmodelledCalls();
  reporter.Report(result);
  return result.outcome == Outcome::Passed;
}

void Session::Skip(int level, const std::string& name, const std::string& why) {
  Result result;
  result.level = level;
  result.name = name;
  result.outcome = Outcome::Skipped;
  result.detail = why;
  reporter.Report(result);
}

// An empty return does not prove a good paint: it also stands for a host fault, so the caller has
// to go on to Conclude, which reads the fault.
std::optional<std::string> Session::Paint(int display, const std::string& pictureName,
                                          std::vector<std::string>& pictures) {
  Calling(host.displays.Get(display).isMfd2 ? "Update (slot 11, with a Sketchpad)"
                                            : "Update (slot 1, with an HDC)");
  const simhost::Canvas& canvas = host.displays.Paint(display);
  // After a fault the module is not asked for button labels, and no picture is written.
  if (host.Fault()) return std::nullopt;
  if (options.outDir && !pictureName.empty()) {
    Calling("ButtonLabel (for the picture's panel)");
    std::string error;
    const std::string path = *options.outDir + "/" + pictureName + ".png";
    if (WritePicture(host.displays.Get(display), path, error)) {
      // The picture is written before the check for stray drawing, so a display that fails that
      // check still has its picture listed.
      pictures.push_back(path);
    } else {
      return "its picture could not be written: " + error;
    }
  }
  if (!canvas.outside.empty()) {
    std::string where = "draws outside its display: " + canvas.outside.front();
    // With three entries, the text names the first and adds "(and 2 more)".
    if (canvas.outside.size() > 1)
      where += " (and " + std::to_string(canvas.outside.size() - 1) + " more)";
    return where;
  }
  return std::nullopt;
}

}  // namespace validate
