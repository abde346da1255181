// Every host call the module makes, in order, as "name(arg, arg) -> result" lines, so a test can
// check call order. Off, it records nothing and allocates nothing.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

// Argument formats shared by the host operations, written straight into a journal line.
struct Quoted {  // "text" in quotes, or null
  const char* text;
};
struct HexOf {  // 0x..., or null
  const void* pointer;
};
struct Number {  // as "%.10g" writes it
  double value;
};

void Append(std::string& line, std::string_view text);
void Append(std::string& line, Quoted quoted);
void Append(std::string& line, HexOf hex);
void Append(std::string& line, Number number);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void Append(std::string& line, T value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, end.ptr);
}

// Whether `text` starts with `prefix`, compared character by character rather than through
// memcmp: the sanitizer runtime intercepts memcmp and hands its operands to libFuzzer, whose
// table of compared bytes should hold what the module compares, not the journal's call names.
bool StartsWith(std::string_view text, std::string_view prefix);

class Journal {
 public:
  bool enabled = true;

  // One line: the call's name (the text the line starts with), then `parts`: texts, integers and
  // the formats above (or any type with an Append of its own). Cleared lines keep their storage
  // for the next ones, so a journal in steady use allocates nothing, which is what lets the
  // fuzzer run many inputs a second.
  template <typename... Parts>
  void Record(std::string_view call, const Parts&... parts) {
    if (!enabled) return;
    ++calls_;
    if (!Keeps(call)) return;
    std::string& line = NewLine();
    line.append(call);
    (Append(line, parts), ...);
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t Calls() const { return calls_; }  // calls recorded since Clear, written out or not
  void Clear();

  // From now on only the calls whose lines start with one of `prefixes` are written out; the
  // others are counted in Calls() but cost no formatting. Empty (the default): all are written.
  void KeepOnly(std::vector<std::string_view> prefixes);

  // The lines that start with `prefix` (a call's name, say), in order; and how many there are.
  std::vector<std::string> Matching(std::string_view prefix) const;
  std::size_t Count(std::string_view prefix) const;

 private:
  std::string& NewLine();
  bool Keeps(std::string_view call) const;

  std::size_t calls_ = 0;
  std::vector<std::string_view> kept_;
  bool keptFirst_[256] = {};  // the first characters of kept_: most calls are turned away by it
  std::vector<std::string> lines_;
  std::vector<std::string> spare_;  // cleared lines, their storage kept
};

std::string Hex(const void* pointer);  // HexOf as a string of its own

}  // namespace simhost
