#include "MessageText.h"

#include <cstdio>

namespace sim::scenario {

namespace {

void Escape(unsigned char c, std::string& out) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    }
  }
}

// Control characters escaped; with `quotes`, quotes and backslashes too.
std::string Escaped(const std::string& text, bool quotes) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c < 0x20 || c == 0x7F) {
      Escape(c, out);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // C1 controls, as UTF-8
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", next);
      out += code;
      ++i;
    } else if (quotes && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += Escaped(text, true);
  quoted += '"';
  return quoted;
}

std::string OneLine(const std::string& message) { return Escaped(message, false); }

}  // namespace sim::scenario
