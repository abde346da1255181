/*
 * Walks the text once, copying ASCII and well-formed UTF-8 sequences unchanged and widening each
 * remaining byte to two, so the result can be longer than the input.
 */
#include "Utf8Text.h"

#include <cstddef>
#include <cstdint>

namespace sim::frame {

namespace {

// The length of the well-formed UTF-8 sequence that starts `text`, or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text) {
  // Needs a non-empty text; the caller's loop condition ensures it.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t low = 0;  // the smallest code point of that length: shorter forms are malformed
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, low = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, low = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, low = 0x10000;
  if (length == 0 || text.size() < length) return 0;
  // The mask keeps the lead byte's payload bits: for C3 A9, 0x7F >> 2 is 0x1F, leaving 3, and the
  // loop makes that (3 << 6) | 0x29 = 0xE9.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code >= low && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string TextAsUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) break;
    if (byte < 0x80) {
      utf8.push_back(text[i++]);
    } else if (const std::size_t length = Utf8SequenceLength(text.substr(i))) {
      utf8.append(text.substr(i, length));
      i += length;
    } else {
      // Two bytes suffice for 0x80 to 0xFF: a lone E9 becomes C3 A9.
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      ++i;
    }
  }
  return utf8;
}

}  // namespace sim::frame
