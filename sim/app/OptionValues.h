// The numbers the command line takes, read strictly: decimal digits only (no hexadecimal, no
// octal, no "nan" or "inf"), finite, within their range, and a message that says what was wrong
// with what was given when they are not.
#pragma once

#include <string>

namespace sim::app {

// A whole number from `low` to `high` in decimal digits ("010" is ten). Empty on success, with
// `value` set; otherwise the reason, for "--scale: REASON".
std::string ReadWholeNumber(const std::string& text, long low, long high, long& value);

// A decimal number ("0.5", "2", "1e-3") more than `above` and at most `most`. Empty on success,
// with `value` set; otherwise the reason.
std::string ReadDecimal(const std::string& text, double above, double most, double& value);

}  // namespace sim::app
