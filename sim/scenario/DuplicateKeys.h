// JSON lets an object name a key twice and keeps the last; in a scenario that hides a mistake
// (the first value is silently lost), so it is looked for before the document is read.
#pragma once

#include <optional>
#include <string>

namespace simhost::scenario {

struct DuplicateKey {
  std::string path;  // JSON pointer to the object, "" for the top one
  std::string key;
};

// The first object in `text` with a key that it has already; none when there is no such object,
// or when the text is not valid JSON (the parser proper reports that).
std::optional<DuplicateKey> FindDuplicateKey(const std::string& text);

}  // namespace simhost::scenario
