/*
 * Turns a scenario and its events back into JSON text, one line per call. HeaderLine gathers the
 * bodies and vessels through two helpers, while EventLine picks an event's fields by its kind.
 * Both end in dump() without an indent, which escapes newlines inside strings and so keeps each
 * result on one line. The ordered JSON type keeps keys in the order they are set.
 */
#include "ScenarioWriter.h"

#include <nlohmann/json.hpp>

namespace sim::scenario {

namespace {

using json = nlohmann::ordered_json;

json BodyObject(const Body& body) {
  json object = {{"name", body.name}, {"atmosphere", body.atmosphere}};
  if (body.ceiling) object["ceiling"] = *body.ceiling;
  return object;
}

json VesselObject(const Vessel& vessel) {
  // A vessel over no body gets an explicit null, not a missing key.
  json object = {{"name", vessel.name}, {"body", vessel.body ? json(*vessel.body) : json(nullptr)}};
  // Written only when false, so a line without the key stands for true.
  if (!vessel.surfaceReference) object["surface_reference"] = false;
  if (vessel.trajectory.empty()) return object;  // a vessel over no body may have none
  json trajectory = json::array();
  // Each point becomes a two-number array: t 0.5 at altitude 120.5 gives [0.5,120.5].
  for (const TrajectoryPoint& point : vessel.trajectory)
    trajectory.push_back({point.t, point.altitude});
  object["trajectory"] = std::move(trajectory);
  return object;
}

}  // namespace

std::string HeaderLine(const Scenario& scenario, const std::string& description) {
  json header = {
      {"description", description}, {"step", scenario.step}, {"duration", scenario.duration}};
  json bodies = json::array();
  for (const Body& body : scenario.bodies) bodies.push_back(BodyObject(body));
  header["bodies"] = std::move(bodies);
  json vessels = json::array();
  for (const Vessel& vessel : scenario.vessels) vessels.push_back(VesselObject(vessel));
  header["vessels"] = std::move(vessels);
  if (!scenario.focus.empty()) header["focus"] = scenario.focus;
  return header.dump();
}

std::string EventLine(const Event& event, double t) {
  json object = {{"t", t}, {"event", EventName(event.kind)}};
  switch (event.kind) {
    case EventKind::Focus:
    case EventKind::Remove:
      object["vessel"] = event.vessel;
      break;
    case EventKind::Open:
      object["display"] = event.display;
      // An empty mode, like an empty vessel below, leaves its key out.
      if (!event.mode.empty()) object["mode"] = event.mode;
      object["width"] = event.width;
      object["height"] = event.height;
      if (!event.vessel.empty()) object["vessel"] = event.vessel;
      break;
    case EventKind::Close:
      object["display"] = event.display;
      break;
    case EventKind::Key:
      object["display"] = event.display;
      object["key"] = event.key;
      break;
    case EventKind::Button:
      object["display"] = event.display;
      object["button"] = event.button;
      object["flags"] = event.flags;
      break;
    case EventKind::Answer:
      // An absent text becomes null, which keeps it apart from an empty one, written as "".
      object["text"] = event.text ? json(*event.text) : json(nullptr);
      break;
    case EventKind::Paint:
      object["display"] = event.display;
      if (!event.picture.empty()) object["picture"] = event.picture;
      break;
  }
  return object.dump();
}

}  // namespace sim::scenario
