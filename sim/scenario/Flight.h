// The flight model: puts a scenario's bodies and vessels into the host's world, and at each time
// moves every vessel along its trajectory and sets what its interface reports from the
// atmosphere of the body below it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "../atmosphere/Atmosphere.h"
#include "Scenario.h"
#include "simhost/World.h"

namespace sim::scenario {

using simhost::Ambient;
using simhost::World;

// The altitude at `t`: linear between the points, held at the first before it and at the last
// after it.
double AltitudeAt(const std::vector<TrajectoryPoint>& trajectory, double t);

// A body's atmosphere up to its ceiling.
struct Atmosphere {
  std::unique_ptr<atmosphere::Model> model;
  double ceiling = 0.0;  // m; above it there is no atmosphere
};

// What a vessel at `altitude` over `body` reports: inside the atmosphere (at or below the
// ceiling, where the model has values) the body is its atmosphere reference; outside, there is
// none and the values are 0.
Ambient AmbientAt(OBJHANDLE body, const Atmosphere& atmosphere, double altitude);

class Flight {
 public:
  // Adds the bodies and vessels to `world` (which should be empty) and gives the focus.
  Flight(const Scenario& scenario, World& world);

  void MoveTo(double t);
  OBJHANDLE Find(std::string_view name) const { return world_.FindObject(name); }

 private:
  struct BodyRecord {
    OBJHANDLE handle = nullptr;
    Atmosphere atmosphere;
  };
  struct VesselRecord {
    OBJHANDLE handle = nullptr;
    const BodyRecord* body = nullptr;  // null: nothing below, no atmosphere
    bool surfaceReference = true;
    const std::vector<TrajectoryPoint>* trajectory = nullptr;
  };

  World& world_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<VesselRecord> vessels_;
};

}  // namespace sim::scenario
