// A flight to simulate, as read from a scenario file: the bodies with their atmospheres, the
// vessels with their trajectories, the focus, and the timed events (world changes, displays
// opened and closed, keys, buttons, input-box answers and paints), with the time step and the
// duration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::scenario {

struct Body {
  std::string name;
  std::string atmosphere;         // a model name: "earth-us1976", "mars", "venus-vira", "none"
  std::optional<double> ceiling;  // m; the model's own ceiling when not given
};

struct TrajectoryPoint {
  double t = 0.0;         // s
  double altitude = 0.0;  // m
};

struct Vessel {
  std::string name;
  std::optional<std::string> body;  // the body it flies over; none: deep space, nothing below
  bool surfaceReference = true;     // false: in the body's atmosphere, but with no body below
  std::vector<TrajectoryPoint> trajectory;  // times strictly increasing; linear between points
};

enum class EventKind { Focus, Remove, Open, Close, Key, Button, Answer, Paint };

struct Event {
  double t = 0.0;
  EventKind kind = EventKind::Paint;
  std::string path;                         // where in the file it stands, e.g. "/events/3"
  std::string display;                      // open, close, key, button, paint
  std::string vessel;                       // focus, remove; open (empty: the focus vessel)
  std::string mode;                         // open (empty: the module's first registered)
  std::uint32_t width = 256, height = 256;  // open
  std::uint32_t key = 0;                    // key: the host's key code
  int button = 0;                           // button
  int flags = 1;                            // button: the event flags, 1 = pressed
  std::optional<std::string> text;          // answer: the typed text; none = cancel
  std::string picture;                      // paint: a name for the picture file, optional
};

struct Scenario {
  std::string source;  // the file it came from, for messages
  std::string description;
  double step = 1.0;      // s between time steps
  double duration = 0.0;  // s; steps run at 0, step, 2 step ... up to the duration
  std::vector<Body> bodies;
  std::vector<Vessel> vessels;
  std::string focus;          // the vessel with the focus at the start
  std::vector<Event> events;  // in time order
};

const char* EventName(EventKind kind);

}  // namespace sim::scenario
