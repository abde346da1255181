// Bounded reads from a file image that may be truncated or hostile: every read checks its offset
// and length against the image, and a failed read says so instead of reading past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace validate::static_check {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> image) : image_(image) {}

  std::size_t size() const { return image_.size(); }
  bool Holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= image_.size() && length <= image_.size() - offset;
  }

  // Little-endian integers; nullopt when any byte lies outside the image.
  std::optional<std::uint16_t> U16(std::uint64_t offset) const {
    return Read<std::uint16_t>(offset);
  }
  std::optional<std::uint32_t> U32(std::uint64_t offset) const {
    return Read<std::uint32_t>(offset);
  }
  std::optional<std::uint64_t> U64(std::uint64_t offset) const {
    return Read<std::uint64_t>(offset);
  }
  std::optional<std::uint8_t> U8(std::uint64_t offset) const { return Read<std::uint8_t>(offset); }

  // A NUL-terminated string starting at offset, of at most maxLength characters; nullopt when it
  // runs off the image (or off `limit`, the end of the region it belongs to) or is longer.
  std::optional<std::string> CString(std::uint64_t offset, std::size_t maxLength,
                                     std::uint64_t limit = UINT64_MAX) const {
    const std::uint64_t end = limit < image_.size() ? limit : image_.size();
    std::string text;
    for (std::uint64_t at = offset; at < end; ++at) {
      const auto c = static_cast<char>(image_[at]);
      if (c == '\0') return text;
      if (text.size() == maxLength) return std::nullopt;
      text.push_back(c);
    }
    return std::nullopt;
  }

 private:
  template <typename T>
  std::optional<T> Read(std::uint64_t offset) const {
    if (!Holds(offset, sizeof(T))) return std::nullopt;
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      value = static_cast<T>(value | static_cast<T>(static_cast<T>(image_[offset + i]) << (8 * i)));
    }
    return value;
  }

  std::span<const std::uint8_t> image_;
};

}  // namespace validate::static_check
