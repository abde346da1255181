/*
 * Sorts a DLL name into a LibraryKind by comparing its lower-case form with fixed tables and
 * prefixes, and says what installs it when it is a runtime. The rules run from exact names to
 * broader prefixes and the first match wins, so their order is part of the result. The tables are
 * constant and no state is kept between calls. A name that no rule matches falls through to
 * kOther.
 */
#include "RuntimeLibraries.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace validate::static_check {

namespace {

// Works on ASCII file names. The lambda takes unsigned char because std::tolower is undefined for
// a negative char value.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The DLLs of every Windows the hosts run on (7 and later) that display modules use.
constexpr std::array<std::string_view, 44> kWindowsLibraries = {
    "kernel32.dll", "user32.dll",   "gdi32.dll",    "advapi32.dll", "msvcrt.dll",    "ntdll.dll",
    "shell32.dll",  "ole32.dll",    "oleaut32.dll", "comctl32.dll", "comdlg32.dll",  "winmm.dll",
    "ws2_32.dll",   "wsock32.dll",  "version.dll",  "shlwapi.dll",  "imm32.dll",     "opengl32.dll",
    "glu32.dll",    "d3d9.dll",     "ddraw.dll",    "dinput8.dll",  "dsound.dll",    "winspool.drv",
    "rpcrt4.dll",   "setupapi.dll", "uxtheme.dll",  "dwmapi.dll",   "psapi.dll",     "dbghelp.dll",
    "crypt32.dll",  "bcrypt.dll",   "secur32.dll",  "winhttp.dll",  "wininet.dll",   "iphlpapi.dll",
    "gdiplus.dll",  "msimg32.dll",  "d3d11.dll",    "dxgi.dll",     "xinput1_3.dll", "hid.dll",
    "usp10.dll",    "mpr.dll"};

// One row of the table: prefix and version joined make the start of a DLL name, and release goes
// into the provider text.
struct Runtime {
  std::string_view prefix;  // the name up to its version digits
  std::string_view version;
  std::string_view release;
};

// The Visual C++ runtimes by the version in their names.
constexpr std::array<Runtime, 20> kVisualCppRuntimes = {{
    {"vcruntime", "140", "2015-2022"}, {"msvcp", "140", "2015-2022"},
    {"concrt", "140", "2015-2022"},    {"vcomp", "140", "2015-2022"},
    {"vccorlib", "140", "2015-2022"},  {"vcamp", "140", "2015-2022"},
    {"msvcr", "120", "2013"},          {"msvcp", "120", "2013"},
    {"vcomp", "120", "2013"},          {"msvcr", "110", "2012"},
    {"msvcp", "110", "2012"},          {"vcomp", "110", "2012"},
    {"msvcr", "100", "2010"},          {"msvcp", "100", "2010"},
    {"vcomp", "100", "2010"},          {"msvcr", "90", "2008"},
    {"msvcp", "90", "2008"},           {"msvcr", "80", "2005"},
    {"msvcp", "80", "2005"},           {"msvcr", "71", ".NET 2003"},
}};

}  // namespace

LibraryClass ClassifyLibrary(std::string_view dll, Arch arch) {
  const std::string name = Lower(dll);
  const std::string architecture = arch == Arch::kX86 ? "x86" : "x64";
  if (name == "orbiter.exe") return {LibraryKind::kHost, {}};
  if (std::find(kWindowsLibraries.begin(), kWindowsLibraries.end(), name) !=
      kWindowsLibraries.end()) {
    return {LibraryKind::kWindows, {}};
  }
  // Must come before the general api-ms-win- test below, which would class the CRT's API sets as
  // plain Windows libraries and lose the warning for older systems.
  if (name.starts_with("api-ms-win-crt-") || name == "ucrtbase.dll") {
    return {LibraryKind::kUniversalCrt,
            "the Universal C Runtime: part of Windows 10 and later; on Windows 7 and 8.1 it "
            "comes with the Visual C++ 2015-2022 Redistributable (" +
                architecture + ") or Windows update KB2999226"};
  }
  if (name == "ucrtbased.dll") return {LibraryKind::kDebugRuntime, "Visual Studio"};
  if (name.starts_with("api-ms-win-") || name.starts_with("ext-ms-win-")) {
    return {LibraryKind::kWindows, {}};  // the system's API sets
  }
  for (const Runtime& runtime : kVisualCppRuntimes) {
    // For the row {"msvcp", "140"} the stem is "msvcp140". "msvcp140_1.dll" starts with it and
    // leaves the rest "_1.dll".
    const std::string stem = std::string(runtime.prefix) + std::string(runtime.version);
    if (!name.starts_with(stem)) continue;
    const std::string_view rest = std::string_view(name).substr(stem.size());
    // What follows the version decides: "msvcp140d.dll" leaves "d.dll" and is a debug runtime,
    // "msvcp140.dll" leaves ".dll" and is a release one. Another rest, such as "x.dll", is no
    // match, and the loop goes on to the next row.
    const bool debug = rest.starts_with("d.dll") || rest.starts_with("d_");
    if (!debug && !rest.starts_with(".dll") && !rest.starts_with("_")) continue;
    const std::string release(runtime.release);
    if (debug) return {LibraryKind::kDebugRuntime, "Visual Studio " + release};
    return {LibraryKind::kVisualCppRuntime,
            "the Microsoft Visual C++ " + release + " Redistributable (" + architecture + ")"};
  }
  return {LibraryKind::kOther, {}};
}

}  // namespace validate::static_check
