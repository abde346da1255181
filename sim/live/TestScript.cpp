/*
 * Turns a JSON test script into a list of ScriptStep values. LoadTestScript opens and parses the
 * file, then hands the elements of the list in order to ParseStep, which chooses a step's kind
 * from the keys it finds and fills the fields that kind uses. The first bad step ends the reading
 * with an exception, so a caller never gets part of a script.
 */
#include "TestScript.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "KeyCodes.h"

namespace sim::live {

namespace {

using nlohmann::json;

// The keys are tried in the order below and the first match decides the kind: {"until": 60,
// "wait": 1} is an Until step. For some keys the value's type is part of the match, so {"until":
// "60"} matches nothing here and ends in the error at the bottom.
ScriptStep ParseStep(const json& object, const std::string& where) {
  auto fail = [&](const std::string& what) -> ScriptError {
    return ScriptError(where + ": " + what);
  };
  if (!object.is_object()) throw fail("expected an object");
  ScriptStep step;
  step.where = where;
  // `name` must be in the object already, since [] on a const json may not be used with a missing
  // key; "button" is looked up with contains first for the same reason.
  const auto button = [&](const char* name, ScriptStep::Kind kind) {
    if (!object[name].is_string() || !object.contains("button") ||
        !object["button"].is_number_integer())
      throw fail(std::string("\"") + name + "\" needs a display's name and a \"button\" number");
    step.kind = kind;
    step.display = object[name].get<std::string>();
    step.button = object["button"].get<int>();
  };
  if (object.contains("until") && object["until"].is_number()) {
    step.kind = ScriptStep::Kind::Until;
    step.until = object["until"].get<double>();
  } else if (object.contains("wait") && object["wait"].is_number()) {
    step.kind = ScriptStep::Kind::Wait;
    step.until = object["wait"].get<double>();
  } else if (object.contains("key") && object["key"].is_string()) {
    step.kind = ScriptStep::Kind::Key;
    const std::string name = object["key"].get<std::string>();
    const auto usage = UsageByName(name);
    if (!usage) throw fail("no key is named \"" + name + "\"");
    step.usage = *usage;
    step.ctrl = object.value("ctrl", false);
    // Without "shift" the text stays empty, meaning no Shift key; the check below leaves "",
    // "left" and "right" as the only values a step can carry.
    step.shift = object.value("shift", "");
    if (step.shift != "" && step.shift != "left" && step.shift != "right")
      throw fail("\"shift\" is \"left\" or \"right\"");
  } else if (object.contains("click")) {
    button("click", ScriptStep::Kind::Click);
  } else if (object.contains("press")) {
    button("press", ScriptStep::Kind::Press);
  } else if (object.contains("release")) {
    button("release", ScriptStep::Kind::Release);
  } else if (object.contains("hover")) {
    button("hover", ScriptStep::Kind::Hover);
  } else if (object.contains("leave")) {
    // For "leave", "minimise" and "restore" the key's presence is enough; its value is not read.
    step.kind = ScriptStep::Kind::Leave;
  } else if (object.contains("resize") && object["resize"].is_array() &&
             object["resize"].size() == 2 && object["resize"][0].is_number_integer() &&
             object["resize"][1].is_number_integer()) {
    step.kind = ScriptStep::Kind::Resize;
    step.width = object["resize"][0].get<int>();
    step.height = object["resize"][1].get<int>();
  } else if (object.contains("minimise")) {
    step.kind = ScriptStep::Kind::Minimise;
  } else if (object.contains("restore")) {
    step.kind = ScriptStep::Kind::Restore;
  } else if (object.contains("type") && object["type"].is_string()) {
    step.kind = ScriptStep::Kind::Type;
    step.text = object["type"].get<std::string>();
  } else if (object.contains("snapshot") && object["snapshot"].is_string()) {
    step.kind = ScriptStep::Kind::Snapshot;
    step.text = object["snapshot"].get<std::string>();
  } else {
    throw fail(
        "expected one of \"until\" (a time), \"wait\" (seconds), \"key\" (a name), "
        "\"click\", \"press\", \"release\" or \"hover\" (a display) with \"button\", "
        "\"leave\", \"resize\" ([width, height]), \"minimise\", \"restore\", \"type\" (a "
        "text) or \"snapshot\" (a file)");
  }
  return step;
}

}  // namespace

std::vector<ScriptStep> LoadTestScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ScriptError(path + ": cannot open the test script");
  json steps;
  try {
    steps = json::parse(file);
  } catch (const json::parse_error& error) {
    throw ScriptError(path + ": not valid JSON: " + error.what());
  }
  // An empty list passes and gives an empty script; a single step outside a list is refused.
  if (!steps.is_array()) throw ScriptError(path + ": expected a list of steps");
  std::vector<ScriptStep> script;
  // Steps are counted from 0 in messages, so the first one is "FILE: step 0".
  for (std::size_t i = 0; i < steps.size(); ++i)
    script.push_back(ParseStep(steps[i], path + ": step " + std::to_string(i)));
  return script;
}

}  // namespace sim::live
