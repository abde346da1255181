/*
 * Builds the paths and name lists that the Reader puts in its error messages.
 */
#include "JsonReader.h"

namespace sim::scenario {

std::string Child(const std::string& path, std::string_view key) {
  std::string escaped;
  // Escaping in one pass keeps a new "~1" from being escaped again: the key "a/b~c" becomes
  // "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return path + "/" + escaped;
}
std::string Child(const std::string& path, std::size_t index) {
  return path + "/" + std::to_string(index);
}

std::string Join(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names)
    text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  return text;
}

}  // namespace sim::scenario
