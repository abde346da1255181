/*
 * Turns a frame into one JSON object and back. FrameJson nests graphs, axes and plots, and FrameOf
 * reads the same keys and array positions into a Frame that the caller owns. Both directions share
 * one layout, so a key renamed or an array reordered on one side must change on the other too. The
 * readers signal a bad value by throwing the JSON library's exceptions, which FrameOf alone
 * catches.
 */
#include "FrameMessage.h"

#include <cmath>
#include <limits>

namespace validate {

namespace {

using Json = nlohmann::json;

// A float as JSON holds it: a number, or for NaN and the infinities (which JSON numbers cannot be)
// a text.
Json Number(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

// Reverses Number: 1.5 arrives as a number, minus infinity as the text "-inf". Other texts throw
// the library's own type_error, so that FrameOf's catch treats them like a missing field.
float NumberOf(const Json& value) {
  if (!value.is_string()) return value.get<float>();
  const std::string text = value.get<std::string>();
  if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  if (text == "inf") return inf;
  if (text == "-inf") return -inf;
  throw Json::type_error::create(302, "not a number: " + text, &value);
}

Json Optional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

// Null stands for no text at all, which keeps it apart from a text that is present but empty.
std::optional<std::string> OptionalOf(const Json& value) {
  return value.is_null() ? std::nullopt : std::optional<std::string>(value.get<std::string>());
}

Json AxisJson(const sim::frame::GraphFrame& graph, int axis) {
  const simhost::AxisTicks& t = graph.axes[axis].ticks;
  // Without a fixed range the key is still sent, as null, because AxisOf requires it to exist. The
  // bounds go through float, so they carry float precision only.
  const auto& fixed = graph.fixedRange[axis];
  return {{"title", graph.axisTitle[axis]},
          {"auto", graph.autoRange[axis]},
          {"fixed", fixed ? Json::array({Number(static_cast<float>(fixed->first)),
                                         Number(static_cast<float>(fixed->second))})
                          : Json()},
          {"ticks",
           {Number(t.min), Number(t.max), Number(t.scale), Number(t.dtick), Number(t.tickmin)}},
          {"minor", t.minorTicks}};
}

// Reads the five ticks by position, in the order AxisJson lists them. A null "fixed" leaves the
// graph's range untouched, so this relies on being given a newly made graph.
void AxisOf(const Json& json, sim::frame::GraphFrame& graph, int axis) {
  graph.axisTitle[axis] = json.at("title").get<std::string>();
  graph.autoRange[axis] = json.at("auto").get<bool>();
  const Json& fixed = json.at("fixed");
  if (!fixed.is_null()) graph.fixedRange[axis] = {NumberOf(fixed.at(0)), NumberOf(fixed.at(1))};
  simhost::AxisTicks& t = graph.axes[axis].ticks;
  const Json& ticks = json.at("ticks");
  t.min = NumberOf(ticks.at(0));
  t.max = NumberOf(ticks.at(1));
  t.scale = NumberOf(ticks.at(2));
  t.dtick = NumberOf(ticks.at(3));
  t.tickmin = NumberOf(ticks.at(4));
  t.minorTicks = json.at("minor").get<int>();
}

}  // namespace

Json FrameJson(const sim::frame::Frame& frame) {
  // Starts as an explicit array so that a frame without texts sends [] and not null.
  Json texts = Json::array();
  for (const simhost::TextRecord& text : frame.texts)
    texts.push_back({text.x, text.y, text.colour, text.text});
  Json graphs = Json::array();
  for (const sim::frame::GraphFrame& graph : frame.graphs) {
    Json plots = Json::array();
    for (const sim::frame::PlotPoints& plot : graph.plots) {
      Json points = Json::array();
      // A point (3, NaN) travels as [3.0, "nan"], so it keeps its place in the plot.
      for (const auto& [x, y] : plot.points) points.push_back({Number(x), Number(y)});
      plots.push_back({{"colour", plot.colour}, {"points", points}});
    }
    graphs.push_back({{"graph", graph.graph},
                      {"top", graph.top},
                      {"bottom", graph.bottom},
                      {"title", Optional(graph.title)},
                      {"axes", {AxisJson(graph, 0), AxisJson(graph, 1)}},
                      {"plots", plots}});
  }
  return {{"width", frame.width},   {"height", frame.height},         {"cw", frame.charWidth},
          {"ch", frame.charHeight}, {"title", Optional(frame.title)}, {"texts", texts},
          {"graphs", graphs}};
}

bool FrameOf(const Json& message, sim::frame::Frame& frame) {
  try {
    // Clearing first drops whatever an earlier message left, since texts and graphs are appended
    // below. After a false return the frame may hold the part read before the failure.
    frame = {};
    frame.width = message.at("width").get<std::uint32_t>();
    frame.height = message.at("height").get<std::uint32_t>();
    frame.charWidth = message.at("cw").get<int>();
    frame.charHeight = message.at("ch").get<int>();
    frame.title = OptionalOf(message.at("title"));
    for (const Json& text : message.at("texts")) {
      frame.texts.push_back({text.at(0).get<int>(), text.at(1).get<int>(),
                             text.at(2).get<COLORREF>(), text.at(3).get<std::string>()});
    }
    for (const Json& json : message.at("graphs")) {
      sim::frame::GraphFrame graph;
      graph.graph = json.at("graph").get<int>();
      graph.top = json.at("top").get<int>();
      graph.bottom = json.at("bottom").get<int>();
      graph.title = OptionalOf(json.at("title"));
      // Both axes must be there: at() throws on a missing element, where indexing a const array
      // past its end would be undefined.
      for (int axis = 0; axis < 2; ++axis) AxisOf(json.at("axes").at(axis), graph, axis);
      for (const Json& plot : json.at("plots")) {
        sim::frame::PlotPoints points;
        points.colour = plot.at("colour").get<int>();
        for (const Json& point : plot.at("points"))
          points.points.emplace_back(NumberOf(point.at(0)), NumberOf(point.at(1)));
        graph.plots.push_back(std::move(points));
      }
      // Reached only once the whole graph has been read, so a half-read graph never enters the
      // frame.
      frame.graphs.push_back(std::move(graph));
    }
    return true;
  } catch (const Json::exception&) {
    return false;  // a message that is no frame: the caller says so
  }
}

}  // namespace validate
