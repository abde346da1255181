/*
 * Turns option text into numbers in two stages. The spelling is checked character by character
 * first, since strtol and strtod also take leading spaces and signs, and strtod takes hexadecimal
 * and "nan". Only then is the text converted and held against its range, and the caller's variable
 * is set on success alone.
 */
#include "OptionValues.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/scenario/MessageText.h"

namespace sim::app {

using scenario::Quoted;

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Digits, an optional fraction, an optional exponent: what a person writes as a decimal number.
bool DecimalForm(const std::string& text) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && Digit(text[at])) ++at;
    return at - from;
  };
  std::size_t whole = digits();
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    fraction = digits();
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not. A leading
  // sign also ends here, with no digit counted.
  if (whole + fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  return at == text.size();
}

std::string Shortest(double value) {
  char text[32];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // Stops at the fewest significant digits that read back as the same double: 0.1 needs one, and
  // 17 are enough for any double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::string ReadWholeNumber(const std::string& text, long low, long high, long& value) {
  const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
  // Eighteen digits always fit a 64-bit long, whose largest value has nineteen.
  bool digits = !text.empty() && text.size() <= 18;
  for (char c : text) digits = digits && Digit(c);
  if (!digits) return "expected a whole number " + range + ", found " + Quoted(text);
  const long read = std::strtol(text.c_str(), nullptr, 10);
  if (read < low || read > high) return "must be " + range + ", found " + text;
  value = read;
  return {};
}

std::string ReadDecimal(const std::string& text, double above, double most, double& value) {
  const std::string range = "more than " + Shortest(above) + " and at most " + Shortest(most);
  if (!DecimalForm(text)) {
    return "expected a decimal number " + range + " (such as 0.5), found " + Quoted(text);
  }
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  // "1e999" reads as infinity and stops here; "1e-999" reads as zero and fails the next test when
  // `above` is 0.
  if (!std::isfinite(read) || read > most) return "must be " + range + ", found " + text;
  if (!(read > above)) return "must be " + range + ", found " + text;
  value = read;
  return {};
}

}  // namespace sim::app
