// Creating a display: the message handler and the six graphs over the module's buffers.
#include "../core/Allocation.h"
#include "../core/ModuleState.h"
#include "CorvaneMFD.h"

namespace {

// Graph g = 3 * axesReversed + quantity (0 temperature, 1 pressure, 2 density).
struct GraphRow {
  float* ModuleState::*x;
  float* ModuleState::*y;
  const char* xTitle;
  const char* yTitle;
};

constexpr const char* kAltitudeTitle = "Altitude: km";
constexpr const char* kTemperatureTitle = "Temp: K";
constexpr const char* kPressureTitle = "Pres: N/m2";
constexpr const char* kDensityTitle = "Dens: kg/m3";

const GraphRow kGraphs[] = {
    {&ModuleState::altitudeBuf, &ModuleState::temperatureBuf, kAltitudeTitle, kTemperatureTitle},
    {&ModuleState::altitudeBuf, &ModuleState::pressureBuf, kAltitudeTitle, kPressureTitle},
    {&ModuleState::altitudeBuf, &ModuleState::densityBuf, kAltitudeTitle, kDensityTitle},
    {&ModuleState::temperatureBuf, &ModuleState::altitudeBuf, kTemperatureTitle, kAltitudeTitle},
    {&ModuleState::pressureBuf, &ModuleState::altitudeBuf, kPressureTitle, kAltitudeTitle},
    {&ModuleState::densityBuf, &ModuleState::altitudeBuf, kDensityTitle, kAltitudeTitle},
};

constexpr int kPlotColour = 1;

// Storage for displays, there from load on: the host writes into whatever message 1 returns, so
// a display must always be had, whatever the heap says. The host has at most 12 cockpit displays
// and a few external display windows open at once; beyond this many the heap is asked.
constexpr int kDisplaySlots = 32;
struct alignas(CorvaneMFD) DisplaySlot {
  unsigned char bytes[sizeof(CorvaneMFD)];
};
DisplaySlot displaySlots[kDisplaySlots];
bool slotTaken[kDisplaySlots];

int SlotOf(const void* block) {
  for (int i = 0; i < kDisplaySlots; ++i) {
    if (block == &displaySlots[i]) return i;
  }
  return -1;
}

void* TakeDisplayStorage() {
  for (int i = 0; i < kDisplaySlots; ++i) {
    if (!slotTaken[i]) {
      slotTaken[i] = true;
      return &displaySlots[i];
    }
  }
  return ::operator new(sizeof(CorvaneMFD), std::nothrow);
}

}  // namespace

void CorvaneMFD::operator delete(void* block) noexcept {
  const int slot = SlotOf(block);
  if (slot >= 0) {
    slotTaken[slot] = false;
  } else {
    ::operator delete(block);
  }
}

CorvaneMFD::CorvaneMFD(DWORD width, DWORD height, VESSEL* vessel)
    : GraphMFD(width, height, vessel) {
  SelectTarget("");
  RefreshBodyName(vessel);
  ModuleState& s = moduleState;
  for (const GraphRow& row : kGraphs) {
    int g = AddGraph();
    // The host copies the titles and writes nothing into them.
    SetAxisTitle(g, 0, const_cast<char*>(row.xTitle));
    SetAxisTitle(g, 1, const_cast<char*>(row.yTitle));
    AddPlot(g, s.*row.x, s.*row.y, kRingSize, kPlotColour, &s.sampleIndex);
  }
}

OAPI_MSGTYPE ModeMessageProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
  if (msg != OAPI_MSG_MFD_OPENED) return 0;
  VESSEL* vessel = reinterpret_cast<VESSEL*>(lparam);
  const auto width = static_cast<DWORD>(wparam & 0xFFFF);
  const auto height = static_cast<DWORD>((wparam >> 16) & 0xFFFF);
  void* storage = TakeDisplayStorage();
  if (storage == nullptr) return 0;  // more than kDisplaySlots open and no heap left
  CorvaneMFD* display = new (storage) CorvaneMFD(width, height, vessel);
  return reinterpret_cast<OAPI_MSGTYPE>(display);
}
