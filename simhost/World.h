// The simulated world: bodies and vessels by name, the focus vessel, and what each vessel's
// interface reports. Tests and programs set it up; the host operations read it. Lookups by
// handle and by name take constant time, so a flight's cost grows with vessels times steps and
// no faster, however many vessels it has.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../module/host/OrbiterApi.h"

namespace simhost {

constexpr int kObjectTypeInvalid = 0;
constexpr int kObjectTypePlanet = 4;
constexpr int kObjectTypeVessel = OBJTP_VESSEL;

// What a vessel's interface answers; set directly by a test, or by a flight model each step.
struct Ambient {
  OBJHANDLE surfaceRef = nullptr;  // the body below, or null
  OBJHANDLE atmRef = nullptr;      // the body whose atmosphere surrounds it, or null
  double altitude = 0.0;           // m
  double temperature = 0.0;        // K
  double pressure = 0.0;           // N/m^2
  double density = 0.0;            // kg/m^3
};

struct SimObject {
  std::string name;
  int type = kObjectTypeInvalid;
  bool removed = false;
  Ambient ambient;                 // vessels only
  std::unique_ptr<VESSEL> vessel;  // vessels only: the interface the host hands out
};

class World {
 public:
  OBJHANDLE AddBody(std::string name);
  OBJHANDLE AddVessel(std::string name, const Ambient& ambient = {});
  // The vessel leaves the simulation: no lookup finds it again. Its record stays, so a handle
  // held somewhere stays harmless. A removed focus moves to the first remaining vessel.
  void Remove(OBJHANDLE object);

  void SetFocus(OBJHANDLE vessel) { focus_ = vessel; }
  OBJHANDLE Focus() const { return focus_; }

  OBJHANDLE FindObject(std::string_view name) const;
  OBJHANDLE FindVessel(std::string_view name) const;
  // The record of a handle this world made, removed or not; null for anything else.
  SimObject* Find(OBJHANDLE object) const;
  // The record of a live vessel; null for anything else.
  SimObject* LiveVessel(OBJHANDLE object) const;
  Ambient& AmbientOf(OBJHANDLE vessel);

  std::size_t RecordCount() const { return objects_.size(); }  // every object added, removed or not
  // Back to the objects the world held when it had `records` of them: those added since are
  // dropped, and those removed since come back. Values and focus are left as they are.
  void RollBack(std::size_t records);
  // The live vessels, in the order they were added.
  std::size_t LiveVesselCount() const;
  OBJHANDLE LiveVesselAt(std::size_t index) const;  // null past the last
  void Clear();

 private:
  OBJHANDLE Add(std::string name, int type);
  std::size_t IndexOf(const SimObject* object) const;  // of a record of this world

  // Transparent hashing, so that a lookup by string_view makes no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };

  std::vector<std::unique_ptr<SimObject>> objects_;  // in the order they were added
  std::unordered_set<const SimObject*> records_;     // every record, removed or not
  // The live objects of each name, in the order they were added: the first one is found.
  std::unordered_map<std::string, std::vector<SimObject*>, NameHash, std::equal_to<>> byName_;
  OBJHANDLE focus_ = nullptr;
  // The record Find found last: a vessel's interface asks for the same one several times in a row.
  mutable const SimObject* lastFound_ = nullptr;
};

inline OBJHANDLE HandleOf(SimObject* object) { return reinterpret_cast<OBJHANDLE>(object); }

}  // namespace simhost
