// Reading a scenario's JSON document with messages that name the file and the JSON path of the
// value at fault: "mine.json: at /vessels/0/body: no body is named "Moon"".
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "MessageText.h"
#include "ScenarioError.h"

namespace sim::scenario {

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
        Fail(Child(path, key), "unknown key " + Quoted(key) + "; expected one of " + Join(allowed));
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

  // Any text but one holding a NUL, which the host's C strings would cut short there.
  std::string String(const json& object, const std::string& path, std::string_view key) const {
    const json& value = Member(object, path, key);
    if (!value.is_string())
      Fail(Child(path, key), std::string("expected a text, found ") + Kind(value));
    std::string text = value.get<std::string>();
    if (text.find('\0') != std::string::npos)
      Fail(Child(path, key), "must not hold a NUL character, found " + Quoted(text));
    return text;
  }
  // A text on one line, as typed into the host's input box: no control characters.
  std::string PlainText(const json& object, const std::string& path, std::string_view key) const {
    std::string text = String(object, path, key);
    if (HasControl(text))
      Fail(Child(path, key), "must not hold control characters, found " + Quoted(text));
    return text;
  }
  std::string Name(const json& object, const std::string& path, std::string_view key) const {
    std::string name = PlainText(object, path, key);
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
  // The shortest form that reads back as `v`: 256.0000000000001 is not shown as 256.
  static std::string Text(double v) {
    std::ostringstream out;
    for (int precision = 6; precision <= 17; ++precision) {
      out.str("");
      out.precision(precision);
      out << v;
      if (!std::isfinite(v) || std::strtod(out.str().c_str(), nullptr) == v) break;
    }
    return out.str();
  }
  // C0 controls, DEL and the C1 controls as UTF-8.
  static bool HasControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 || c == 0x7F) return true;
      if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
          static_cast<unsigned char>(text[i + 1]) <= 0x9F)
        return true;
    }
    return false;
  }

 private:
  std::string source_;
};

}  // namespace sim::scenario
