/*
 * Turns scenario text into a checked Scenario, or throws. LoadScenarioFile reads a file and picks
 * the form by its name: one JSON document, or JSON Lines with the scenario's object first and an
 * event on each later line. Both forms are checked as text, parsed into one json root and handed
 * to a Parser, which walks it in a fixed order: step and duration, bodies, vessels, focus, events.
 * Later parts are checked against what earlier ones left in the Parser's sets, so the order
 * matters. Events are checked as if played: each sees the vessels and displays that the events
 * before it left.
 */
#include "ScenarioParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

#include "../atmosphere/Atmosphere.h"
#include "DocumentCheck.h"
#include "JsonReader.h"
#include "MessageText.h"

namespace sim::scenario {

namespace {

using nlohmann::json;

// The largest width and the largest height an open event may ask for, in each direction
// separately; the smallest is 1.
constexpr std::uint32_t kLargestDisplay = 4096;

// The host's key codes for the letters: the PC keyboard's set-1 scan codes.
constexpr std::uint32_t kLetterKeys[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

// One row ties a kind to its word in the file. The table is read both ways, by EventKindOf from
// word to kind and by EventName from kind to word, and it also supplies the list of known events
// in an error message. A new kind needs a row here, its keys in AllowedKeys and a case in
// ParseArguments.
struct EventKindName {
  EventKind kind;
  const char* name;
};
constexpr EventKindName kEventKinds[] = {
    {EventKind::Focus, "focus"},   {EventKind::Remove, "remove"}, {EventKind::Open, "open"},
    {EventKind::Close, "close"},   {EventKind::Key, "key"},       {EventKind::Button, "button"},
    {EventKind::Answer, "answer"}, {EventKind::Paint, "paint"},
};

// What exists at a point of the event list, to check each event against.
struct WorldState {
  // Filled by ParseVessels, then reduced by each remove event. The vessels in the Scenario itself
  // stay, as they describe the start of the flight.
  std::set<std::string, std::less<>> vessels;  // live vessels
  std::set<std::string, std::less<>> removed;
  // An open event adds a name and a close event takes it out, so a name can be used again once its
  // display is closed.
  std::set<std::string, std::less<>> displays;  // open displays
};

// Good for one Parse: the result is built in scenario_ and moved out at the end, while the name
// sets and state_ keep what that run put in them.
class Parser {
 public:
  // `eventPaths` names the place of event i in messages: "/events/i" in a scenario document,
  // "line n" in the JSON Lines form.
  Parser(const std::string& source, std::function<std::string(std::size_t)> eventPaths)
      : read_(source), eventPaths_(std::move(eventPaths)) {
    scenario_.source = source;
  }

  // The order of the sections is the order of their dependencies: events need the duration and the
  // vessels, the focus needs the vessels, and the vessels need the bodies.
  Scenario Parse(const json& root) {
    read_.Object(root, "",
                 {"description", "step", "duration", "bodies", "vessels", "focus", "events"});
    if (read_.Has(root, "description"))
      scenario_.description = read_.String(root, "", "description");
    if (read_.Has(root, "step")) {
      scenario_.step = read_.Number(root, "", "step");
      // Written as "not greater than zero" so that a NaN fails too; infinity passes that test and
      // needs its own. The divisions by the step below rely on both.
      if (!(scenario_.step > 0.0) || !std::isfinite(scenario_.step)) {
        read_.Fail("/step",
                   "must be a positive number of seconds, found " + Reader::Text(scenario_.step));
      }
    }
    scenario_.duration = read_.NonNegative(root, "", "duration");
    if (!std::isfinite(scenario_.duration)) read_.Fail("/duration", "must be finite");
    // A limit on the steps alone, checked before any body or vessel is read. A duration of 100 s
    // with a step of 0.25 s counts as 400.
    if (scenario_.duration / scenario_.step > 1e7) {
      read_.Fail("/duration", "more than ten million time steps; make the step longer");
    }
    if (read_.Has(root, "bodies")) ParseBodies(read_.Array(root["bodies"], "/bodies"));
    ParseVessels(read_.Array(read_.Member(root, "", "vessels"), "/vessels"));
    // Each step moves every vessel: the flight's work is its steps times its vessels.
    const double steps = scenario_.duration / scenario_.step;
    // An empty vessel list counts as one vessel; a factor of 0 would make the product 0 and let
    // any number of steps through.
    const double vessels = static_cast<double>(std::max<std::size_t>(1, scenario_.vessels.size()));
    if (steps * vessels > kMostVesselSteps) {
      // Prints a whole number without an exponent or decimals: ten million comes out as 10000000,
      // where std::to_string on a double would add six zeros after a point.
      const auto whole = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", v);
        return std::string(text);
      };
      read_.Fail("/duration", "the flight would take " + whole(std::ceil(steps)) +
                                  " time steps of " + whole(vessels) +
                                  " vessels each, more than the " + whole(kMostVesselSteps) +
                                  " vessel steps a scenario may; make the step longer, the flight "
                                  "shorter or the vessels fewer");
    }
    if (read_.Has(root, "focus")) {
      scenario_.focus = read_.Name(root, "", "focus");
      // No event has been read yet, so state_ still holds all the vessels of the file.
      if (!state_.vessels.contains(scenario_.focus)) {
        read_.Fail("/focus", "no vessel is named " + Quoted(scenario_.focus));
      }
    } else if (!scenario_.vessels.empty()) {
      // Without a "focus" the first vessel in file order has it; with no vessels either, the focus
      // stays empty.
      scenario_.focus = scenario_.vessels.front().name;
    }
    if (read_.Has(root, "events")) ParseEvents(read_.Array(root["events"], "/events"));
    // scenario_ is a member, so a plain return would copy it with all its vectors.
    return std::move(scenario_);
  }

 private:
  // Bodies and vessels draw on the same set of names, so a vessel may not be called what a body is
  // called. The insertion is the test: it reports false when the name was there before.
  void ClaimName(const std::string& name, const std::string& path) {
    if (!names_.insert(name).second)
      read_.Fail(path, "the name " + Quoted(name) + " is taken already");
  }

  void ParseBodies(const json& bodies) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const std::string path = Child("/bodies", i);
      const json& object = read_.Object(bodies[i], path, {"name", "atmosphere", "ceiling"});
      Body body;
      body.name = read_.Name(object, path, "name");
      ClaimName(body.name, Child(path, "name"));
      body.atmosphere = read_.String(object, path, "atmosphere");
      // The model is made just to learn whether the name is known, and is dropped at once; the
      // Scenario keeps the name.
      if (atmosphere::MakeModel(body.atmosphere) == nullptr) {
        std::vector<std::string_view> known = atmosphere::ModelNames();
        read_.Fail(
            Child(path, "atmosphere"),
            "no atmosphere model is named " + Quoted(body.atmosphere) + "; known: " + Join(known));
      }
      if (read_.Has(object, "ceiling")) body.ceiling = read_.NonNegative(object, path, "ceiling");
      bodyNames_.insert(body.name);
      scenario_.bodies.push_back(std::move(body));
    }
  }

