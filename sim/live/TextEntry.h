// The text typed into the host's input box so far: UTF-8 as typed, erased a character at a time,
// shown by its last characters when it is longer than the box is wide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace simhost::live {

class TextEntry {
 public:
  void Clear() { text_.clear(); }
  void Type(std::string_view utf8) { text_ += utf8; }
  // Removes the last character (all the bytes of a UTF-8 sequence); nothing when empty.
  void Erase();
  const std::string& Text() const { return text_; }
  // The last `characters` characters: what a box that wide shows, the end of the text in view.
  std::string Visible(std::size_t characters) const;

 private:
  std::string text_;
};

}  // namespace simhost::live
