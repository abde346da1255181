// The host operations, as the host exports them: each is journalled with its arguments and
// answers from the world, the display registry or the input box.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "../module/host/OrbiterApi.h"
#include "Host.h"

using simhost::HexOf;
using simhost::Host;
using simhost::Quoted;

namespace {

// Objects are journalled by name, so a test reads "oapiGetObjectType(Shuttle)"; an object the
// world does not know by its address.
struct Name {
  OBJHANDLE object;
};
void Append(std::string& line, Name name) {
  const simhost::SimObject* record =
      name.object != nullptr ? Host::Get().world.Find(name.object) : nullptr;
  if (record != nullptr) {
    line.append(record->name);
  } else {
    simhost::Append(line, HexOf{name.object});
  }
}

template <typename... Parts>
void Log(const Parts&... parts) {
  Host::Get().journal.Record(parts...);
}

// The answers of a vessel's interface; a vessel no longer in the world answers zeros.
const simhost::Ambient& AmbientOf(OBJHANDLE object) {
  static const simhost::Ambient none{};
  const simhost::SimObject* record = Host::Get().world.Find(object);
  return record != nullptr && record->type == simhost::kObjectTypeVessel ? record->ambient : none;
}

template <typename T>
T LogQuery(const char* query, OBJHANDLE object, T value) {
  if constexpr (std::is_same_v<T, OBJHANDLE>) {
    Log("VESSEL::", query, "(", Name{object}, ") -> ", Name{value});
  } else {
    Log("VESSEL::", query, "(", Name{object}, ") -> ", simhost::Number{value});
  }
  return value;
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Mmm dd yyyy" as yymmdd; 0 when the text is not such a date.
int DecodeDate(const char* date) {
  if (date == nullptr) return 0;
  char month[4] = {};
  int day = 0;
  int year = 0;
  // The widths keep both numbers far inside an int: no conversion can overflow unreported.
  // NOLINTNEXTLINE(cert-err34-c)
  if (std::sscanf(date, "%3s %2d %4d", month, &day, &year) != 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (std::strcmp(month, kMonths[m]) == 0) return (year % 100) * 10000 + (m + 1) * 100 + day;
  }
  return 0;
}

}  // namespace

VESSEL::VESSEL(OBJHANDLE object) : object_(object) {}
OBJHANDLE VESSEL::GetHandle() const { return object_; }
ReferenceHandle VESSEL::GetSurfaceRef() const {
  return LogQuery("GetSurfaceRef", object_, AmbientOf(object_).surfaceRef);
}
ReferenceHandle VESSEL::GetAtmRef() const {
  return LogQuery("GetAtmRef", object_, AmbientOf(object_).atmRef);
}
double VESSEL::GetAltitude() const {
  return LogQuery("GetAltitude", object_, AmbientOf(object_).altitude);
}
double VESSEL::GetAtmTemperature() const {
  return LogQuery("GetAtmTemperature", object_, AmbientOf(object_).temperature);
}
double VESSEL::GetAtmPressure() const {
  return LogQuery("GetAtmPressure", object_, AmbientOf(object_).pressure);
}
double VESSEL::GetAtmDensity() const {
  return LogQuery("GetAtmDensity", object_, AmbientOf(object_).density);
}

void InitLib(HINSTANCE module) {
  Log("InitLib(", HexOf{module}, ")");
  Host& host = Host::Get();
  host.initLibInstance = module;
  if (host.startsModuleInInitLib) host.StartModule(module);
}

int Date2Int(char* date) {
  Host& host = Host::Get();
  const int version = host.date2IntOverride.value_or(DecodeDate(date));
  Log("Date2Int(", Quoted{date}, ") -> ", version);
  return version;
}

namespace {

int RegisterMode(const MFDMODESPEC& mode) {
  const int id = Host::Get().displays.Register(mode);
  Log("oapiRegisterMFDMode(", Quoted{mode.name}, ", ", mode.key, ", ",
      HexOf{reinterpret_cast<const void*>(mode.msgproc)}, ") -> ", id);
  return id;
}

}  // namespace

int oapiRegisterMFDMode(MFDMODESPECEX& mode) {
  return RegisterMode(MFDMODESPEC{mode.name, mode.key, mode.msgproc});
}

int oapiRegisterMFDMode(MFDMODESPEC& mode) {
  Host::Get().OlderRegistrationUsed();
  return RegisterMode(mode);
}

bool oapiUnregisterMFDMode(int modeId) {
  const bool known = Host::Get().displays.Unregister(modeId);
  Log("oapiUnregisterMFDMode(", modeId, ") -> ", known ? "true" : "false");
  return known;
}

OBJHANDLE oapiGetFocusObject() {
  OBJHANDLE focus = Host::Get().world.Focus();
  Log("oapiGetFocusObject() -> ", Name{focus});
  return focus;
}

OBJHANDLE oapiGetVesselByName(char* name) {
  OBJHANDLE found = Host::Get().world.FindVessel(name != nullptr ? name : "");
  Log("oapiGetVesselByName(", Quoted{name}, ") -> ", Name{found});
  return found;
}

OBJHANDLE oapiGetObjectByName(char* name) {
  OBJHANDLE found = Host::Get().world.FindObject(name != nullptr ? name : "");
  Log("oapiGetObjectByName(", Quoted{name}, ") -> ", Name{found});
  return found;
}

int oapiGetObjectType(OBJHANDLE object) {
  const simhost::SimObject* record = Host::Get().world.Find(object);
  const int type =
      record != nullptr && !record->removed ? record->type : simhost::kObjectTypeInvalid;
  Log("oapiGetObjectType(", Name{object}, ") -> ", type);
  return type;
}

VESSEL* oapiGetVesselInterface(OBJHANDLE object) {
  Host& host = Host::Get();
  const simhost::SimObject* record = host.world.Find(object);
  VESSEL* vessel = record != nullptr ? record->vessel.get() : nullptr;
  Log("oapiGetVesselInterface(", Name{object}, ") -> ", HexOf{vessel});
  if (object == nullptr) {
    // The host dereferences the handle. The stand-in answers with an interface of nothing, whose
    // queries answer zeros, so that the test goes on to report the fault.
    host.WouldCrash("oapiGetVesselInterface(NULL) dereferences the null handle");
    static VESSEL nothing(nullptr);
    return &nothing;
  }
  return vessel;
}

void oapiGetObjectName(OBJHANDLE object, char* name, int size) {
  const simhost::SimObject* record = Host::Get().world.Find(object);
  Log("oapiGetObjectName(", Name{object}, ", ", size, ")");
  if (name == nullptr || size <= 0) return;
  // The host's is a bare strncpy: the rest of the buffer padded with NULs, and no terminator at
  // all when the name fills it.
  std::strncpy(name, record != nullptr ? record->name.c_str() : "", static_cast<std::size_t>(size));
}

void oapiOpenInputBox(char* title, InputCallback callback, char* initialText, int visibleWidth,
                      void* userData) {
  Host& host = Host::Get();
  Log("oapiOpenInputBox(", Quoted{title}, ", ", HexOf{reinterpret_cast<const void*>(callback)},
      ", ", Quoted{initialText}, ", ", visibleWidth, ", ", HexOf{userData}, ")");
  simhost::InputBoxRequest request;
  request.title = title != nullptr ? title : "";
  request.callback = callback;
  if (initialText != nullptr) request.initialText = initialText;
  request.visibleWidth = visibleWidth;
  request.userData = userData;
  // The host strcpy's the initial text into its buffer of 256 characters and the terminator.
  if (initialText != nullptr && std::strlen(initialText) > simhost::InputBox::kMaxCharacters) {
    host.WouldCrash(
        "oapiOpenInputBox copies an initial text of " + std::to_string(std::strlen(initialText)) +
        " characters with strcpy into its buffer of " +
        std::to_string(simhost::InputBox::kMaxCharacters) + " characters and the terminator");
  }
  host.inputBox.Open(std::move(request));
}
