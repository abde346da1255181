// One check's stand-in host: a fresh host set up as the released hosts behave (the module started
// from InitLib, the chosen release's Sketchpad), a small world to fly in, the module loaded, and
// the helpers that turn what the host saw into results.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Check.h"
#include "simhost/Host.h"

namespace validate {

class Session {
 public:
  Session(const Options& options, Reporter& reporter);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  simhost::Host& host;
  const Options& options;
  Reporter& reporter;
  OBJHANDLE earth = nullptr;
  OBJHANDLE focus = nullptr;  // the vessel "Validator"

  // Loads the module; false, with a CannotLoad result reported under `check`, when it cannot.
  bool Load(int level, const std::string& check);
  // The names of the modes the module registered.
  std::vector<std::string> ModeNames() const;

  // What the host calls next, for the watchdog and the crash report.
  void Calling(const std::string& call) { reporter.Calling(call); }
  void Subject(const std::string& name) { reporter.Subject(name); }

  // Reports `name` as failed when the host saw a fault (a would-hang or would-crash) or when
  // `problem` is given; passed with `passed` otherwise. Returns whether it passed.
  bool Conclude(int level, const std::string& name, const std::string& passed,
                std::optional<std::string> problem = std::nullopt,
                FailureKind problemKind = FailureKind::Misbehaves,
                std::vector<std::string> pictures = {});
  void Skip(int level, const std::string& name, const std::string& why);

  // Paints the display as the host does and checks what it drew; a picture when asked for.
  // Returns a problem with the paint, if any.
  std::optional<std::string> Paint(int display, const std::string& pictureName,
                                   std::vector<std::string>& pictures);

  // The ambient values of a vessel climbing through Earth's atmosphere at time t.
  static simhost::Ambient Climb(OBJHANDLE earth, double t);

 private:
  std::vector<std::string> JournalExcerpt() const;
};

// "Corvane" as a file name part: letters and digits kept, everything else '-'.
std::string FileNamePart(const std::string& text);

}  // namespace validate
