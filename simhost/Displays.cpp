#include "Displays.h"

#include <stdexcept>

#include "Host.h"
#include "PaintTarget.h"

namespace simhost {

int Displays::Register(const MFDMODESPEC& request) {
  RegisteredMode mode;
  mode.id = nextModeId_++;
  mode.name = request.name != nullptr ? request.name : "";
  mode.key = request.key;
  mode.handler = request.msgproc;
  modes_.push_back(mode);
  return mode.id;
}

bool Displays::Unregister(int id) {
  for (auto it = modes_.begin(); it != modes_.end(); ++it) {
    if (it->id == id) {
      modes_.erase(it);
      return true;
    }
  }
  return false;
}

const RegisteredMode* Displays::FindMode(std::string_view name) const {
  for (const RegisteredMode& mode : modes_) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

std::optional<int> Displays::Open(std::string_view modeName, std::uint32_t width,
                                  std::uint32_t height, VESSEL* vessel) {
  const RegisteredMode* mode = FindMode(modeName);
  if (mode == nullptr || mode->handler == nullptr) return std::nullopt;
  auto display = std::make_unique<HostDisplay>();
  display->id = nextDisplayId_;
  display->width = width;
  display->height = height;
  display->vessel = vessel;
  const std::uint32_t wparam = (width & 0xFFFF) | (height << 16);
  opening_ = display.get();
  const OAPI_MSGTYPE result = mode->handler(OAPI_MSG_MFD_OPENED, static_cast<std::uint32_t>(display->id),
                                            wparam, reinterpret_cast<std::intptr_t>(vessel));
  opening_ = nullptr;
  if (result == 0) return std::nullopt;
  display->object = reinterpret_cast<MFD*>(result);
  const int id = nextDisplayId_++;
  displays_[id] = std::move(display);
  return id;
}

void Displays::Close(int id) {
  auto it = displays_.find(id);
  if (it == displays_.end()) return;
  delete it->second->object;
  displays_.erase(it);
}

void Displays::CloseAll() {
  while (!displays_.empty()) Close(displays_.begin()->first);
}

HostDisplay* Displays::Find(int id) {
  auto it = displays_.find(id);
  return it == displays_.end() ? nullptr : it->second.get();
}

HostDisplay& Displays::Get(int id) {
  HostDisplay* display = Find(id);
  if (display == nullptr) throw std::out_of_range("no display " + std::to_string(id) + " is open");
  return *display;
}

std::vector<int> Displays::OpenIds() const {
  std::vector<int> ids;
  for (const auto& [id, display] : displays_) ids.push_back(id);
  return ids;
}

const Canvas& Displays::Paint(int id, bool record) {
  HostDisplay& display = Get(id);
  display.lastPaint = Canvas{};
  display.lastPaint.width = display.width;
  display.lastPaint.height = display.height;
  display.lastPaint.record = record;
  PaintTarget target(display.lastPaint);
  display.object->Redraw(target.Hdc());
  return display.lastPaint;
}

void Displays::Clear() {
  CloseAll();
  modes_.clear();
  // Numbered from 1 again, so that a flight numbers its displays the same way however many
  // flights this process flew before it.
  nextModeId_ = 1;
  nextDisplayId_ = 1;
}

}  // namespace simhost
