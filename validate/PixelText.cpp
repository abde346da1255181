// A display's pixels as the Windows child sends them: six hex digits a pixel (RRGGBB), rows from
// the top, no separators.
#include "Picture.h"

namespace validate {

std::string PixelText(const std::vector<std::uint32_t>& pixels) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(pixels.size() * 6);
  for (const std::uint32_t pixel : pixels) {
    for (int shift = 20; shift >= 0; shift -= 4) text.push_back(kDigits[(pixel >> shift) & 0xF]);
  }
  return text;
}

bool PixelsOf(const std::string& text, std::vector<std::uint32_t>& pixels) {
  if (text.size() % 6 != 0) return false;
  pixels.assign(text.size() / 6, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
    std::uint32_t& pixel = pixels[i / 6];
    pixel = (pixel << 4) | digit;
  }
  return true;
}

}  // namespace validate