  void ParseVessels(const json& vessels) {
    for (std::size_t i = 0; i < vessels.size(); ++i) {
      const std::string path = Child("/vessels", i);
      const json& object =
          read_.Object(vessels[i], path, {"name", "body", "surface_reference", "trajectory"});
      Vessel vessel;
      vessel.name = read_.Name(object, path, "name");
      ClaimName(vessel.name, Child(path, "name"));
      const json& body = read_.Member(object, path, "body");
      // A null body means deep space and leaves vessel.body without a value. This has to be seen
      // before Name reads the same key as a name.
      if (!body.is_null()) {
        vessel.body = read_.Name(object, path, "body");
        // ParseBodies has run by now, so the set is complete. If the file has no "bodies", the set
        // is empty and any name is refused here.
        if (!bodyNames_.contains(*vessel.body)) {
          read_.Fail(Child(path, "body"), "no body is named " + Quoted(*vessel.body));
        }
      }
      if (read_.Has(object, "surface_reference")) {
        vessel.surfaceReference = read_.Boolean(object, path, "surface_reference");
      }
      if (read_.Has(object, "trajectory")) {
        vessel.trajectory =
            ParseTrajectory(read_.Array(object["trajectory"], Child(path, "trajectory")),
                            Child(path, "trajectory"));
      } else if (vessel.body) {
        read_.Fail(path, "missing \"trajectory\": a vessel over a body needs its altitudes");
      }
      state_.vessels.insert(vessel.name);
      scenario_.vessels.push_back(std::move(vessel));
    }
  }

