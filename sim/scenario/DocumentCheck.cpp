#include "DocumentCheck.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "JsonReader.h"
#include "MessageText.h"

namespace sim::scenario {

namespace {

using nlohmann::json;

// nlohmann's error for a number it cannot hold in a double.
constexpr int kNumberOverflow = 406;

// Follows the document's nesting through nlohmann's SAX events. Each open array or object keeps
// only its own place (the element or member being read) and the keys it has had; the JSON
// pointer of a value is put together only for a message.
class Watcher : public nlohmann::json_sax<json> {
 public:
  std::optional<DocumentProblem> found;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    Level& level = levels_.back();
    auto [at, added] = level.keys.insert(key);
    if (!added) {
      found =
          DocumentProblem{Path(levels_.size() - 1), "the key " + Quoted(key) + " is given twice"};
      return false;  // stops the parse: one mistake is reported at a time
    }
    level.key = &*at;
    return true;
  }
  bool parse_error(std::size_t, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    if (error.id == kNumberOverflow) {
      found = DocumentProblem{
          Path(levels_.size()),
          "the number " + token + " is beyond the range of a double (about ±1.8e308)"};
    }
    return false;
  }

 private:
  struct Level {
    bool array = false;
    std::size_t index = 0;             // arrays: the element being read
    const std::string* key = nullptr;  // objects: the member being read, kept in `keys`
    std::set<std::string, std::less<>> keys;
  };

  // The JSON pointer of the value being read within the first `depth` levels.
  std::string Path(std::size_t depth) const {
    std::string path;
    for (std::size_t i = 0; i < depth; ++i) {
      const Level& level = levels_[i];
      if (level.array)
        path = Child(path, level.index);
      else if (level.key != nullptr)
        path = Child(path, *level.key);
    }
    return path;
  }
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    return true;
  }
  bool Open(bool array) {
    if (levels_.size() >= kDeepestNesting) {
      found = DocumentProblem{Path(levels_.size()), "nested deeper than the " +
                                                        std::to_string(kDeepestNesting) +
                                                        " levels a scenario may have"};
      return false;
    }
    levels_.emplace_back().array = array;
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return Value();
  }

  std::vector<Level> levels_;
};

}  // namespace

std::optional<DocumentProblem> FindDocumentProblem(const std::string& text) {
  Watcher watcher;
  json::sax_parse(text, &watcher);
  return watcher.found;
}

}  // namespace sim::scenario
