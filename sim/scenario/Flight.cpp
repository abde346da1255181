/*
 * The constructor registers the scenario's bodies and vessels with the world and keeps a record of
 * each; MoveTo then rewrites the ambient values of the live vessels for a given time. Each call
 * works from the time alone, so times may be taken in any order. The records point into the
 * scenario's trajectories, so the scenario must outlive the Flight.
 */
#include "Flight.h"

#include <algorithm>

namespace sim::scenario {

using simhost::Ambient;
using simhost::World;

double AltitudeAt(const std::vector<TrajectoryPoint>& trajectory, double t) {
  if (trajectory.empty()) return 0.0;
  if (t <= trajectory.front().t) return trajectory.front().altitude;
  if (t >= trajectory.back().t) return trajectory.back().altitude;
  // The points must be in time order. The two returns above ensure a neighbour on both sides, and
  // a.t <= t < b.t keeps the divisor above zero, even where two points share a time. Points (0 s,
  // 100 m) and (10 s, 300 m) give 180 m at 4 s.
  auto after = std::upper_bound(trajectory.begin(), trajectory.end(), t,
                                [](double time, const TrajectoryPoint& p) { return time < p.t; });
  const TrajectoryPoint& b = *after;
  const TrajectoryPoint& a = *(after - 1);
  return a.altitude + (b.altitude - a.altitude) * (t - a.t) / (b.t - a.t);
}

Ambient AmbientAt(OBJHANDLE body, const Atmosphere& atmosphere, double altitude) {
  Ambient ambient;
  ambient.surfaceRef = body;
  ambient.altitude = altitude;
  // The surface reference and altitude stay set on this early return, as on the one below.
  if (atmosphere.model == nullptr || altitude > atmosphere.ceiling) return ambient;
  const std::optional<atmosphere::AmbientValues> values = atmosphere.model->At(altitude);
  if (!values) return ambient;
  ambient.atmRef = body;
  ambient.temperature = values->temperature;
  ambient.pressure = values->pressure;
  ambient.density = values->density;
  return ambient;
}

Flight::Flight(const Scenario& scenario, World& world) : world_(world) {
  for (const Body& body : scenario.bodies) {
    auto record = std::make_unique<BodyRecord>();
    record->handle = world.AddBody(body.name);
    record->atmosphere.model = atmosphere::MakeModel(body.atmosphere);
    if (record->atmosphere.model != nullptr) {
      record->atmosphere.ceiling =
          body.ceiling.value_or(record->atmosphere.model->DefaultCeiling());
    }
    // Vessel records hold plain pointers to these, which stay valid because each is allocated on
    // its own.
    bodies_.push_back(std::move(record));
  }
  for (const Vessel& vessel : scenario.vessels) {
    VesselRecord record;
    record.handle = world.AddVessel(vessel.name);
    if (vessel.body) {
      for (const auto& body : bodies_) {
        // There is no break, so the last body with a matching name is taken.
        if (world.Find(body->handle)->name == *vessel.body) record.body = body.get();
      }
    }
    record.surfaceReference = vessel.surfaceReference;
    record.trajectory = &vessel.trajectory;
    vessels_.push_back(record);
  }
  if (OBJHANDLE focus = world.FindVessel(scenario.focus)) world.SetFocus(focus);
}

void Flight::MoveTo(double t) {
  for (const VesselRecord& vessel : vessels_) {
    if (world_.LiveVessel(vessel.handle) == nullptr) continue;
    const double altitude = AltitudeAt(*vessel.trajectory, t);
    Ambient ambient;
    if (vessel.body != nullptr)
      ambient = AmbientAt(vessel.body->handle, vessel.body->atmosphere, altitude);
    else
      ambient.altitude = altitude;
    // Drops only the surface reference; the atmosphere found from the body stays.
    if (!vessel.surfaceReference) ambient.surfaceRef = nullptr;
    world_.AmbientOf(vessel.handle) = ambient;
  }
}

}  // namespace sim::scenario
