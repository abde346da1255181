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

// The length of the well-formed UTF-8 sequence at `i`, 0 when there is none: a lone byte of
// 0x80 or more (0x9B is an 8-bit CSI on a terminal that honours it), an overlong form, a
// surrogate or a sequence cut short.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  const auto at = [&text](std::size_t k) {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
  };
  const unsigned c = at(i);
  const auto continues = [&at](std::size_t k) { return (at(k) & 0xC0u) == 0x80u; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return continues(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned second = at(i + 1);
    const bool ok = c == 0xE0   ? second >= 0xA0 && second <= 0xBF
                    : c == 0xED ? second >= 0x80 && second <= 0x9F
                                : continues(i + 1);
    return ok && continues(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned second = at(i + 1);
    const bool ok = c == 0xF0   ? second >= 0x90 && second <= 0xBF
                    : c == 0xF4 ? second >= 0x80 && second <= 0x8F
                                : continues(i + 1);
    return ok && continues(i + 2) && continues(i + 3) ? 4 : 0;
  }
  return 0;
}

// Control characters and bytes that are not UTF-8 escaped; with `quotes`, quotes and backslashes
// too.
std::string Escaped(const std::string& text, bool quotes) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const std::size_t length = Utf8Length(text, i);
    if (length == 0) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else if (length > 1 && !(c == 0xC2 && next >= 0x80 && next <= 0x9F)) {
      out.append(text, i, length);
      i += length - 1;
    } else if (c < 0x20 || c == 0x7F) {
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
