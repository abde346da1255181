// The numbers of the command line read strictly, with a message saying what was wrong, and text
// from the user escaped so that a message stays one line and shows what was given.
#include <gtest/gtest.h>

#include "sim/app/OptionValues.h"
#include "sim/scenario/MessageText.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

// One row for either number table below. The tests take an empty `reason` as acceptance and
// compare `value` only then, so the 0 in a refused row is a filler that no assertion reads.
// `value` is a double to serve the decimals too; the whole-number test casts it to long.
struct NumberCase {
  const char* name;
  const char* text;
  const char* reason;  // empty: read as `value`
  double value;
};

// Two refusals are told apart. Digits that give a number out of range, such as 5, get "must be
// from 1 to 4" with the text bare. Text of another form gets "expected a whole number" with the
// text in quotes, which makes the blank in " 2" visible. The long run of nines gets the second
// message too, although it is all digits.
const NumberCase kScales[] = {
    {"one", "1", "", 1},
    {"four", "4", "", 4},
    {"leading_zero_is_decimal_not_octal", "010", "must be from 1 to 4, found 010", 0},
    {"leading_zero_within_range", "03", "", 3},
    {"zero", "0", "must be from 1 to 4, found 0", 0},
    {"five", "5", "must be from 1 to 4, found 5", 0},
    {"letters", "abc", "expected a whole number from 1 to 4, found \"abc\"", 0},
    {"fraction", "2.0", "expected a whole number from 1 to 4, found \"2.0\"", 0},
    {"hexadecimal", "0x2", "expected a whole number from 1 to 4, found \"0x2\"", 0},
    {"signed", "+2", "expected a whole number from 1 to 4, found \"+2\"", 0},
    {"blank_around", " 2", "expected a whole number from 1 to 4, found \" 2\"", 0},
    {"huge", "99999999999999999999999",
     "expected a whole number from 1 to 4, found \"99999999999999999999999\"", 0},
    {"empty", "", "expected a whole number from 1 to 4, found \"\"", 0},
};

class Scales : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Scales, AreWholeDecimalNumbersInRange) {
  // Starts outside 1 to 4, so a reader that reports success without storing a number fails the
  // comparison below.
  long value = -1;
  EXPECT_EQ(sim::app::ReadWholeNumber(GetParam().text, 1, 4, value), GetParam().reason);
  // `reason` is a C string: its first character tells whether it is empty, where == "" would
  // compare addresses.
  if (*GetParam().reason == '\0') {
    EXPECT_EQ(value, static_cast<long>(GetParam().value));
  }
}

INSTANTIATE_TEST_SUITE_P(Options, Scales, ::testing::ValuesIn(kScales), CaseName());

// The range leaves out 0 and takes in 3600. 1e400 is beyond the largest double, about 1.8e308, yet
// well formed, so it gets the range message; -1 gets the message about form. The accepted
// fractions, 0.25 and 0.5, are exact in binary, so the test can compare them without a tolerance.
const NumberCase kRefreshes[] = {
    {"whole", "2", "", 2},
    {"fraction", "0.25", "", 0.25},
    {"leading_point", ".5", "", 0.5},
    {"exponent", "5e-1", "", 0.5},
    {"the_longest", "3600", "", 3600},
    {"zero", "0", "must be more than 0 and at most 3600, found 0", 0},
    {"too_long", "3600.5", "must be more than 0 and at most 3600, found 3600.5", 0},
    {"beyond_a_double", "1e400", "must be more than 0 and at most 3600, found 1e400", 0},
    {"negative", "-1",
     "expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"-1\"", 0},
    {"not_a_number", "nan",
     "expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"nan\"", 0},
    {"infinity", "inf",
     "expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"inf\"", 0},
    {"hexadecimal_float", "0x1p3",
     "expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"0x1p3\"", 0},
    {"bare_exponent", "1e",
     "expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"1e\"", 0},
    {"unit_attached", "1s",
     "expected a decimal number more than 0 and at most 3600 (such as 0.5), found \"1s\"", 0},
};

class Refreshes : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Refreshes, AreFiniteDecimalNumbersInRange) {
  double value = -1;
  EXPECT_EQ(sim::app::ReadDecimal(GetParam().text, 0.0, 3600.0, value), GetParam().reason);
  if (*GetParam().reason == '\0') {
    EXPECT_EQ(value, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, Refreshes, ::testing::ValuesIn(kRefreshes), CaseName());

struct QuotedCase {
  const char* name;
  // A std::string because a text may hold a NUL: the `nul` row gives its length, 3, where a C
  // string would end after the a.
  std::string text;
  const char* quoted;
  const char* line;
};

const QuotedCase kQuoted[] = {
    {"plain", "Sounder", "\"Sounder\"", "Sounder"},
    {"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
    {"newline_and_tab", "a\nb\tc", "\"a\\nb\\tc\"", "a\\nb\\tc"},
    {"terminal_escape", "\x1b[31mred", "\"\\x1b[31mred\"", "\\x1b[31mred"},
    {"nul", std::string("a\0b", 3), "\"a\\x00b\"", "a\\x00b"},
    {"delete", "a\x7f", "\"a\\x7f\"", "a\\x7f"},
    {"c1_control_csi",
     "a\xc2\x9b"
     "2J",
     "\"a\\u009b2J\"", "a\\u009b2J"},
    {"other_utf8_kept", "M\xc3\xa4rz \xc2\xb1", "\"M\xc3\xa4rz \xc2\xb1\"", "M\xc3\xa4rz \xc2\xb1"},
    {"four_byte_utf8_kept", "\xf0\x9f\x9a\x80", "\"\xf0\x9f\x9a\x80\"", "\xf0\x9f\x9a\x80"},
    // Bytes that are not UTF-8: a lone 0x9B is an 8-bit CSI on a terminal that honours it.
    {"lone_csi",
     "a\x9b"
     "2J",
     "\"a\\x9b2J\"", "a\\x9b2J"},
    {"cut_short_sequence", "\xe2\x82", "\"\\xe2\\x82\"", "\\xe2\\x82"},
    {"overlong_slash", "\xc0\xaf", "\"\\xc0\\xaf\"", "\\xc0\\xaf"},
    {"surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\"", "\\xed\\xa0\\x80"},
    {"latin1_byte", "caf\xe9", "\"caf\\xe9\"", "caf\\xe9"},
};

class QuotedTexts : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedTexts, StayOnOneLineAndShowWhatWasGiven) {
  EXPECT_EQ(sim::scenario::Quoted(GetParam().text), GetParam().quoted);
  EXPECT_EQ(sim::scenario::OneLine(GetParam().text), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Messages, QuotedTexts, ::testing::ValuesIn(kQuoted), CaseName());

}  // namespace
}  // namespace corvane_test
