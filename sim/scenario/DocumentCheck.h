// What is looked for in a scenario's JSON text before the document is read, in one pass of
// nlohmann's SAX parser, in memory that grows with the text, not with its depth times its length:
//
// - a key an object names twice: JSON keeps the last and the first value is silently lost;
// - nesting deeper than a scenario ever needs, which would otherwise cost memory and time with
//   every level (a file of nothing but `[`);
// - a number beyond the range of a double (1e400), which the parser cannot give a value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace sim::scenario {

// A scenario is at most this deep: its events and trajectories need 5 levels.
constexpr std::size_t kDeepestNesting = 64;

struct DocumentProblem {
  std::string path;  // JSON pointer to the value at fault, "" for the top one
  std::string what;  // for the message: "the key "name" is given twice"
};

// The first such problem in `text`; none when there is none, or when the text is not valid JSON
// before it (the parser proper reports that).
std::optional<DocumentProblem> FindDocumentProblem(const std::string& text);

}  // namespace sim::scenario
