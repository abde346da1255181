#include "DuplicateKeys.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "JsonReader.h"

namespace simhost::scenario {

namespace {

using nlohmann::json;

// Follows the document's nesting through nlohmann's SAX events, keeping the JSON pointer of the
// value being read and the keys each open object has had.
class KeyWatcher : public nlohmann::json_sax<json> {
 public:
  std::optional<DuplicateKey> found;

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
    if (!level.keys.insert(key).second) {
      found = DuplicateKey{level.path, key};
      return false;  // stops the parse: one mistake is reported at a time
    }
    level.key = key;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Level {
    bool array = false;
    std::string path;
    std::size_t index = 0;  // arrays: the element being read
    std::string key;        // objects: the member being read
    std::set<std::string, std::less<>> keys;
  };

  std::string ValuePath() const {
    if (levels_.empty()) return "";
    const Level& level = levels_.back();
    return level.array ? Child(level.path, level.index) : Child(level.path, level.key);
  }
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    return true;
  }
  bool Open(bool array) {
    Level level;
    level.array = array;
    level.path = ValuePath();
    levels_.push_back(std::move(level));
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return Value();
  }

  std::vector<Level> levels_;
};

}  // namespace

std::optional<DuplicateKey> FindDuplicateKey(const std::string& text) {
  KeyWatcher watcher;
  json::sax_parse(text, &watcher);
  return watcher.found;
}

}  // namespace simhost::scenario
