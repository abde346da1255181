#include "World.h"

#include <stdexcept>

namespace simhost {

OBJHANDLE World::Add(std::string name, int type) {
  auto object = std::make_unique<SimObject>();
  object->name = std::move(name);
  object->type = type;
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
  return records_.contains(object) ? object : nullptr;
}

SimObject* World::LiveVessel(OBJHANDLE handle) const {
  SimObject* object = Find(handle);
  return object != nullptr && !object->removed && object->type == kObjectTypeVessel ? object
                                                                                     : nullptr;
}

Ambient& World::AmbientOf(OBJHANDLE vessel) {
  SimObject* object = Find(vessel);
  if (object == nullptr || object->type != kObjectTypeVessel) {
    throw std::invalid_argument("not a vessel of this world");
  }
  return object->ambient;
}

std::vector<OBJHANDLE> World::LiveObjects() const {
  std::vector<OBJHANDLE> live;
  for (const auto& object : objects_) {
    if (!object->removed) live.push_back(HandleOf(object.get()));
  }
  return live;
}

void World::Clear() {
  byName_.clear();
  records_.clear();
  objects_.clear();
  focus_ = nullptr;
}

}  // namespace simhost
