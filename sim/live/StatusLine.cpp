/*
 * Joins status parts into lines of a given width and, when they take too much room, shortens the
 * parts that allow it. Widths are counted in UTF-8 characters, not bytes, and a part is never
 * split across lines.
 */
#include "StatusLine.h"

namespace sim::live {

namespace {

constexpr const char* kGap = "   ";
// Must equal the length of kGap, as WrapParts adds it to the width used.
constexpr std::size_t kGapCharacters = 3;
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // …

// UTF-8 continuation bytes have the form 10xxxxxx.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `characters` characters of `text`.
std::string Leading(const std::string& text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < characters; ++seen) {
    // Takes the lead byte and then its continuation bytes, so the cut never falls inside a
    // character.
    ++end;
    while (end < text.size() && Continuation(text[end])) ++end;
  }
  return text.substr(0, end);
}

bool Fits(const std::vector<std::string>& wrapped, std::size_t columns, std::size_t lines) {
  if (wrapped.size() > lines) return false;
  for (const std::string& line : wrapped) {
    if (Characters(line) > columns) return false;
  }
  return true;
}

}  // namespace

std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += Continuation(c) ? 0 : 1;
  return count;
}

std::vector<std::string> WrapParts(const std::vector<StatusPart>& parts, std::size_t columns) {
  std::vector<std::string> lines;
  std::size_t used = 0;
  for (const StatusPart& part : parts) {
    const std::string text = part.text + part.shortened;
    if (text.empty()) continue;
    const std::size_t width = Characters(text);
    // With 20 columns, "t = 5 s" (7) and "x10" (3) share a line at 7 + 3 + 3 = 13; "Focus: none"
    // (11) would make 27 and starts a new one.
    if (!lines.empty() && used + kGapCharacters + width <= columns) {
      lines.back() += kGap + text;
      used += kGapCharacters + width;
    } else {
      // A part wider than the columns still gets its own line, too long; Fits catches that.
      lines.push_back(text);
      used = width;
    }
  }
  return lines;
}

std::vector<std::string> FitParts(std::vector<StatusPart> parts, std::size_t columns,
                                  std::size_t lines) {
  std::vector<std::string> wrapped = WrapParts(parts, columns);
  if (Fits(wrapped, columns, lines)) return wrapped;
  for (StatusPart& part : parts) {
    if (part.shortened.empty()) continue;
    const std::string whole = part.shortened;
    // For "Alpha" keep runs from 4 down to 0, where only the ellipsis is left, so the longest form
    // that fits is taken.
    for (std::size_t keep = Characters(whole); keep-- > 0;) {
      part.shortened = Leading(whole, keep) + kEllipsis;
      std::vector<std::string> shorter = WrapParts(parts, columns);
      if (Fits(shorter, columns, lines)) return shorter;
    }
    // Cutting this part alone was not enough: it is restored before the next is tried, so at most
    // one part is ever shortened.
    part.shortened = whole;
  }
  // Nothing fitted, so the caller gets the uncut lines, which exceed the columns or the line
  // count.
  return wrapped;
}

}  // namespace sim::live