  // Gives at least one point, with finite values and strictly increasing times, which linear
  // interpolation needs: two points at the same time would make it divide by zero.
  std::vector<TrajectoryPoint> ParseTrajectory(const json& points, const std::string& path) {
    if (points.empty()) read_.Fail(path, "needs at least one [time, altitude] point");
    std::vector<TrajectoryPoint> trajectory;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::string at = Child(path, i);
      const json& point = read_.Array(points[i], at);
      if (point.size() != 2)
        read_.Fail(
            at, "expected [time s, altitude m], found " + std::to_string(point.size()) + " values");
      // A braced list is evaluated from left to right, so when both values are wrong it is the
      // time that gets reported.
      TrajectoryPoint p{read_.Number(point[0], Child(at, 0)), read_.Number(point[1], Child(at, 1))};
      if (!std::isfinite(p.t) || !std::isfinite(p.altitude))
        read_.Fail(at, "time and altitude must be finite");
      // Equal times fail as well: in [[0, 100], [10, 200], [10, 300]] the third point is refused,
      // since 10 is not greater than 10.
      if (!trajectory.empty() && !(p.t > trajectory.back().t)) {
        read_.Fail(Child(at, 0), "times must increase from point to point: " + Reader::Text(p.t) +
                                     " s follows " + Reader::Text(trajectory.back().t) + " s");
      }
      trajectory.push_back(p);
    }
    return trajectory;
  }

  void ParseEvents(const json& events) {
    // Starting from 0 needs no special case for the first event, as a time is read as
    // non-negative.
    double previous = 0.0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const std::string path = eventPaths_(i);
      // Checked by hand because the kind must be read before the list of allowed keys is known,
      // and reading the kind already needs an object.
      if (!events[i].is_object())
        read_.Fail(path, std::string("expected an object, found ") + Reader::Kind(events[i]));
      Event event;
      event.path = path;
      event.kind = EventKindOf(events[i], path);
      const json& object = read_.Object(events[i], path, AllowedKeys(event.kind));
      event.t = read_.NonNegative(object, path, "t");
      // Equal times are allowed and such events keep their file order: times 2, 5, 5 pass, while
      // 2, 5, 3 fail at the third.
      if (event.t < previous) {
        read_.Fail(Child(path, "t"), "events must come in time order: " + Reader::Text(event.t) +
                                         " s follows " + Reader::Text(previous) + " s");
      }
      // An event exactly at the end of the flight is accepted.
      if (event.t > scenario_.duration) {
        read_.Fail(Child(path, "t"), "at " + Reader::Text(event.t) +
                                         " s, after the end of the flight at " +
                                         Reader::Text(scenario_.duration) + " s");
      }
      previous = event.t;
      // This also moves state_ on, so it must run once for each event and in file order, after the
      // time checks.
      ParseArguments(object, path, event);
      scenario_.events.push_back(std::move(event));
    }
  }

  EventKind EventKindOf(const json& object, const std::string& path) const {
    const std::string name = read_.String(object, path, "event");
    for (const EventKindName& known : kEventKinds) {
      if (name == known.name) return known.kind;
    }
    std::vector<std::string_view> names;
    for (const EventKindName& known : kEventKinds) names.push_back(known.name);
    // Nothing is returned after this call, so the function depends on Fail not coming back.
    // KeyCode depends on it as well when the key is a string it can't use.
    read_.Fail(Child(path, "event"),
               "no event is called " + Quoted(name) + "; known: " + Join(names));
  }

  // The keys an event of this kind may hold, so that a "width" on a close event, say, isn't on the
  // list. The views point at string literals and stay valid after the return. A key added here
  // also has to be read in ParseArguments.
  static std::vector<std::string_view> AllowedKeys(EventKind kind) {
    switch (kind) {
      case EventKind::Focus:
      case EventKind::Remove:
        return {"t", "event", "vessel"};
      case EventKind::Open:
        return {"t", "event", "display", "mode", "width", "height", "vessel"};
      case EventKind::Close:
        return {"t", "event", "display"};
      case EventKind::Key:
        return {"t", "event", "display", "key"};
      case EventKind::Button:
        return {"t", "event", "display", "button", "flags"};
      case EventKind::Answer:
        return {"t", "event", "text"};
      case EventKind::Paint:
        return {"t", "event", "display", "picture"};
    }
    return {};
  }

  std::string LiveVessel(const json& object, const std::string& path) {
    std::string name = read_.Name(object, path, "vessel");
    // Asked first because a removed vessel is missing from the live set too; the other way round,
    // the message would claim that no vessel ever had the name.
    if (state_.removed.contains(name))
      read_.Fail(Child(path, "vessel"), Quoted(name) + " was removed before this");
    if (!state_.vessels.contains(name))
      read_.Fail(Child(path, "vessel"), "no vessel is named " + Quoted(name));
    return name;
  }

  // The name of a display that is open at this point of the event list. Close, key, button and
  // paint events go through here, so none of them can come before the matching open or after its
  // close.
  std::string OpenDisplay(const json& object, const std::string& path) {
    std::string name = read_.Name(object, path, "display");
    if (!state_.displays.contains(name))
      read_.Fail(Child(path, "display"), "no display " + Quoted(name) + " is open then");
    return name;
  }

  // Reads the keys that belong to the event's kind, and for remove, open and close changes state_
  // for the events that follow. Fields whose key is absent keep the defaults from Event, such as
  // 256 by 256 for a display.
  void ParseArguments(const json& object, const std::string& path, Event& event) {
    switch (event.kind) {
      case EventKind::Focus:
        event.vessel = LiveVessel(object, path);
        break;
      case EventKind::Remove:
        event.vessel = LiveVessel(object, path);
        state_.vessels.erase(event.vessel);
        state_.removed.insert(event.vessel);
        break;
      case EventKind::Open:
        // Opening introduces the name, so it's checked here for use in a file name; later events
        // must match it exactly.
        event.display = FileSafeName(object, path, "display");
        if (state_.displays.contains(event.display)) {
          read_.Fail(Child(path, "display"),
                     "display " + Quoted(event.display) + " is open already");
        }
        if (read_.Has(object, "mode")) event.mode = read_.Name(object, path, "mode");
        if (read_.Has(object, "width"))
          event.width =
              static_cast<std::uint32_t>(read_.Integer(object, path, "width", 1, kLargestDisplay));
        if (read_.Has(object, "height"))
          event.height =
              static_cast<std::uint32_t>(read_.Integer(object, path, "height", 1, kLargestDisplay));
        // When given, the vessel must be live at this point; when absent, the field stays empty,
        // which stands for the focus vessel.
        if (read_.Has(object, "vessel")) event.vessel = LiveVessel(object, path);
        state_.displays.insert(event.display);
        break;
      case EventKind::Close:
        event.display = OpenDisplay(object, path);
        state_.displays.erase(event.display);
        break;
      case EventKind::Key:
        event.display = OpenDisplay(object, path);
        event.key = KeyCode(object, path);
        break;
      case EventKind::Button:
        event.display = OpenDisplay(object, path);
        event.button = static_cast<int>(read_.Integer(object, path, "button", -1000, 1000));
        if (read_.Has(object, "flags"))
          event.flags = static_cast<int>(read_.Integer(object, path, "flags", 0, 0xFFFF));
        break;
      case EventKind::Answer: {
        const json& text = read_.Member(object, path, "text");
        // Null is the cancelled input box and leaves event.text without a value, which is not the
        // same as a text with nothing in it.
        if (!text.is_null()) event.text = read_.PlainText(object, path, "text");
        break;
      }
      case EventKind::Paint:
        event.display = OpenDisplay(object, path);
        if (read_.Has(object, "picture")) event.picture = FileSafeName(object, path, "picture");
        break;
    }
  }

  // Takes a letter in either case or a number from 0 to 255. "b" becomes 'B', index 1 in
  // kLetterKeys, so code 48; the number 48 gives the same key. A digit in quotes, such as "5", is
  // refused, as is a string of more than one character.
  std::uint32_t KeyCode(const json& object, const std::string& path) const {
    const json& key = read_.Member(object, path, "key");
    if (key.is_string()) {
      const std::string letter = key.get<std::string>();
      // The casts to unsigned char are needed: a byte of 0x80 or more may be a negative char, for
      // which isalpha and toupper are undefined.
      if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0]))) {
        return kLetterKeys[std::toupper(static_cast<unsigned char>(letter[0])) - 'A'];
      }
      read_.Fail(Child(path, "key"),
                 "expected a letter from A to Z or a key code, found " + Quoted(letter));
    }
    return static_cast<std::uint32_t>(read_.Integer(object, path, "key", 0, 255));
  }

  // Display and picture names go into the pictures' file names.
  std::string FileSafeName(const json& object, const std::string& path,
                           std::string_view key) const {
    std::string name = read_.Name(object, path, key);
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    // With no '/' among the allowed characters, a name can't lead into another folder. Refusing a
    // leading '.' rules out "." and ".." as well as hidden files; a dot further on, as in
    // "left.1", is fine.
    if (!plain || name.front() == '.') {
      read_.Fail(Child(path, key), "a " + std::string(key) +
                                       " name may hold letters, digits, '-', '_' and '.', found " +
                                       Quoted(name));
    }
    return name;
  }

  Reader read_;
  // Called while Parse runs, so whatever the function refers to must live until Parse returns.
  std::function<std::string(std::size_t)> eventPaths_;
  Scenario scenario_;
  // Names of bodies and vessels together, for ClaimName; bodyNames_ has the bodies alone, for a
  // vessel's "body".
  std::set<std::string, std::less<>> names_;
  std::set<std::string, std::less<>> bodyNames_;
  WorldState state_;
};

