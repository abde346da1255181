// Creating a display: the message handler and the six graphs over the module's buffers.
#include <new>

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

CorvaneMFD::CorvaneMFD(std::uint32_t width, std::uint32_t height, VESSEL* vessel)
    : GraphMFD(width, height, vessel) {
  SelectTarget("");
  RefreshBodyName(vessel);
  ModuleState& s = moduleState;
  for (const GraphRow& row : kGraphs) {
    int g = AddGraph();
    SetAxisTitle(g, 0, row.xTitle);
    SetAxisTitle(g, 1, row.yTitle);
    AddPlot(g, s.*row.x, s.*row.y, kRingSize, kPlotColour, &s.sampleIndex);
  }
}

OAPI_MSGTYPE ModeMessageProc(std::uint32_t msg, std::uint32_t, std::uint32_t wparam,
                             std::intptr_t lparam) {
  if (msg != OAPI_MSG_MFD_OPENED) return 0;
  VESSEL* vessel = reinterpret_cast<VESSEL*>(lparam);
  CorvaneMFD* display = new (std::nothrow) CorvaneMFD(wparam & 0xFFFF, wparam >> 16, vessel);
  return reinterpret_cast<OAPI_MSGTYPE>(display);
}
