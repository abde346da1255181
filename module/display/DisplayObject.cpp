// Creating a display: the message handler and the six graphs over the module's buffers.
#include "../core/Allocation.h"
#include "../core/EntryPoints.h"
#include "../core/ModuleState.h"
#include "CorvaneMFD.h"
#include "PlotModes.h"

namespace {

// What each quantity's graphs plot against altitude, in the order of PlotQuantity.
struct QuantityRow {
  float* ModuleState::*buffer;
  const char* title;
};

const QuantityRow kQuantities[kQuantityCount] = {
    {&ModuleState::temperatureBuf, "Temp: K"},
    {&ModuleState::pressureBuf, "Pres: N/m2"},
    {&ModuleState::densityBuf, "Dens: kg/m3"},
};

char altitudeTitle[] = "Altitude: km";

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
  // Added in the order GraphIndex numbers them: altitude on x for every quantity, then on y.
  for (int reversed = 0; reversed < 2; ++reversed) {
    for (const QuantityRow& row : kQuantities) {
      const bool altitudeOnX = reversed == 0;
      float* altitude = s.altitudeBuf;
      float* quantity = s.*row.buffer;
      // The host copies the titles and writes nothing into them.
      char* quantityTitle = const_cast<char*>(row.title);
      const int g = AddGraph();
      SetAxisTitle(g, 0, altitudeOnX ? altitudeTitle : quantityTitle);
      SetAxisTitle(g, 1, altitudeOnX ? quantityTitle : altitudeTitle);
      AddPlot(g, altitudeOnX ? altitude : quantity, altitudeOnX ? quantity : altitude, kRingSize,
              kPlotColour, &s.sampleIndex);
    }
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
