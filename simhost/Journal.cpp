/*
 * Stores, filters and searches the journal's lines and formats the arguments written into them. A
 * call that passes Keeps gets its string from NewLine, and the Append overloads extend it. Clear
 * and NewLine hand strings back and forth between lines_ and spare_ to reuse their storage.
 * KeepOnly sets kept_ and keptFirst_ together, since Keeps consults both.
 */
#include "Journal.h"

namespace simhost {

std::string& Journal::NewLine() {
  if (spare_.empty()) return lines_.emplace_back();
  lines_.push_back(std::move(spare_.back()));
  spare_.pop_back();
  lines_.back().clear();
  return lines_.back();
}

void Journal::Clear() {
  // Moved out first, because clearing lines_ destroys the strings still in it.
  for (std::string& line : lines_) spare_.push_back(std::move(line));
  lines_.clear();
  calls_ = 0;
}

void Journal::KeepOnly(std::vector<std::string_view> prefixes) {
  // These are views, so the characters behind each prefix must outlive the filter.
  kept_ = std::move(prefixes);
  for (bool& first : keptFirst_) first = kept_.empty();
  for (std::string_view prefix : kept_) {
    if (prefix.empty()) {
      for (bool& first : keptFirst_) first = true;  // an empty prefix keeps every call
    } else {
      keptFirst_[static_cast<unsigned char>(prefix[0])] = true;
    }
  }
}

bool Journal::Keeps(std::string_view call) const {
  if (kept_.empty()) return true;
  // With only "oapi" kept, "VESSEL::" is turned away by its V, without comparing prefixes. An
  // empty call has no first character to look up.
  if (!call.empty() && !keptFirst_[static_cast<unsigned char>(call[0])]) return false;
  for (std::string_view prefix : kept_) {
    if (StartsWith(call, prefix)) return true;
  }
  return false;
}

std::vector<std::string> Journal::Matching(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    if (StartsWith(line, prefix)) found.push_back(line);
  }
  return found;
}

std::size_t Journal::Count(std::string_view prefix) const {
  std::size_t count = 0;
  for (const std::string& line : lines_) count += StartsWith(line, prefix) ? 1 : 0;
  return count;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] != prefix[i]) return false;
  }
  return true;
}

void Append(std::string& line, std::string_view text) { line.append(text); }

void Append(std::string& line, Quoted quoted) {
  if (quoted.text == nullptr) {
    line.append("null");
    return;
  }
  line.push_back('"');
  line.append(quoted.text);
  line.push_back('"');
}

void Append(std::string& line, HexOf hex) {
  if (hex.pointer == nullptr) {
    line.append("null");
    return;
  }
  // Two hex digits a byte, 16 for an 8-byte pointer, always fit. to_chars writes no terminator,
  // hence the append up to end.ptr.
  char digits[2 * sizeof(std::uintptr_t)];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits,
                                                 reinterpret_cast<std::uintptr_t>(hex.pointer), 16);
  line.append("0x");
  line.append(digits, end.ptr);
}

void Append(std::string& line, Number number) {
  char text[40];
  // Ten significant digits: 0.1 + 0.2 is written as 0.3.
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, number.value, std::chars_format::general, 10);
  line.append(text, end.ptr);
}

std::string Hex(const void* pointer) {
  std::string hex;
  Append(hex, HexOf{pointer});
  return hex;
}

}  // namespace simhost
