// The host's export table the static check uses: made from the stand-in's checked-in export
// lists, it holds the decorated names the host's facts give, one for every line of the host's
// undecorated list and nothing else, for each architecture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "HostExports.h"
#include "Undecorate.h"

namespace validate::testing {
namespace {

using static_check::Arch;
using static_check::HostExportNames;
using static_check::HostExports;
using static_check::NormalisedSignature;
using static_check::Undecorate;
using static_check::WithoutResultConst;

// The decorated names of the host operations a display module uses, as the 2016 host's import
// library has them (x86) and as the Microsoft ABI gives the same declarations for x64.
const std::pair<const char*, const char*> kKnownDecorations[] = {
    {"?oapiRegisterMFDMode@@YAHAAUMFDMODESPEC@@@Z", "?oapiRegisterMFDMode@@YAHAEAUMFDMODESPEC@@@Z"},
    {"?oapiRegisterMFDMode@@YAHAAUMFDMODESPECEX@@@Z",
     "?oapiRegisterMFDMode@@YAHAEAUMFDMODESPECEX@@@Z"},
    {"?oapiUnregisterMFDMode@@YA_NH@Z", "?oapiUnregisterMFDMode@@YA_NH@Z"},
    {"?oapiGetFocusObject@@YAPAXXZ", "?oapiGetFocusObject@@YAPEAXXZ"},
    {"?oapiGetVesselByName@@YAPAXPAD@Z", "?oapiGetVesselByName@@YAPEAXPEAD@Z"},
    {"?oapiGetObjectByName@@YAPAXPAD@Z", "?oapiGetObjectByName@@YAPEAXPEAD@Z"},
    {"?oapiGetObjectType@@YAHPAX@Z", "?oapiGetObjectType@@YAHPEAX@Z"},
    {"?oapiGetVesselInterface@@YAPAVVESSEL@@PAX@Z",
     "?oapiGetVesselInterface@@YAPEAVVESSEL@@PEAX@Z"},
    {"?oapiGetObjectName@@YAXPAXPADH@Z", "?oapiGetObjectName@@YAXPEAXPEADH@Z"},
    {"?oapiOpenInputBox@@YAXPADP6A_NPAX01@Z0H1@Z", "?oapiOpenInputBox@@YAXPEADP6A_NPEAX01@Z0H1@Z"},
    {"?InitLib@@YAXPAUHINSTANCE__@@@Z", "?InitLib@@YAXPEAUHINSTANCE__@@@Z"},
    {"?Date2Int@@YAHPAD@Z", "?Date2Int@@YAHPEAD@Z"},
    {"?GetSurfaceRef@VESSEL@@QBEQAXXZ", "?GetSurfaceRef@VESSEL@@QEBAQEAXXZ"},
    {"?GetAtmRef@VESSEL@@QBEQAXXZ", "?GetAtmRef@VESSEL@@QEBAQEAXXZ"},
    {"?GetAltitude@VESSEL@@QBENXZ", "?GetAltitude@VESSEL@@QEBANXZ"},
    {"?GetAtmTemperature@VESSEL@@QBENXZ", "?GetAtmTemperature@VESSEL@@QEBANXZ"},
    {"?GetAtmPressure@VESSEL@@QBENXZ", "?GetAtmPressure@VESSEL@@QEBANXZ"},
    {"?GetAtmDensity@VESSEL@@QBENXZ", "?GetAtmDensity@VESSEL@@QEBANXZ"},
    {"??0MFD@@QAE@KKPAVVESSEL@@@Z", "??0MFD@@QEAA@KKPEAVVESSEL@@@Z"},
    {"??1MFD@@UAE@XZ", "??1MFD@@UEAA@XZ"},
    {"?Title@MFD@@QBEXPAUHDC__@@PBD@Z", "?Title@MFD@@QEBAXPEAUHDC__@@PEBD@Z"},
    {"?InvalidateDisplay@MFD@@QAEXXZ", "?InvalidateDisplay@MFD@@QEAAXXZ"},
    {"??0GraphMFD@@QAE@KKPAVVESSEL@@@Z", "??0GraphMFD@@QEAA@KKPEAVVESSEL@@@Z"},
    {"??1GraphMFD@@UAE@XZ", "??1GraphMFD@@UEAA@XZ"},
    {"?AddGraph@GraphMFD@@QAEHXZ", "?AddGraph@GraphMFD@@QEAAHXZ"},
    {"?SetAxisTitle@GraphMFD@@QAEXHHPAD@Z", "?SetAxisTitle@GraphMFD@@QEAAXHHPEAD@Z"},
    {"?AddPlot@GraphMFD@@QAEXHPAM0HHPAH@Z", "?AddPlot@GraphMFD@@QEAAXHPEAM0HHPEAH@Z"},
    {"?SetAutoRange@GraphMFD@@QAEXHHH@Z", "?SetAutoRange@GraphMFD@@QEAAXHHH@Z"},
    {"?SetRange@GraphMFD@@QAEXHHMM@Z", "?SetRange@GraphMFD@@QEAAXHHMM@Z"},
    {"?Plot@GraphMFD@@QAEXPAUHDC__@@HHHPBD@Z", "?Plot@GraphMFD@@QEAAXPEAUHDC__@@HHHPEBD@Z"},
    {"?ConsumeKeyBuffered@MFD@@UAE_NK@Z", "?ConsumeKeyBuffered@MFD@@UEAA_NK@Z"},
    {"?ConsumeKeyImmediate@MFD@@UAE_NPAD@Z", "?ConsumeKeyImmediate@MFD@@UEAA_NPEAD@Z"},
    {"?ConsumeButton@MFD@@UAE_NHH@Z", "?ConsumeButton@MFD@@UEAA_NHH@Z"},
    {"?ButtonLabel@MFD@@UAEPADH@Z", "?ButtonLabel@MFD@@UEAAPEADH@Z"},
    {"?ButtonMenu@MFD@@UBEHPAPBUMFDBUTTONMENU@@@Z",
     "?ButtonMenu@MFD@@UEBAHPEAPEBUMFDBUTTONMENU@@@Z"},
    {"?WriteStatus@MFD@@UBEXPAX@Z", "?WriteStatus@MFD@@UEBAXPEAX@Z"},
    {"?ReadStatus@MFD@@UAEXPAX@Z", "?ReadStatus@MFD@@UEAAXPEAX@Z"},
    {"?StoreStatus@MFD@@UBEXXZ", "?StoreStatus@MFD@@UEBAXXZ"},
    {"?RecallStatus@MFD@@UAEXXZ", "?RecallStatus@MFD@@UEAAXXZ"},
};

// Looks up each pair in both tables, the right one and the wrong one. A table that mixed the
// architectures would pass the first two expectations and fail the next two.
TEST(HostExportTable, HoldsEveryKnownDecorationOfItsArchitectureOnly) {
  for (const auto& [x86, x64] : kKnownDecorations) {
    EXPECT_TRUE(HostExports(Arch::kX86, x86)) << x86;
    EXPECT_TRUE(HostExports(Arch::kX64, x64)) << x64;
    // Names without a pointer, reference or member function are the same in both ABIs, such as
    // ?oapiUnregisterMFDMode@@YA_NH@Z, and belong in both tables, so the crosswise check must
    // leave them out. The string_view makes this compare text, since comparing the two char
    // pointers would compare addresses.
    if (std::string_view(x86) != x64) {
      EXPECT_FALSE(HostExports(Arch::kX64, x86)) << x86;
      EXPECT_FALSE(HostExports(Arch::kX86, x64)) << x64;
    }
  }
  EXPECT_FALSE(HostExports(Arch::kX86, "?oapiFoo@@YA_NH@Z"));
  // An empty name must find nothing, which a lookup that accepted a prefix of an entry would get
  // wrong.
  EXPECT_FALSE(HostExports(Arch::kX86, ""));
}

// Reads the list one export a line, dropping trailing spaces and carriage returns so that a file
// with Windows line ends compares equal, and skipping blank lines. A file that cannot be opened
// gives an empty list, which the caller's size assertion catches.
std::vector<std::string> ListedExports() {
  std::ifstream in(CORVANE_HOST_EXPORT_LIST);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The x86 list spells a window or dialog procedure's pointer-sized WPARAM, LPARAM, LRESULT and
// INT_PTR as unsigned int, long, long and int; x64 has them 64 bits wide.
std::string AsX64(std::string line) {
  const std::string x86Procedure = "(struct HWND__ *,unsigned int,unsigned int,long)";
  const std::string x64Procedure = "(struct HWND__ *,unsigned int,unsigned __int64,__int64)";
  // First the case of a callback taken as a parameter, wherever it stands in the line. Its result
  // and its last two parameters widen together. The pattern is the x86 spelling, so it must run on
  // the raw line, before any normalising.
  line = std::regex_replace(
      line, std::regex(R"(int \(__stdcall\*\)\(struct HWND__ \*,unsigned int,unsigned int,long\))"),
      "__int64 (__stdcall*)" + x64Procedure);
  // Then the case of an export that is itself such a procedure. A callback at the end of a
  // parameter list has one more closing bracket after it, so it does not match here.
  if (line.ends_with(x86Procedure)) {
    // The first group keeps the access and virtual words, and only the result type changes. For
    // example, "public: virtual int X::P(struct HWND__ *,unsigned int,unsigned int,long)" gets the
    // result __int64 here and its two wide parameters below.
    line = std::regex_replace(line, std::regex(R"(^((?:\w+: )?(?:virtual )?)(?:int|long) )"),
                              "$1__int64 ");
    // The position is worked out from the line's present size, because the wider result type has
    // just moved the parameter list.
    line.replace(line.size() - x86Procedure.size(), x86Procedure.size(), x64Procedure);
  }
  return line;
}

// Each architecture's table undecorates to exactly the host's list: every listed export once, and
// no name the list does not hold.
TEST(HostExportTable, UndecoratesToExactlyTheHostsList) {
  const std::vector<std::string> listed = ListedExports();
  // Stops here if the list was not found or was cut short, before the comparison could report a
  // great many names as extra.
  ASSERT_EQ(listed.size(), 1146u);
  for (const Arch arch : {Arch::kX86, Arch::kX64}) {
    // Multisets keep repeats: if two listed lines normalise to the same text, the table must hold
    // two names for it. A plain set would hide the loss of one.
    std::multiset<std::string> expected;
    for (const std::string& line : listed) {
      // AsX64 goes first because its patterns match the list's own spelling. The table's names
      // pass through the same two normalising functions below, so spelling those functions remove
      // cannot show up as a difference.
      expected.insert(
          WithoutResultConst(NormalisedSignature(arch == Arch::kX64 ? AsX64(line) : line)));
    }
    std::multiset<std::string> tabled;
    for (std::string_view name : HostExportNames(arch)) {
      tabled.insert(WithoutResultConst(NormalisedSignature(Undecorate(name))));
    }
    std::vector<std::string> onlyListed, onlyTabled;
    // set_difference needs sorted input, which a multiset gives. Taking it in both directions
    // tells an export the table lacks from one it holds beyond the list, and prints the names
    // rather than only a count.
    std::set_difference(expected.begin(), expected.end(), tabled.begin(), tabled.end(),
                        std::back_inserter(onlyListed));
    std::set_difference(tabled.begin(), tabled.end(), expected.begin(), expected.end(),
                        std::back_inserter(onlyTabled));
    EXPECT_THAT(onlyListed, ::testing::IsEmpty()) << (arch == Arch::kX86 ? "x86" : "x64");
    EXPECT_THAT(onlyTabled, ::testing::IsEmpty()) << (arch == Arch::kX86 ? "x86" : "x64");
    EXPECT_EQ(HostExportNames(arch).size(), 1146u);
  }
}

}  // namespace
}  // namespace validate::testing