// Line and column (from 1) of the byte before `offset`, where a syntax error was found.
std::string LineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its own prefix and position: what is wrong.
std::string SyntaxProblem(const json::parse_error& error) {
  std::string what = error.what();
  // The search for ": " starts at the word "column", past any earlier colon. If the message has no
  // such word, the first find gives npos, the second then finds nothing, and the whole message is
  // kept.
  const std::size_t colon = what.find(": ", what.find("column"));
  return colon != std::string::npos ? what.substr(colon + 2) : what;
}

}  // namespace

// Gives the word used in scenario files, or "?" for a value that has no row in the table.
const char* EventName(EventKind kind) {
  for (const EventKindName& known : kEventKinds) {
    if (known.kind == kind) return known.name;
  }
  return "?";
}

// Checks run from cheap to thorough: NUL bytes, the problems that FindDocumentProblem looks for,
// JSON syntax, and last the meaning, in Parser.
Scenario ParseScenario(const std::string& text, const std::string& source) {
  // The JSON library takes a NUL byte for the end of its input, so `{...}\0garbage` would pass;
  // JSON never holds one (not even in a string, where it would be a control character).
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    // find counts from 0 and LineAndColumn from 1, hence the added one.
    throw ScenarioError(source + ": " + LineAndColumn(text, nul + 1) +
                        ": not valid JSON: a NUL byte, which a scenario must not hold");
  }
  // Looked for first: a document too deep would cost the parser proper memory with every level.
  if (const std::optional<DocumentProblem> problem = FindDocumentProblem(text))
    Reader(source).Fail(problem->path, problem->what);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    throw ScenarioError(source + ": " + LineAndColumn(text, error.byte) +
                        ": not valid JSON: " + SyntaxProblem(error));
  }
  return Parser(source, [](std::size_t i) { return Child("/events", i); }).Parse(root);
}

