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

}  // namespace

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
  CorvaneMFD* display = new (std::nothrow) CorvaneMFD(width, height, vessel);
  return reinterpret_cast<OAPI_MSGTYPE>(display);
}
