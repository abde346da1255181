// Reading a scenario's JSON document with messages that name the file and the JSON path of the
// value at fault: "mine.json: at /vessels/0/body: no body is named "Moon"".
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ScenarioError.h"

namespace simhost::scenario {

// A JSON pointer to a member or element, for messages.
std::string Child(const std::string& path, std::string_view key);
std::string Child(const std::string& path, std::size_t index);
// "a", "b", "c" for a list of names in a message.
std::string Join(const std::vector<std::string_view>& names);

// Reads values out of the document, failing with the file and the JSON path of the value.
class Reader {
 public:
  using json = nlohmann::json;

  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw ScenarioError(source_ + ": at " + (path.empty() ? std::string("/") : path) + ": " + what);
  }

  const json& Object(const json& value, const std::string& path,
                     const std::vector<std::string_view>& allowed) const {
    if (!value.is_object()) Fail(path, std::string("expected an object, found ") + Kind(value));
    for (const auto& [key, member] : value.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        Fail(Child(path, key), "unknown key \"" + key + "\"; expected one of " + Join(allowed));
      }
    }
    return value;
  }

  const json& Array(const json& value, const std::string& path) const {
    if (!value.is_array()) Fail(path, std::string("expected an array, found ") + Kind(value));
    return value;
  }

  const json& Member(const json& object, const std::string& path, std::string_view key) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(path, "missing \"" + std::string(key) + "\"");
    return *it;
  }
  bool Has(const json& object, std::string_view key) const { return object.contains(key); }

  double Number(const json& value, const std::string& path) const {
    if (!value.is_number()) Fail(path, std::string("expected a number, found ") + Kind(value));
    return value.get<double>();
  }
  double Number(const json& object, const std::string& path, std::string_view key) const {
    return Number(Member(object, path, key), Child(path, key));
  }
  double NonNegative(const json& object, const std::string& path, std::string_view key) const {
    const double v = Number(object, path, key);
    if (!(v >= 0.0)) Fail(Child(path, key), "must not be negative, found " + Text(v));
    return v;
  }

  std::int64_t Integer(const json& object, const std::string& path, std::string_view key,
                       std::int64_t low, std::int64_t high) const {
    const std::string at = Child(path, key);
    const double v = Number(Member(object, path, key), at);
    if (std::floor(v) != v) Fail(at, "expected a whole number, found " + Text(v));
    if (v < static_cast<double>(low) || v > static_cast<double>(high)) {
      Fail(at, "must be from " + std::to_string(low) + " to " + std::to_string(high) + ", found " +
                   Text(v));
    }
    return static_cast<std::int64_t>(v);
  }

  std::string String(const json& object, const std::string& path, std::string_view key) const {
    const json& value = Member(object, path, key);
    if (!value.is_string())
      Fail(Child(path, key), std::string("expected a text, found ") + Kind(value));
    return value.get<std::string>();
  }
  std::string Name(const json& object, const std::string& path, std::string_view key) const {
    std::string name = String(object, path, key);
    if (name.empty()) Fail(Child(path, key), "must not be empty");
    return name;
  }

  bool Boolean(const json& object, const std::string& path, std::string_view key) const {
    const json& value = Member(object, path, key);
    if (!value.is_boolean())
      Fail(Child(path, key), std::string("expected true or false, found ") + Kind(value));
    return value.get<bool>();
  }

  static const char* Kind(const json& value) { return value.type_name(); }
  static std::string Text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }

 private:
  std::string source_;
};

}  // namespace simhost::scenario
