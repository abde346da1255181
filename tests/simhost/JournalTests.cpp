// The stand-in host's journal: lines written from their parts exactly as the host operations
// format them, kept or only counted, and the same after their storage has been reused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "simhost/Journal.h"

namespace corvane_test {
namespace {

using simhost::Journal;

// Checks the text a Journal builds from the parts given to Record, which lines a KeepOnly filter
// lets through, and what remains after Clear. Expected number texts come from Printed, which has
// snprintf format the same value, so the C library is the reference instead of literals typed by
// hand. The other tests record into a Journal of their own and compare its Lines, Calls or Count.
std::string Printed(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

TEST(JournalLines, NumbersReadAsPrintfsTenDigitGeneralFormat) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The list covers both sides of the switch to exponent form: 1e-4 prints as 0.0001 but 1e-5 as
  // 1e-05, and 1234567890 prints whole while 12345678901 needs eleven digits and becomes
  // 1.23456789e+10.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           0.1,
                           -273.15,
                           1e-5,
                           1e-4,
                           123456.789,
                           1234567890.0,
                           12345678901.0,
                           1e20,
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           kInf,
                           -kInf,
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           26436.0,
                           0.41351};
  for (double value : values) {
    std::string line;
    simhost::Append(line, simhost::Number{value});
    EXPECT_EQ(line, Printed(value)) << "for " << Printed(value);
  }
}

TEST(JournalLines, PartsMakeTheLineTheirCallNameBegins) {
  Journal journal;
  int local = 0;
  char address[24];
  std::snprintf(address, sizeof address, "0x%jx",
                static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(&local)));
  // 4294967295u would read as -1 if it were taken for a signed 32-bit value. A null Quoted and a
  // null HexOf both come out as a bare null, without quotes or 0x.
  journal.Record("Call(", -42, ", ", 4294967295u, ", ", simhost::Quoted{"text"}, ", ",
                 simhost::Quoted{nullptr}, ", ", simhost::HexOf{&local}, ", ",
                 simhost::HexOf{nullptr}, ")");
  ASSERT_EQ(journal.Lines().size(), 1u);
  EXPECT_EQ(journal.Lines()[0],
            std::string("Call(-42, 4294967295, \"text\", null, ") + address + ", null)");
}

TEST(JournalLines, KeptCallsAreWrittenOutAndTheRestOnlyCounted) {
  Journal journal;
  journal.KeepOnly({"oapiGetVesselByName(", "MFD::"});
  journal.Record("oapiGetVesselByName(", simhost::Quoted{"Shuttle"}, ") -> null");
  // "MFD::" occurs inside this line but not at its start, so the filter drops it.
  journal.Record("GraphMFD::AddGraph() -> ", 0);
  journal.Record("MFD::InvalidateDisplay(display#1)");
  EXPECT_EQ(journal.Calls(), 3u);
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"oapiGetVesselByName(\"Shuttle\") -> null",
                                                       "MFD::InvalidateDisplay(display#1)"}));
  journal.Clear();
  EXPECT_EQ(journal.Calls(), 0u);
  journal.enabled = false;
  journal.Record("MFD::Title(display#1, \"x\")");
  EXPECT_EQ(journal.Calls(), 0u) << "off, the journal does not even count";
}

TEST(JournalLines, ReusedStorageWritesTheSameLines) {
  Journal journal;
  const std::string longLine(200, 'x');
  // From the second round on, lines are written after a Clear, so leftovers of the 200-character
  // line or of an earlier round would show.
  for (int round = 0; round < 3; ++round) {
    journal.Record("First(", longLine, ")");
    journal.Record("S");
    journal.Record("Third(", round, ")");
    EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"First(" + longLine + ")", "S",
                                                         "Third(" + std::to_string(round) + ")"}));
    // A count carried over from before Clear would be 2 in the second round.
    EXPECT_EQ(journal.Count("First("), 1u);
    journal.Clear();
  }
}

}  // namespace
}  // namespace corvane_test