// Builds the same root a single document would give, so that one Parser serves both forms. The
// first line that isn't blank is the scenario's object and each later one an event. A null root
// means that the object is still to come.
Scenario ParseScenarioLines(const std::string& text, const std::string& source) {
  json root;
  std::vector<std::size_t> eventLines;  // the line number of each event
  std::size_t begin = 0;
  for (std::size_t number = 1; begin < text.size(); ++number) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    // The '\r' makes an empty line of a file with CRLF line ends count as blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string at = "line " + std::to_string(number);
    if (const std::size_t nul = line.find('\0'); nul != std::string::npos) {
      throw ScenarioError(source + ": " + at + ", column " + std::to_string(nul + 1) +
                          ": not valid JSON: a NUL byte, which a scenario must not hold");
    }
    if (const std::optional<DocumentProblem> problem = FindDocumentProblem(line))
      Reader(source).Fail(root.is_null() ? problem->path : at + problem->path, problem->what);
    json value;
    try {
      value = json::parse(line);
    } catch (const json::parse_error& error) {
      // Each line is parsed by itself, so the byte position in the error is already the column.
      throw ScenarioError(source + ": line " + std::to_string(number) + ", column " +
                          std::to_string(error.byte) + ": not valid JSON: " + SyntaxProblem(error));
    }
    if (root.is_null()) {
      if (!value.is_object())
        throw ScenarioError(source + ": line " + std::to_string(number) +
                            ": expected the scenario's object, found " + value.type_name());
      // Refused rather than merged: the assignment below would silently replace such a list.
      if (value.contains("events"))
        throw ScenarioError(source + ": line " + std::to_string(number) +
                            ": the events follow on lines of their own, one event a line");
      root = std::move(value);
      root["events"] = json::array();
    } else {
      // The two lists grow together, so eventLines[i] is the line of event i; the function given
      // to Parser relies on that.
      root["events"].push_back(std::move(value));
      eventLines.push_back(number);
    }
  }
  if (root.is_null()) throw ScenarioError(source + ": empty: expected the scenario's object");
  return Parser(source,
                [&eventLines](std::size_t i) { return "line " + std::to_string(eventLines[i]); })
      .Parse(root);
}

