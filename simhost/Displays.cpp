#include "Displays.h"

#include <iterator>
#include <stdexcept>

#include "CallGuard.h"
#include "Host.h"
#include "HostAccess.h"
#include "MemoryProbe.h"
#include "PaintTarget.h"

#if defined(_WIN32)
// The host's device-independent display class. A display derived from GraphMFD is not one; the
// host only asks.
class MFD2 : public MFD {
 public:
  using MFD::MFD;
};
#else
#include "Mfd2.h"
#include "SketchpadHost.h"
#endif

namespace simhost {

namespace {

MFD* Mfd(void* object) { return static_cast<MFD*>(object); }

const DisplayCalls kNativeCalls {
  [](void* object, HDC hdc) { Mfd(object)->Redraw(hdc); },
      [](void* object, DWORD key) { return Mfd(object)->ConsumeKeyBuffered(key); },
      [](void* object, char* keyStates) { return Mfd(object)->ConsumeKeyImmediate(keyStates); },
      [](void* object, int bt, int event) { return Mfd(object)->ConsumeButton(bt, event); },
      [](void* object, int bt) { return Mfd(object)->ButtonLabel(bt); },
      [](void* object, const MFDBUTTONMENU** menu) { return Mfd(object)->ButtonMenu(menu); },
      [](const void* object, FILEHANDLE file) {
        static_cast<const MFD*>(object)->WriteStatus(file);
      },
      [](void* object, FILEHANDLE file) { Mfd(object)->ReadStatus(file); },
      [](void* object) { Mfd(object)->StoreStatus(); },
      [](void* object) { Mfd(object)->RecallStatus(); }, [](void* object) { delete Mfd(object); },
      [](void* object, DWORD cw, DWORD ch, HostDisplay* instrument) {
        HostAccess::WriteHostMembers(*Mfd(object), cw, ch, instrument);
      },
      [](void* object) { return dynamic_cast<MFD2*>(Mfd(object)) != nullptr; },
#if defined(_WIN32)
      nullptr,
#else
      [](void* object, const SketchpadTarget& target) {
        HostSketchpad sketchpad(target.release, target.canvas, target.cw, target.ch, target.dc);
        return static_cast<MFD2*>(Mfd(object))
            ->Update(static_cast<oapi::Sketchpad*>(sketchpad.ForModule()));
      },
#endif
};

}  // namespace

const DisplayCalls& NativeDisplayCalls() { return kNativeCalls; }

FILEHANDLE ScenarioFile() {
  static char file = 0;  // only its address is handed out
  return &file;
}

bool Displays::KeyTaken(DWORD key) const {
  for (const BuiltInMode& mode : kBuiltInModes) {
    if (mode.key == key) return true;
  }
  for (const RegisteredMode& mode : modes_) {
    if (mode.key == key) return true;
  }
  return false;
}

int Displays::Register(const MFDMODESPEC& request) {
  RegisteredMode mode;
  mode.id = nextModeId_++;
  mode.name = request.name != nullptr ? request.name : "";
  mode.requestedKey = request.key;
  mode.key = request.key;
  // Key 0 is the host's "no key": such a mode is reached from the mode page only.
  if (mode.key != 0 && KeyTaken(mode.key)) {
    mode.key = 0;  // none left: the mode is reached from the mode page only
    for (DWORD spare : kSpareModeKeys) {
      if (!KeyTaken(spare)) {
        mode.key = spare;
        break;
      }
    }
  }
  mode.handler = request.msgproc;
  mode.registeredInInitLib = Host::Get().inInitLib;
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
                                  std::uint32_t height, VESSEL* vessel, bool externalWindow) {
  const std::optional<int> id =
      Create(nextDisplayId_, modeName, width, height, vessel, externalWindow);
  if (id) ++nextDisplayId_;
  return id;
}

std::optional<int> Displays::Restore(std::string_view modeName, std::uint32_t width,
                                     std::uint32_t height, VESSEL* vessel, FILEHANDLE file,
                                     bool externalWindow) {
  const std::optional<int> id =
      Create(nextDisplayId_, modeName, width, height, vessel, externalWindow, file);
  if (id) ++nextDisplayId_;
  return id;
}

std::optional<int> Displays::Create(int id, std::string_view modeName, std::uint32_t width,
                                    std::uint32_t height, VESSEL* vessel, bool externalWindow,
                                    FILEHANDLE restoredFrom) {
  auto display = std::make_unique<HostDisplay>();
  display->externalWindow = externalWindow;
  display->id = id;
  display->width = width;
  display->height = height;
  display->vessel = vessel;
  display->mode = modeName;
  const RegisteredMode* mode = FindMode(modeName);
  if (mode == nullptr) {
    // One of the host's own modes: the host draws it, nothing of the module's is asked.
    bool builtIn = false;
    for (const BuiltInMode& own : kBuiltInModes) builtIn = builtIn || own.name == modeName;
    if (!builtIn) return std::nullopt;
    displays_[id] = std::move(display);
    return id;
  }
  if (mode->handler == nullptr) return std::nullopt;
  const auto displayId = static_cast<UINT>(display->id);
  const auto lparam = reinterpret_cast<LPARAM>(vessel);
  // The host's own copy of the registration, in the current form; a mode registered with the
  // older MFDMODESPEC has a null context. The handler gets it with the size in message 4.
  std::string name = mode->name;
  MFDMODESPECEX spec{name.data(), mode->key, nullptr, mode->handler};
  MFDMODEOPENSPEC open{static_cast<int>(width), static_cast<int>(height), &spec};
  const MFDMessageProc handler = mode->handler;
  opening_ = display.get();
  OAPI_MSGTYPE result = 0;
  {
    const ModuleCall call("the mode's handler (message 4, a display opened)");
    result = handler(OAPI_MSG_MFD_OPENEDEX, displayId, reinterpret_cast<WPARAM>(&open), lparam);
  }
  display->openMessage = OAPI_MSG_MFD_OPENEDEX;
  if (result == 0) {
    const WPARAM size = (width & 0xFFFF) | ((height & 0xFFFF) << 16);
    const ModuleCall call("the mode's handler (message 1, a display opened)");
    result = handler(OAPI_MSG_MFD_OPENED, displayId, size, lparam);
    display->openMessage = OAPI_MSG_MFD_OPENED;
  }
  opening_ = nullptr;
  if (result == 0) {
    // The released hosts take whatever message 1 gives and write their members into it.
    Host::Get().WouldCrash("the handler of mode \"" + name +
                           "\" answered message 1 with 0, and the host writes its members into the "
                           "object without looking");
    return std::nullopt;
  }
  // The same for an answer that is no object at all (an address cut to 32 bits, say): the host
  // writes into it and calls through its vtable.
  if (!Readable(reinterpret_cast<const void*>(result), sizeof(MFD))) {
    Host::Get().WouldCrash("the handler of mode \"" + name + "\" answered message " +
                           std::to_string(display->openMessage) + " with " +
                           Hex(reinterpret_cast<const void*>(result)) +
                           ", which is no object: the host writes its members into it");
    return std::nullopt;
  }
  display->object = reinterpret_cast<MFD*>(result);
  display->handler = handler;
  {
    const ModuleCall call("the host's dynamic_cast of the new display object");
    const CharacterCell cell = CellOf(height);
    calls_->writeHostMembers(display->object, cell.width, cell.height, display.get());
    display->isMfd2 = calls_->isMfd2(display->object);
  }
  if (restoredFrom != nullptr) {
    Host::Get().journal.Record("MFD::ReadStatus(display#", display->id, ", ", HexOf{restoredFrom},
                               ")");
    const ModuleCall call("ReadStatus (the display restored from a scenario)");
    calls_->readStatus(display->object, restoredFrom);
  } else {
    const ModuleCall call("RecallStatus");
    calls_->recallStatus(display->object);
  }
  displays_[id] = std::move(display);
  return id;
}

bool Displays::Switch(int id, std::string_view modeName) {
  auto it = displays_.find(id);
  if (it == displays_.end()) return false;
  // The old display stays alive until the new one exists, under the same id.
  std::unique_ptr<HostDisplay> old = std::move(it->second);
  displays_.erase(it);
  if (!Create(id, modeName, old->width, old->height, old->vessel, old->externalWindow)) {
    displays_[id] = std::move(old);
    return false;
  }
  Destroy(*old);
  return true;
}

void Displays::Destroy(HostDisplay& display) {
  if (display.object == nullptr) return;  // one of the host's own
  {
    const ModuleCall call("StoreStatus");
    calls_->storeStatus(display.object);
  }
  {
    const ModuleCall call("the mode's handler (message 2, a display closed)");
    display.handler(OAPI_MSG_MFD_CLOSED, static_cast<UINT>(display.id), 0, 0);
  }
  const ModuleCall call("the display's destructor");
  calls_->destroy(display.object);
}

void Displays::Close(int id) {
  auto it = displays_.find(id);
  if (it == displays_.end()) return;
  Destroy(*it->second);
  displays_.erase(it);
}

std::vector<int> Displays::ReopenCockpit(VESSEL* vessel) {
  struct Closed {
    int id;
    std::string mode;
    std::uint32_t width, height;
  };
  std::vector<Closed> closed;
  for (const auto& [id, display] : displays_) {
    if (!display->externalWindow)
      closed.push_back({id, display->mode, display->width, display->height});
  }
  for (const Closed& display : closed) Close(display.id);
  std::vector<int> ids;
  for (const Closed& display : closed) {
    Create(display.id, display.mode, display.width, display.height, vessel, false);
    ids.push_back(display.id);
  }
  return ids;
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

std::optional<int> Displays::OpenIdAt(std::size_t index) const {
  if (displays_.empty()) return std::nullopt;
  auto it = displays_.begin();
  std::advance(it, static_cast<std::ptrdiff_t>(index % displays_.size()));
  return it->first;
}

const Canvas& Displays::Paint(int id, bool record) {
  HostDisplay& display = Get(id);
  display.lastPaint.Reset(display.width, display.height, record);
  if (display.object == nullptr) return display.lastPaint;  // the host draws its own modes
  if (display.isMfd2 && calls_->paintSketchpad != nullptr) {
    Host& host = Host::Get();
    const CharacterCell cell = CellOf(display.height);
    host.journal.Record("MFD2::Update(", display.id, ")");
    COLORREF textColour = 0;
    {
      // A device context of the display as well, for the Sketchpad's GetDC.
      PaintTarget target(display.lastPaint);
      const ModuleCall call("Update (the display's Sketchpad paint)");
      calls_->paintSketchpad(display.object, {display.lastPaint, cell.width, cell.height,
                                              target.Hdc(), host.SketchpadLayout()});
      textColour = display.lastPaint.textColour;
    }
    // The colour in force is the Sketchpad's, whatever the device context was left with.
    display.lastPaint.textColour = textColour;
    return display.lastPaint;
  }
  PaintTarget target(display.lastPaint);
  const ModuleCall call("Update (the display's paint)");
  calls_->paint(display.object, target.Hdc());
  return display.lastPaint;
}

bool Displays::ConsumeKeyBuffered(int id, DWORD key) {
  HostDisplay& display = Get(id);
  // The open input box takes every key: none reaches a display, Shift+key included.
  if (Host::Get().inputBox.IsOpen()) return false;
  const ModuleCall call("ConsumeKeyBuffered");
  return display.object != nullptr && calls_->consumeKeyBuffered(display.object, key);
}

int KeyStates::Held() const {
  int held = 0;
  for (char key : state) held += (static_cast<unsigned char>(key) & 0x80) != 0 ? 1 : 0;
  return held;
}

bool Displays::ConsumeKeyImmediate(int id, const KeyStates& keys) {
  HostDisplay& display = Get(id);
  if (Host::Get().inputBox.IsOpen()) return false;  // the box takes every key
  if (display.object == nullptr) return false;
  Host::Get().journal.Record("MFD::ConsumeKeyImmediate(display#", display.id, ", ", keys.Held(),
                             " keys down)");
  // The call takes the table as non-const characters: a copy for it.
  KeyStates table = keys;
  const ModuleCall call("ConsumeKeyImmediate");
  return calls_->consumeKeyImmediate(display.object, table.state);
}

void Displays::WriteStatus(int id, FILEHANDLE file) {
  HostDisplay& display = Get(id);
  if (display.object == nullptr) return;  // the host saves its own modes itself
  Host::Get().journal.Record("MFD::WriteStatus(display#", display.id, ", ", HexOf{file}, ")");
  const ModuleCall call("WriteStatus (the scenario saved)");
  calls_->writeStatus(display.object, file);
}

bool Displays::ConsumeButton(int id, int bt, int event) {
  HostDisplay& display = Get(id);
  // A click while the input box is open only closes the box, calling nothing.
  InputBox& box = Host::Get().inputBox;
  if (box.IsOpen()) {
    box.Click();
    return false;
  }
  const ModuleCall call("ConsumeButton");
  return display.object != nullptr && calls_->consumeButton(display.object, bt, event);
}

char* Displays::ButtonLabel(int id, int bt) {
  HostDisplay& display = Get(id);
  const ModuleCall call("ButtonLabel");
  return display.object != nullptr ? calls_->buttonLabel(display.object, bt) : nullptr;
}

int Displays::ButtonMenu(int id, const MFDBUTTONMENU** menu) {
  HostDisplay& display = Get(id);
  const ModuleCall call("ButtonMenu");
  return display.object != nullptr ? calls_->buttonMenu(display.object, menu) : 0;
}

void Displays::Clear() {
  CloseAll();
  modes_.clear();
  // Numbered from the start again, so that a flight numbers its modes and displays the same way
  // however many flights this process flew before it.
  nextModeId_ = kFirstPluginModeId;
  nextDisplayId_ = 1;
}

}  // namespace simhost
