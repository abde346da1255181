/*
 * Checks a module from its bytes and collects the verdicts as a list of Check lines.
 * CheckModuleFile reads the file and CheckModuleImage takes bytes already in memory; both hand
 * them to a Checker, whose Run picks the PE or the ELF path by how the image starts. Each path
 * first copies the parsed tables into the shared report, because the later checks read them from
 * there and add to its missing list. A path that must stop early adds skipped lines in place of
 * the checks it could not make.
 */
#include "StaticCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

#include "ByteReader.h"
#include "ElfImage.h"
#include "HostExports.h"
#include "PeImage.h"
#include "RuntimeLibraries.h"
#include "Undecorate.h"

namespace validate::static_check {

namespace {

// 512u << 20 is 536870912 bytes. Both readers compare the size with it before they allocate a
// buffer, so a huge file costs no memory.
constexpr std::uintmax_t kMaxFileSize = 512u << 20;

// The callbacks the hosts look up in a module by name, in the order a report lists them.
constexpr std::array<std::string_view, 15> kEntryPoints = {"InitModule",
                                                           "opcDLLInit",
                                                           "ExitModule",
                                                           "opcDLLExit",
                                                           "opcPreStep",
                                                           "opcPostStep",
                                                           "opcTimestep",
                                                           "opcFocusChanged",
                                                           "opcTimeAccChanged",
                                                           "opcDeleteVessel",
                                                           "opcPause",
                                                           "opcOpenRenderViewport",
                                                           "opcCloseRenderViewport",
                                                           "GetModuleVersion",
                                                           "ModuleDate"};

// An empty list gives an empty string, and a single item comes back without a separator.
std::string Join(const std::vector<std::string>& items, std::string_view separator = ", ") {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Compares without regard to case, as Windows does with DLL names. The sizes are compared first
// because std::equal here reads as many characters of b as a has.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string ArchName(Arch arch) { return arch == Arch::kX86 ? "x86" : "x64"; }

// The host's exports of one architecture as normalised signatures, as they are and without their
// results' const: what the host's undecorated list can say of a name.
struct Signatures {
  // Signatures with the result type just as undecorating gives it.
  std::set<std::string> exact;
  // The same signatures passed through WithoutResultConst. A hit here but not in exact means that
  // only that const stands between the import and the host's name.
  std::set<std::string> withoutResultConst;
};

// Undecorating a whole export list is slow work, so the sets for both architectures are built
// once, at the first call, and kept in function statics. The returned reference therefore stays
// valid for the rest of the run.
const Signatures& HostSignatures(Arch arch) {
  static const auto make = [](Arch a) {
    Signatures signatures;
    for (std::string_view name : HostExportNames(a)) {
      const std::string signature = NormalisedSignature(Undecorate(name));
      signatures.exact.insert(signature);
      signatures.withoutResultConst.insert(WithoutResultConst(signature));
    }
    return signatures;
  };
  static const Signatures x86 = make(Arch::kX86);
  static const Signatures x64 = make(Arch::kX64);
  return arch == Arch::kX86 ? x86 : x64;
}

// True when the import differs from a host export only in the const of its pointer result.
bool DiffersOnlyInResultConst(Arch arch, const std::string& readable) {
  const Signatures& host = HostSignatures(arch);
  const std::string signature = NormalisedSignature(readable);
  // Both halves are needed: a signature found in exact has no difference to report, and one absent
  // from the stripped set differs in more than the const.
  return host.exact.count(signature) == 0 &&
         host.withoutResultConst.count(WithoutResultConst(signature)) != 0;
}

// Holds the state of one check run. Run and TakeReport move the report out, so an instance serves
// for one module. SetOrigin has to come before Run if an ELF run path with $ORIGIN is to resolve
// to the module's folder.
class Checker {
 public:
  Checker(std::string_view name, const StaticOptions& options) : name_(name), options_(options) {}

  // Lines keep the order of the calls, and one check name may occur several times, for example one
  // "host imports" line for each missing name.
  void Add(std::string check, Outcome outcome, std::string line) {
    report_.checks.push_back({std::move(check), outcome, std::move(line)});
  }

  // Names the checks that need the file's tables. "file" and "machine" are left to the caller,
  // which gives each its own outcome.
  void SkipTables(const std::string& why) {
    for (const char* check : {"entry points", "imports", "host imports", "runtime"}) {
      Add(check, Outcome::kSkipped, "not checked: " + why);
    }
  }

  StaticReport Run(std::span<const std::uint8_t> image) {
    const ByteReader reader(image);
    if (LooksLikePe(reader)) {
      report_.format = FileFormat::kPe;
      CheckPe(reader);
    } else if (LooksLikeElf(reader)) {
      report_.format = FileFormat::kElf;
      CheckElf(reader);
    } else {
      Add("file", Outcome::kFailed,
          name_ + " is neither a Windows DLL (PE) nor an ELF shared object (" +
              std::to_string(image.size()) + " bytes)");
      Add("machine", Outcome::kSkipped, "not checked: the file's format is unknown");
      SkipTables("the file's format is unknown");
    }
    // A member is not moved implicitly on return; without std::move the whole report would be
    // copied.
    return std::move(report_);
  }

  StaticReport TakeReport() { return std::move(report_); }

 private:
  // ---- Windows DLLs ----

  void CheckPe(const ByteReader& reader) {
    PeReadResult read = ReadPe(reader);
    if (!read.image) {
      Add("file", Outcome::kFailed, name_ + " " + read.error);
      Add("machine", Outcome::kSkipped, "not checked: the file could not be read");
      SkipTables("the file could not be read");
      return;
    }
    const PeImage& pe = *read.image;
    // A program fails here, but its tables were read, so the remaining checks still run and the
    // report shows all that is wrong at once.
    if (!pe.isDll) {
      Add("file", Outcome::kFailed,
          name_ + " is a Windows program, not a DLL: the host loads plug-ins with LoadLibrary");
    } else {
      Add("file", Outcome::kPassed,
          name_ + " is a Windows DLL (" + std::string(pe.pe32Plus ? "PE32+" : "PE32") + ")");
    }
    // Filled before the checks below, since CheckImportList, CheckHostImports and CheckRuntimes
    // read the report and not the PeImage.
    report_.exports = pe.exports;
    report_.libraries = pe.libraries;
    for (const PeImport& import : pe.imports) {
      // An import by ordinal has no name, so ordinal 12 is written "#12". CheckHostImports
      // recognises it by that first character, and it is not sent through Undecorate.
      const std::string name = import.ordinal ? "#" + std::to_string(*import.ordinal) : import.name;
      report_.imports.push_back({import.library, name, import.ordinal ? name : Undecorate(name)});
    }
    const bool machineFits = CheckPeMachine(pe);
    CheckEntryPoints(report_.exports);
    CheckImportList();
    // Comparing the names of a module for the wrong machine would list nearly every host import as
    // missing and bury the real cause. The entry point, import and runtime checks still say
    // something useful, so they run either way.
    if (machineFits) {
      CheckHostImports(pe);
    } else {
      Add("host imports", Outcome::kSkipped,
          "not checked: a module of another machine cannot be loaded by " + Host());
    }
    CheckRuntimes();
  }

  std::string Host() const { return HostName(options_.host, options_.arch); }

  // Adds one "machine" line and returns whether the host's export table is worth comparing with
  // the imports.
  bool CheckPeMachine(const PeImage& pe) {
    const std::string machine = PeMachineName(pe.machine);
    // Tested before the module itself, because this choice of options fails whatever the module is
    // built for.
    if (options_.host == HostRelease::k2016 && options_.arch == Arch::kX64) {
      Add("machine", Outcome::kFailed,
          "the 2016 host is 32-bit (x86) only: there is no x64 host of that release to load a "
          "module for");
      return false;
    }
    const std::uint16_t wanted = options_.arch == Arch::kX86 ? kPeMachineI386 : kPeMachineAmd64;
    // The machine number and the optional header must agree with the choice: x86 wants 0x014c with
    // PE32, x64 wants 0x8664 with PE32+. A header that mixes the two is refused as well.
    if (pe.machine != wanted || pe.pe32Plus != (options_.arch == Arch::kX64)) {
      Add("machine", Outcome::kFailed,
          name_ + " is built for " + machine + ", and " + Host() + " loads only " +
              PeMachineName(wanted) + " DLLs: the Windows loader refuses it");
      return false;
    }
    Add("machine", Outcome::kPassed, name_ + " is built for " + machine + ", as " + Host() + " is");
    return true;
  }

  // ---- what both formats export ----

  void CheckEntryPoints(const std::vector<std::string>& exports) {
    // Follows the order of kEntryPoints and not that of the export table, so the report lists them
    // alike for each module.
    std::vector<std::string> found;
    for (std::string_view entry : kEntryPoints) {
      if (Contains(exports, entry)) found.emplace_back(entry);
    }
    // Either of the two is enough to start the module.
    const bool starts = Contains(found, "InitModule") || Contains(found, "opcDLLInit");
    if (!starts) {
      std::string line =
          name_ + " exports neither InitModule nor opcDLLInit: the host never starts it";
      // A C++ or __stdcall name in its place is not found by the host's lookup by plain name.
      for (const std::string& name : exports) {
        // A search for a part of the name catches decorated forms: "_InitModule@4" contains
        // "InitModule" though it is not equal to it. The first such export is quoted and the loop
        // stops, as one example shows the cause.
        if (name.find("InitModule") != std::string::npos ||
            name.find("opcDLLInit") != std::string::npos) {
          line +=
              "; it exports " + name + " (" + Undecorate(name) +
              "), which a lookup by the plain name does not find: declare it extern \"C\" __cdecl";
          break;
        }
      }
      Add("entry points", Outcome::kFailed, line);
    } else {
      Add("entry points", Outcome::kPassed,
          name_ + " exports the host entry points " + Join(found));
    }
    // This adds a second "entry points" line beside the one above. It is a warning only when the
    // module has no step callback that the newer hosts call.
    if (Contains(found, "opcTimestep")) {
      if (Contains(found, "opcPreStep") || Contains(found, "opcPostStep")) {
        Add("entry points", Outcome::kPassed,
            "its opcTimestep is never called by the 2016 and 2024 hosts (only by earlier ones): "
            "its time step runs in opcPreStep or opcPostStep");
      } else {
        Add("entry points", Outcome::kWarning,
            "it exports opcTimestep, which the 2016 and 2024 hosts never call, and neither "
            "opcPreStep nor opcPostStep: its time step never runs in them");
      }
    }
  }

  void CheckImportList() {
    // Tests the libraries and not the imports, so a DLL listed without any function still appears
    // in the line, with a count of 0.
    if (report_.libraries.empty()) {
      Add("imports", Outcome::kPassed, name_ + " imports nothing");
      return;
    }
    std::vector<std::string> counts;
    for (const std::string& library : report_.libraries) {
      const auto count = std::count_if(report_.imports.begin(), report_.imports.end(),
                                       [&](const ModuleImport& i) { return i.library == library; });
      counts.push_back(library + " (" + std::to_string(count) + ")");
    }
    Add("imports", Outcome::kPassed, name_ + " imports from " + Join(counts));
  }

  // Each import from Orbiter.exe takes one of four ways: by ordinal it fails, by a name in the
  // host's list it passes silently, differing only in a result's const it warns, and otherwise it
  // fails as missing. The PeImage is needed besides the report because ModuleImport does not carry
  // delayLoaded.
  void CheckHostImports(const PeImage& pe) {
    std::size_t fromHost = 0;
    std::size_t ambiguous = 0;
    bool delayed = false;
    for (const ModuleImport& import : report_.imports) {
      if (!SameName(import.library, "Orbiter.exe")) continue;
      ++fromHost;
      if (import.name.starts_with('#')) {
        Add("host imports", Outcome::kFailed,
            "imports ordinal " + import.name.substr(1) + " from Orbiter.exe, which " + Host() +
                " exports by name only: which function it binds to changes with every build of the "
                "host");
        report_.missing.push_back(import);
        continue;
      }
      // The decorated name is compared first, and the signatures are consulted only when that
      // finds nothing.
      if (HostExports(options_.arch, import.name)) continue;
      if (DiffersOnlyInResultConst(options_.arch, import.readable)) {
        Add("host imports", Outcome::kWarning,
            "imports " + import.readable +
                ", which the host exports with or without the const "
                "of its result: its export list cannot tell which (the stand-in exports it "
                "without)");
        // Such an import is not put in missing, because the host may well have it. The count is
        // kept so that the closing line does not claim that every import was found.
        ++ambiguous;
        continue;
      }
      report_.missing.push_back(import);
      // A name unknown to the chosen host but known to the other architecture's points to the
      // wrong import library at link time, which is easier to put right than a function that does
      // not exist.
      const Arch other = options_.arch == Arch::kX86 ? Arch::kX64 : Arch::kX86;
      const std::string decoration = HostExports(other, import.name)
                                         ? " (the " + ArchName(other) +
                                               " host's name for it: the module was built against "
                                               "the " +
                                               ArchName(other) + " import library)"
                                         : std::string{};
      Add("host imports", Outcome::kFailed,
          "imports " + import.readable + ", which " + Missing() + decoration);
    }
    // Read from the parsed image. One delayed import from the host is enough for the single
    // warning at the end.
    for (const PeImport& import : pe.imports)
      delayed = delayed || (import.delayLoaded && SameName(import.library, "Orbiter.exe"));
    // A passed line is added when nothing comes from the host or when each name was found. After a
    // failure or an ambiguous name neither applies, and the lines already added stand alone.
    if (fromHost == 0) {
      Add("host imports", Outcome::kPassed, name_ + " imports nothing from Orbiter.exe");
    } else if (report_.missing.empty() && ambiguous == 0) {
      Add("host imports", Outcome::kPassed,
          "every one of its " + std::to_string(fromHost) +
              " imports from Orbiter.exe is among the " +
              std::to_string(HostExportNames(options_.arch).size()) + " names " + Host() +
              " exports");
    }
    if (delayed) {
      Add("host imports", Outcome::kWarning,
          "it imports from Orbiter.exe with delayed loading: the host is the process itself, and a "
          "missing name fails only at its first call");
    }
  }

  // Completes a sentence that begins "imports ..., which ". For the 2024 host the wording is more
  // careful, because the list it is compared with holds the 2016 host's names.
  std::string Missing() const {
    if (options_.host == HostRelease::k2016) return "the 2016 host does not export";
    return Host() +
           " does not export among the 2016 host's names, which it keeps (its later "
           "additions are not known here: under the stand-in such a call aborts)";
  }

  void CheckRuntimes() {
    std::vector<std::string> system;
    for (const std::string& library : report_.libraries) {
      const LibraryClass kind = ClassifyLibrary(library, options_.arch);
      switch (kind.kind) {
        case LibraryKind::kHost:
          break;
        case LibraryKind::kWindows:
          // Windows' own DLLs are gathered for one closing line, while each of the other kinds
          // gets a line of its own.
          system.push_back(library);
          break;
        case LibraryKind::kVisualCppRuntime:
        case LibraryKind::kUniversalCrt:
          // The provider text of the Universal C Runtime is already a full phrase ("the Universal
          // C Runtime: part of ..."), so "which comes with " is put only before that of a Visual
          // C++ runtime.
          Add("runtime", Outcome::kWarning,
              "needs " + library + ", " +
                  (kind.kind == LibraryKind::kUniversalCrt ? "" : "which comes with ") +
                  kind.provider +
                  ": a pilot without it cannot load the module (or link the "
                  "runtime statically, /MT)");
          break;
        case LibraryKind::kDebugRuntime:
          Add("runtime", Outcome::kFailed,
              "needs " + library + ", a Visual C++ debug runtime that only a machine with " +
                  kind.provider + " has: build the module for release");
          break;
        case LibraryKind::kOther:
          Add("runtime", Outcome::kWarning,
              "needs " + library +
                  ", which neither Windows nor the host provides: it must be "
                  "installed with the module, where the loader finds it");
          break;
      }
    }
    // Without a Windows library there is no passed line, so a module that imports nothing gets no
    // "runtime" line at all.
    if (!system.empty()) {
      Add("runtime", Outcome::kPassed, "needs only these of Windows' own DLLs: " + Join(system));
    }
  }

  // ---- ELF shared objects (the Linux stand-in host's modules) ----

  void CheckElf(const ByteReader& reader) {
    ElfReadResult read = ReadElf(reader);
    if (!read.image) {
      Add("file", Outcome::kFailed, name_ + " " + read.error);
      Add("machine", Outcome::kSkipped, "not checked: the file could not be read");
      SkipTables("the file could not be read");
      return;
    }
    const ElfImage& elf = *read.image;
    // 3 is ET_DYN, the ELF type of a shared object. Another type fails this check, but the machine
    // check and those after it still go on.
    if (elf.type != 3) {
      Add("file", Outcome::kFailed,
          name_ + " is an ELF file but not a shared object (type " + std::to_string(elf.type) +
              "): the stand-in host loads modules with dlopen");
    } else {
      Add("file", Outcome::kPassed,
          name_ +
              " is an ELF shared object: a module for the Linux stand-in host (the released "
              "hosts load only Windows DLLs)");
    }
    // The architecture in the options counts as well as the file: an x86-64 object checked with
    // kX86 fails here. As kX86 is the default of StaticOptions, a caller must set kX64 for an ELF
    // module.
    if (!elf.is64Bit || elf.machine != kElfMachineX86_64 || options_.arch != Arch::kX64) {
      Add("machine", Outcome::kFailed,
          name_ + " is built for " + ElfMachineName(elf.machine) +
              (elf.is64Bit ? "" : " (32-bit)") + ", and the stand-in host is built for x86-64" +
              (options_.arch == Arch::kX86 ? " (an ELF module is checked as x64, not x86)" : ""));
      for (const char* check : {"entry points", "imports", "host imports", "runtime"}) {
        Add(check, Outcome::kSkipped, "not checked: a module of another machine");
      }
      return;
    }
    Add("machine", Outcome::kPassed, name_ + " is built for x86-64, as the stand-in host is");
    // The report takes these tables only once the machine fits; after the return above they stay
    // empty.
    report_.exports = elf.defined;
    report_.libraries = elf.needed;
    CheckEntryPoints(report_.exports);
    for (const ElfSymbol& symbol : elf.undefined) {
      report_.imports.push_back({symbol.library, symbol.name, Undecorate(symbol.name)});
    }
    // Passes whatever the number is, since undefined symbols are normal in a shared object.
    // CheckElfSymbols decides whether something defines them.
    Add("imports", Outcome::kPassed,
        name_ + " leaves " + std::to_string(elf.undefined.size()) +
            " symbols to the loading process" +
            (elf.needed.empty() ? std::string{} : " and needs " + Join(elf.needed)));
    CheckElfSymbols(elf);
  }

  // Reads the defined symbols of a shared library into `into`; false when it cannot be read.
  static bool AddLibrarySymbols(const std::filesystem::path& path, std::set<std::string>& into,
                                std::vector<std::string>* needed) {
    // The overload with an error code reports a missing or unreadable file as a value, which
    // becomes false here instead of an exception.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // Also fails when the file could not be opened or holds fewer bytes than its size promised, so
    // a partly filled buffer is not parsed.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
      return false;
    const ElfReadResult read = ReadElf(ByteReader(bytes));
    if (!read.image) return false;
    // Both outputs are touched only after the library has been read in full; a false result leaves
    // them as they were.
    into.insert(read.image->defined.begin(), read.image->defined.end());
    if (needed != nullptr)
      needed->insert(needed->end(), read.image->needed.begin(), read.image->needed.end());
    return true;
  }

  std::optional<std::filesystem::path> FindLibrary(const std::string& library,
                                                   const std::vector<std::string>& runPath) const {
    // A name with a slash is a path and is not searched for, as the dynamic linker treats it.
    if (library.find('/') != std::string::npos) return std::filesystem::path(library);
    std::vector<std::filesystem::path> folders;
    for (std::string folder : runPath) {
      // "$ORIGIN" has 7 characters, so substr(7) keeps what follows: with the module in /opt/mod,
      // "$ORIGIN/../lib" becomes "/opt/mod/../lib". The loop variable is a copy, and the run path
      // itself stays unchanged.
      if (folder.starts_with("$ORIGIN")) folder = origin_.string() + folder.substr(7);
      folders.emplace_back(folder);
    }
    folders.insert(folders.end(), options_.librarySearchPath.begin(),
                   options_.librarySearchPath.end());
    // The first folder that has the file wins, so a library in the module's run path hides one of
    // the same name in the search folders of the options.
    for (const auto& folder : folders) {
      std::error_code error;
      if (std::filesystem::is_regular_file(folder / library, error)) return folder / library;
    }
    return std::nullopt;
  }

  void CheckElfSymbols(const ElfImage& elf) {
    if (options_.standInLibrary.empty()) {
      Add("host imports", Outcome::kSkipped, "not checked: no stand-in host library was given");
      Add("runtime", Outcome::kSkipped, "not checked: no stand-in host library was given");
      return;
    }
    std::set<std::string> provided;
    std::vector<std::string> pending = elf.needed;
    if (!AddLibrarySymbols(options_.standInLibrary, provided, &pending)) {
      const std::string why = "not checked: the stand-in host library " +
                              options_.standInLibrary.string() + " cannot be read";
      Add("host imports", Outcome::kSkipped, why);
      Add("runtime", Outcome::kSkipped, why);
      return;
    }
    // The libraries the module and the stand-in need, and theirs, as the dynamic linker's global
    // scope holds them (a bounded number of them).
    std::set<std::string> visited;
    std::vector<std::string> unfound;
    // Takes libraries from the end of the list. The order does not matter, because provided is a
    // set and only asks whether a symbol is defined somewhere.
    while (!pending.empty() && visited.size() < 128) {
      const std::string library = pending.back();
      pending.pop_back();
      // A library needed by several others is read once, and libraries that need each other do not
      // keep the loop going.
      if (!visited.insert(library).second) continue;
      const auto path = FindLibrary(library, elf.runPath);
      if (!path || !AddLibrarySymbols(*path, provided, &pending)) {
        // Only a library the module names itself gets a failure line. One missing further down
        // shows through the symbols that then stay undefined.
        if (Contains(elf.needed, library)) unfound.push_back(library);
      }
    }
    for (const std::string& library : unfound) {
      Add("runtime", Outcome::kFailed,
          "needs " + library + ", which is not found: dlopen refuses the module");
    }
    if (unfound.empty()) Add("runtime", Outcome::kPassed, "finds every library it needs");
    for (const ElfSymbol& symbol : elf.undefined) {
      // The dynamic linker lets a weak symbol stay unresolved, so its absence does not stop the
      // module from loading.
      if (symbol.weak || provided.count(symbol.name) != 0) continue;
      const ModuleImport import{symbol.library, symbol.name, Undecorate(symbol.name)};
      report_.missing.push_back(import);
      Add("host imports", Outcome::kFailed,
          "needs " + import.readable +
              ", which the host does not export and no library it needs defines: dlopen refuses "
              "the module");
    }
    // On the ELF path only the loop above fills missing, so an empty list means that each strong
    // undefined symbol was found.
    if (report_.missing.empty()) {
      Add("host imports", Outcome::kPassed,
          "every symbol it leaves undefined is defined by the stand-in host or a library it needs");
    }
  }

 public:
  // The folder of the module file, for an ELF run path's $ORIGIN.
  void SetOrigin(std::filesystem::path folder) { origin_ = std::move(folder); }

 private:
  // Set through SetOrigin and used by FindLibrary alone; empty until then.
  std::filesystem::path origin_;
  std::string name_;
  // A reference and not a copy: the caller's options must outlive the Checker. Both functions that
  // make one finish with it before they return.
  const StaticOptions& options_;
  StaticReport report_;
};

}  // namespace

// Holds for a report without checks too, since none_of is true for an empty list.
bool StaticReport::Passed() const {
  return std::none_of(checks.begin(), checks.end(),
                      [](const Check& c) { return c.outcome == Outcome::kFailed; });
}

// Independent of Passed: a report can have both failures and warnings.
bool StaticReport::HasWarnings() const {
  return std::any_of(checks.begin(), checks.end(),
                     [](const Check& c) { return c.outcome == Outcome::kWarning; });
}

StaticReport CheckModuleImage(std::span<const std::uint8_t> image, std::string_view name,
                              const StaticOptions& options) {
  return Checker(name, options).Run(image);
}

StaticReport CheckModuleFile(const std::filesystem::path& file, const StaticOptions& options) {
  Checker checker(file.filename().string(), options);
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // Empty means no obstacle so far. Each step that fails puts its reason here, and a single exit
  // below turns it into the report.
  std::string why;
  if (error || !std::filesystem::exists(status)) {
    why = "does not exist";
  } else if (!std::filesystem::is_regular_file(status)) {
    why = "is not a regular file";
  } else if (std::filesystem::file_size(file, error) > kMaxFileSize || error) {
    why = "is larger than 512 MiB: no display-mode module is";
  }
  std::vector<std::uint8_t> bytes;
  if (why.empty()) {
    // Binary mode keeps the bytes as they are; text mode on Windows would translate line ends and
    // shift the offsets in the tables.
    std::ifstream in(file, std::ios::binary);
    bytes.resize(static_cast<std::size_t>(std::filesystem::file_size(file, error)));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()))) {
      why = "cannot be read";
    }
  }
  if (!why.empty()) {
    // Gives the same set of lines as a file that was read but could not be parsed, so a caller can
    // rely on one form of report.
    checker.Add("file", Outcome::kFailed, file.string() + " " + why);
    checker.Add("machine", Outcome::kSkipped, "not checked: the file could not be read");
    checker.SkipTables("the file could not be read");
    return checker.TakeReport();
  }
  // The path is made absolute so that $ORIGIN works for a relative argument: "mods/a.so" checked
  // from /home gives the origin /home/mods.
  checker.SetOrigin(std::filesystem::absolute(file, error).parent_path());
  return checker.Run(bytes);
}

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kPassed:
      return "passed";
    case Outcome::kWarning:
      return "WARNING";
    case Outcome::kFailed:
      return "FAILED";
    case Outcome::kSkipped:
      return "skipped";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new Outcome is not handled.
  return "?";
}

// The check's name is not part of the text; a caller that wants it shown must print it as well.
std::string FormatCheck(const Check& check) {
  return std::string(OutcomeName(check.outcome)) + ": " + check.line;
}

std::string HostName(HostRelease host, Arch arch) {
  // The architecture is left out because that release is x86 only: k2016 with kX64 also gives "the
  // 2016 host".
  if (host == HostRelease::k2016) return "the 2016 host";
  return "the 2024 " + ArchName(arch) + " host";
}

}  // namespace validate::static_check
