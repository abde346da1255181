// The text typed into the host's input box so far: UTF-8 as typed, erased a character at a time,
// no more than the host's box holds, shown by its last characters when it is longer than the box
// is wide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim::live {

class TextEntry {
 public:
  // The host's box holds 255 bytes and their terminator.
  static constexpr std::size_t kCapacity = 255;

  void Clear() { text_.clear(); }
  // Replaces the text (an initial text, or the text the module refused), cut to the capacity.
  void Set(std::string_view utf8);
  // Appends what still fits, whole characters only: the rest of a longer typing is dropped.
  void Type(std::string_view utf8);
  // Removes the last character (all the bytes of a UTF-8 sequence); nothing when empty.
  void Erase();
  const std::string& Text() const { return text_; }
  // The last `characters` characters: what a box that wide shows, the end of the text in view.
  std::string Visible(std::size_t characters) const;

 private:
  std::string text_;
};

}  // namespace sim::live
