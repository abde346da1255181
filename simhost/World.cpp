/*
 * Keeps simulated objects as heap records whose address doubles as the handle given out. The
 * owning list fixes the order of adding, a pointer set tells which handles are real, and a name
 * index holds the live objects alone. Removal marks a record and takes it out of the name index,
 * while rolling back or clearing frees records, so these two must also purge the set, the index
 * and the last-found cache.
 */
#include "World.h"

#include <stdexcept>

namespace simhost {

OBJHANDLE World::Add(std::string name, int type) {
  auto object = std::make_unique<SimObject>();
  object->name = std::move(name);
  object->type = type;
  // The record stays at this address when the list grows or the pointer is moved, so the handle
  // remains valid until the record is freed.
  SimObject* raw = object.get();
  objects_.push_back(std::move(object));
  records_.insert(raw);
  byName_[raw->name].push_back(raw);
  return HandleOf(raw);
}

OBJHANDLE World::AddBody(std::string name) { return Add(std::move(name), kObjectTypePlanet); }

OBJHANDLE World::AddVessel(std::string name, const Ambient& ambient) {
  OBJHANDLE handle = Add(std::move(name), kObjectTypeVessel);
  SimObject* object = Find(handle);
  object->ambient = ambient;
  object->vessel = std::make_unique<VESSEL>(handle);
  if (focus_ == nullptr) focus_ = handle;
  return handle;
}

void World::Remove(OBJHANDLE handle) {
  SimObject* object = Find(handle);
  if (object == nullptr || object->removed) return;
  object->removed = true;
  const auto named = byName_.find(object->name);
  std::erase(named->second, object);
  // A listed name must have at least one object, since FindObject takes the front without
  // checking.
  if (named->second.empty()) byName_.erase(named);
  if (focus_ != handle) return;
  focus_ = nullptr;
  for (const auto& other : objects_) {
    if (!other->removed && other->type == kObjectTypeVessel) {
      focus_ = HandleOf(other.get());
      break;
    }
  }
}

OBJHANDLE World::FindObject(std::string_view name) const {
  const auto named = byName_.find(name);
  return named != byName_.end() ? HandleOf(named->second.front()) : nullptr;
}

OBJHANDLE World::FindVessel(std::string_view name) const {
  const auto named = byName_.find(name);
  if (named == byName_.end()) return nullptr;
  for (SimObject* object : named->second) {
    if (object->type == kObjectTypeVessel) return HandleOf(object);
  }
  return nullptr;
}

SimObject* World::Find(OBJHANDLE handle) const {
  // Only a handle this world made is taken as a record; anything else is looked up, never read.
  auto* object = reinterpret_cast<SimObject*>(handle);
  // A hit skips the check against records_, so whatever frees a record must also reset lastFound_.
  if (object == lastFound_ && object != nullptr) return object;
  if (!records_.contains(object)) return nullptr;
  lastFound_ = object;
  return object;
}

SimObject* World::LiveVessel(OBJHANDLE handle) const {
  SimObject* object = Find(handle);
  return object != nullptr && !object->removed && object->type == kObjectTypeVessel ? object
                                                                                    : nullptr;
}

// A removed vessel still gives its ambient; an unknown handle or a body throws.
Ambient& World::AmbientOf(OBJHANDLE vessel) {
  SimObject* object = Find(vessel);
  if (object == nullptr || object->type != kObjectTypeVessel) {
    throw std::invalid_argument("not a vessel of this world");
  }
  return object->ambient;
}

std::size_t World::LiveVesselCount() const {
  std::size_t count = 0;
  for (const auto& object : objects_)
    count += !object->removed && object->type == kObjectTypeVessel ? 1 : 0;
  return count;
}

OBJHANDLE World::LiveVesselAt(std::size_t index) const {
  for (const auto& object : objects_) {
    // The index drops only on live vessels, because the tests before it short-circuit: index 1
    // passes the first and matches the second.
    if (!object->removed && object->type == kObjectTypeVessel && index-- == 0)
      return HandleOf(object.get());
  }
  return nullptr;
}

void World::RollBack(std::size_t records) {
  while (objects_.size() > records) {
    SimObject* object = objects_.back().get();
    // Takes the pointer out of the name index before the record is freed.
    Remove(HandleOf(object));
    records_.erase(object);
    if (lastFound_ == object) lastFound_ = nullptr;
    objects_.pop_back();
  }
  focus_ = records_.contains(reinterpret_cast<SimObject*>(focus_)) ? focus_ : nullptr;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SimObject* object = objects_[i].get();
    if (!object->removed) continue;
    object->removed = false;
    // Back in its place among the live objects of its name, which are in the order they were added.
    std::vector<SimObject*>& named = byName_[object->name];
    // With A, B and C of one name at 0, 1 and 2 and B removed, the list is A, C; B stops before C,
    // giving A, B, C.
    auto later = named.begin();
    while (later != named.end() && IndexOf(*later) < i) ++later;
    named.insert(later, object);
  }
}

// The scan has no end check, so the object must be in objects_.
std::size_t World::IndexOf(const SimObject* object) const {
  std::size_t index = 0;
  while (objects_[index].get() != object) ++index;
  return index;
}

void World::Clear() {
  lastFound_ = nullptr;
  byName_.clear();
  records_.clear();
  objects_.clear();
  focus_ = nullptr;
}

}  // namespace simhost
