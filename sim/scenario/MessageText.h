// Text from the user (a scenario's names and keys, a path, an option's value) as it goes into a
// one-line message: escaped, so that a newline cannot break the line and a terminal's escape codes
// are shown, not obeyed.
#pragma once

#include <string>

namespace sim::scenario {

// In double quotes, with quotes, backslashes and control characters (C0, DEL and C1) escaped, and
// every byte that is not part of well-formed UTF-8: "a\"b", "\x1b[31m", "\u0085", "\x9b".
std::string Quoted(const std::string& text);

// The control characters and the bytes that are not UTF-8 of a whole message escaped, the rest as
// it is.
std::string OneLine(const std::string& message);

}  // namespace sim::scenario
