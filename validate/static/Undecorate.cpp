/*
 * Turns symbol names into text that can be compared across spellings. Undecorate picks a demangler
 * by the name's prefix, and NormalisedSignature then unifies the calling conventions and blanks of
 * readable text. WithoutResultConst expects that compact form, because its marker matches only the
 * spacing left there.
 */
#include "Undecorate.h"

#include <llvm/Demangle/Demangle.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace validate::static_check {

namespace {

// LLVM's demanglers return buffers from malloc, which must go back through free.
struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

bool IsWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '`' ||
         c == '\'';
}

// The search resumes after each match, so inserted text is not searched again. `from` must not be
// empty, or the loop would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(from, at);
    if (found == std::string_view::npos) return replaced.append(text.substr(at));
    replaced.append(text.substr(at, found - at)).append(to);
    at = found + from.size();
  }
}

}  // namespace

std::string Undecorate(std::string_view name) {
  std::string text(name);
  int status = 0;
  std::unique_ptr<char, FreeDeleter> readable;
  if (text.starts_with('?')) {
    readable.reset(llvm::microsoftDemangle(text.c_str(), nullptr, nullptr, nullptr, &status));
  } else if (text.starts_with("_Z")) {
    readable.reset(llvm::itaniumDemangle(text.c_str(), nullptr, nullptr, &status));
  }
  // The pointer is still null when neither prefix matched.
  if (readable == nullptr || status != 0) return text;
  return readable.get();
}

std::string NormalisedSignature(std::string_view undecorated) {
  const std::string text =
      ReplaceAll(ReplaceAll(ReplaceAll(undecorated, "__ptr64", " "), "__thiscall", "__cdecl"),
                 "__stdcall", "__cdecl");
  std::string compact;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c)) == 0) {
      compact.push_back(c);
      continue;
    }
    std::size_t next = i;
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])) != 0) ++next;
    // A run of blanks leaves one space only between word characters: "int, int" becomes "int,int",
    // while "bool __cdecl" keeps its space. Blanks at either end vanish.
    if (!compact.empty() && next < text.size() && IsWordCharacter(compact.back()) &&
        IsWordCharacter(text[next])) {
      compact.push_back(' ');
    }
    i = next - 1;
  }
  return compact;
}

std::string WithoutResultConst(std::string normalised) {
  const std::string_view marker = "*const __cdecl";
  for (auto at = normalised.find(marker); at != std::string::npos;
       at = normalised.find(marker, at)) {
    // Removes the six characters "const " and keeps the star.
    normalised.erase(at + 1, 6);
  }
  return normalised;
}

}  // namespace validate::static_check
