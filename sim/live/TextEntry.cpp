/*
 * Keeps typed text within a byte limit while cutting, erasing and showing it by whole UTF-8
 * characters, whose starts are found by stepping back over continuation bytes.
 */
#include "TextEntry.h"

#include <algorithm>

namespace sim::live {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void TextEntry::Set(std::string_view utf8) {
  text_.clear();
  Type(utf8);
}

void TextEntry::Type(std::string_view utf8) {
  // The inner min keeps the unsigned subtraction from wrapping. With 254 bytes held, a two-byte
  // character gives take = 1, which the loop lowers to 0.
  std::size_t take = std::min(utf8.size(), kCapacity - std::min(kCapacity, text_.size()));
  // Not into the middle of a character: its first byte goes with the rest of it.
  if (take < utf8.size())
    while (take > 0 && Continuation(utf8[take])) --take;
  text_.append(utf8.substr(0, take));
}

void TextEntry::Erase() {
  if (text_.empty()) return;
  std::size_t end = text_.size() - 1;
  while (end > 0 && Continuation(text_[end])) --end;
  text_.erase(end);
}

std::string TextEntry::Visible(std::size_t characters) const {
  std::size_t start = text_.size();
  for (std::size_t seen = 0; start > 0 && seen < characters; ++seen) {
    --start;
    while (start > 0 && Continuation(text_[start])) --start;
  }
  return text_.substr(start);
}

}  // namespace sim::live
