// The module's texts are 8-bit, and cairo and JSON want UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace sim::frame {

// Names from a scenario file arrive in UTF-8 and are kept; any other byte above 127 (a name cut
// short in the middle of a character, or 8-bit text of another origin) is taken as Latin-1. A NUL
// ends the text.
std::string TextAsUtf8(std::string_view text);

}  // namespace sim::frame
