/*
 * Builds the JSON objects of the transcript, one for a paint and one for any other event, and
 * leaves writing them out to the caller. PaintObject walks the frame's texts, graphs and button
 * labels, and GraphObject passes plot points and fixed ranges through FloatValue. Texts drawn in
 * the frame go through TextAsUtf8 first, because dump() throws by default on a string that is not
 * valid UTF-8.
 */
#include "Transcript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "../frame/Utf8Text.h"

namespace sim::transcript {

using simhost::TextRecord;

using json = nlohmann::ordered_json;

json FloatValue(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The float's own shortest decimal, so 216.65f is written 216.65, not 216.64999389648438.
  char text[32];
  // to_chars writes no terminator and strtod needs one, so the last byte of the buffer is kept
  // free for it.
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

namespace {

// An absent text gives null, an empty one "".
json Optional(const std::optional<std::string>& text) {
  return text ? json(frame::TextAsUtf8(*text)) : json(nullptr);
}

json GraphObject(const frame::GraphFrame& graph) {
  // The module gives one plot per graph; further plots would follow in order.
  json plots = json::array();
  for (const frame::PlotPoints& plot : graph.plots) {
    json these = json::array();
    // Each point is an [x, y] pair; one whose y is NaN keeps its place, as in [1.5,null].
    for (const auto& [x, y] : plot.points) these.push_back({FloatValue(x), FloatValue(y)});
    plots.push_back(std::move(these));
  }
  json object = {{"graph", graph.graph},
                 {"top", graph.top},
                 {"bottom", graph.bottom},
                 {"title", Optional(graph.title)},
                 {"x_title", frame::TextAsUtf8(graph.axisTitle[0])},
                 {"y_title", frame::TextAsUtf8(graph.axisTitle[1])},
                 {"auto_range", {graph.autoRange[0], graph.autoRange[1]}},
                 {"points", plots.empty() ? json::array() : plots[0]}};
  // The first plot is already under "points"; with three plots, this key holds the second and
  // third.
  if (plots.size() > 1) object["more_plots"] = json(plots.begin() + 1, plots.end());
  // The key appears only when at least one axis has a fixed range; the other axis is then null, as
  // in [null,[0.0,100.0]].
  if (graph.fixedRange[0] || graph.fixedRange[1]) {
    json ranges = json::array();
    for (const auto& range : graph.fixedRange)
      ranges.push_back(range ? json{FloatValue(static_cast<float>(range->first)),
                                    FloatValue(static_cast<float>(range->second))}
                             : json(nullptr));
    object["range"] = std::move(ranges);
  }
  return object;
}

}  // namespace

json PaintObject(double t, const std::string& display, const frame::Frame& frame,
                 const std::string& picture) {
  json texts = json::array();
  for (const TextRecord& text : frame.texts) {
    texts.push_back({{"x", text.x},
                     {"y", text.y},
                     {"color", text.colour},
                     {"text", frame::TextAsUtf8(text.text)}});
  }
  json graphs = json::array();
  for (const frame::GraphFrame& graph : frame.graphs) graphs.push_back(GraphObject(graph));
  json labels = json::array();
  for (const auto& label : frame.buttonLabels) labels.push_back(Optional(label));
  json object = {{"t", t},
                 {"event", "paint"},
                 {"display", display},
                 {"width", frame.width},
                 {"height", frame.height},
                 {"title", Optional(frame.title)},
                 {"texts", texts},
                 {"graphs", graphs},
                 {"buttons", labels}};
  // The key is always present, with null for an empty name.
  object["picture"] = picture.empty() ? json(nullptr) : json(picture);
  return object;
}

json EventObject(double t, const std::string& event, json arguments, json result) {
  json object = {{"t", t}, {"event", event}};
  // Arguments follow t and event, and one with either name would replace that value; result is set
  // last and would replace an argument so named.
  for (auto& [key, value] : arguments.items()) object[key] = value;
  object["result"] = std::move(result);
  return object;
}

}  // namespace sim::transcript