namespace {

// errno values belong to the generic category, whose message comes as a string of its own rather
// than in a buffer shared with other calls.
std::string SystemReason(int error) { return std::generic_category().message(error); }

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes the descriptor however the reading ends.
struct Descriptor {
  // Negative after a failed open, and then there is nothing to close. The struct owns the
  // descriptor, so it must not be copied: each copy would close it.
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

Scenario LoadScenarioFile(const std::string& path) {
  // Throws on each call; the return type is there so that "return fail(...)" fits a function that
  // returns a Scenario.
  auto fail = [&](const std::string& what) -> Scenario {
    throw ScenarioError(path + ": cannot read the scenario file: " + what);
  };
  // Opened without waiting, so that a named pipe is refused rather than waited on; what was opened
  // is then looked at, not the name, which could change in between.
  const Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return fail(SystemReason(errno));
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return fail(SystemReason(errno));
  if (!S_ISREG(info.st_mode))
    return fail(std::string("it is ") + KindOfFile(info.st_mode) + ", not a file");
  // Checked before the buffer is allocated, as the size decides how much memory that takes. A file
  // of exactly the limit is accepted.
  if (info.st_size > kLargestScenarioBytes) {
    return fail("it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(kLargestScenarioBytes) + " (64 MiB) a scenario may");
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  // One read may deliver less than was asked for, so reading goes on from what is there. A signal
  // that interrupts it is no failure, and the read is repeated.
  while (have < text.size()) {
    const ssize_t got = read(file.fd, text.data() + have, text.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(SystemReason(errno));
    if (got == 0) break;  // shorter than it was a moment ago
    have += static_cast<std::size_t>(got);
  }
  // Cuts off the zeros left over if the file became shorter; they would otherwise be reported as
  // NUL bytes in the text. If it grew instead, the bytes past the size first seen are not read.
  text.resize(have);
  // The comparison is exact: a name ending in ".JSONL" is read as a single document.
  if (path.ends_with(".jsonl")) return ParseScenarioLines(text, path);
  return ParseScenario(text, path);
}

// The built-in text takes the same way as a file's, with the same checks; the second argument
// stands where messages would otherwise show a path.
Scenario DefaultScenario() {
  return ParseScenario(DefaultScenarioText(), "the built-in default scenario");
}

}  // namespace sim::scenario
