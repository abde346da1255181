// Painting a display: the title line, the green readout or the yellow notice, and the graphs of
// the current plot mode. Both text buffers are fixed and on the stack; nothing is allocated.
#include <string.h>

#include "../core/BoundedText.h"
#include "../core/ModuleState.h"
#include "AxisRange.h"
#include "CorvaneMFD.h"
#include "ReadoutNumber.h"

namespace {

constexpr size_t kTextBufferSize = 80;
constexpr COLORREF kReadoutColour = RGB(0, 255, 0);
constexpr COLORREF kNoticeColour = RGB(255, 255, 0);
constexpr int kReadoutX = 5;

struct ReadoutLine {
  int y;
  const char* label;  // then the value, as "% #0.4g" with a three-digit exponent
  double (VESSEL::*value)() const;
  double divisor;
};

const ReadoutLine kReadout[] = {
    {20, "Altitude   (km):  ", &VESSEL::GetAltitude, 1000.0},
    {40, "Temperature (K):  ", &VESSEL::GetAtmTemperature, 1.0},
    {60, "Pressure (N/m2):  ", &VESSEL::GetAtmPressure, 1.0},
    {80, "Density (kg/m3):  ", &VESSEL::GetAtmDensity, 1.0},
};

const char* const kPlotTitles[] = {"Temperature", "Pressure", "Density"};

// The buffer graph g plots on `axis` (0 x, 1 y): graphs 0 to 2 have altitude on x, 3 to 5 on y,
// against temperature, pressure and density in turn.
const float* AxisData(int graph, int axis) {
  const ModuleState& s = moduleState;
  const float* const quantities[] = {s.temperatureBuf, s.pressureBuf, s.densityBuf};
  const bool altitudeOnX = graph < 3;
  const bool altitudeHere = (axis == 0) == altitudeOnX;
  return altitudeHere ? s.altitudeBuf : quantities[graph % 3];
}

// Draws one line of text, as GDI wants it: with its length.
void DrawText(HDC hdc, int x, int y, const char* text) {
  TextOutA(hdc, x, y, text, static_cast<int>(strlen(text)));
}

}  // namespace

void CorvaneMFD::Redraw(HDC hdc) {
  OBJHANDLE target = ResolveTarget();
  if (!IsVessel(target)) return;
  VESSEL* vessel = oapiGetVesselInterface(target);
  RefreshBodyName(vessel);
  OBJHANDLE atmRef = vessel->GetAtmRef();
  DrawTitle(hdc, target);
  DrawReadout(atmRef, vessel, hdc);
  DrawGraphs(hdc);
}

void CorvaneMFD::DrawTitle(HDC hdc, OBJHANDLE target) {
  const ModuleState& s = moduleState;
  char title[kTextBufferSize] = "Atmosphere: ";
  AppendTruncated(title, sizeof title, s.bodyName);
  if (s.paused) {
    AppendTruncated(title, sizeof title, "     PAUSED");
  } else {
    AppendTruncated(title, sizeof title, "     Tgt: ");
    if (s.targetName[0] != '\0') {
      AppendTruncated(title, sizeof title, s.targetName);
    } else {
      // Following the focus: its name, cut to the field's length.
      char name[kNameFieldSize];
      oapiGetObjectName(target, name, kNameFieldSize);
      name[kNameFieldSize - 1] = '\0';
      AppendTruncated(title, sizeof title, name);
    }
  }
  Title(hdc, title);
}

void CorvaneMFD::DrawReadout(OBJHANDLE atmRef, VESSEL* vessel, HDC hdc) {
  const ModuleState& s = moduleState;
  if (s.plotMode == 3) return;
  if (atmRef == nullptr || s.surfaceRef == nullptr) {
    SetTextColor(hdc, kNoticeColour);
    DrawText(hdc, 65, 60, "No Atmosphere Detected");
    return;
  }
  SetTextColor(hdc, kReadoutColour);
  for (const ReadoutLine& line : kReadout) {
    char number[kReadoutNumberSize];
    FormatReadoutNumber((vessel->*line.value)() / line.divisor, number, sizeof number);
    char text[kTextBufferSize];
    CopyTruncated(text, sizeof text, line.label);
    AppendTruncated(text, sizeof text, number);
    DrawText(hdc, kReadoutX, line.y, text);
  }
}

void CorvaneMFD::DrawGraphs(HDC hdc) {
  const ModuleState& s = moduleState;
  // After an early ExitModule the plots point at released buffers: the host must not read them.
  if (!BuffersHeld()) return;
  const int first = 3 * s.axesReversed;
  const unsigned h = H;
  if (s.plotMode != 3) {
    const int g = first + s.plotMode;
    FitAxis(g, 0);
    FitAxis(g, 1);
    Plot(hdc, g, static_cast<int>(35 * h / 100), static_cast<int>(99 * h / 100),
         kPlotTitles[s.plotMode]);
    return;
  }
  for (int q = 0; q < 3; ++q) {
    FitAxis(first + q, 0);
    FitAxis(first + q, 1);
  }
  const int bounds[] = {10, static_cast<int>(h / 3), static_cast<int>(2 * h / 3),
                        static_cast<int>(99 * h / 100)};
  for (int q = 0; q < 3; ++q) Plot(hdc, first + q, bounds[q], bounds[q + 1], kPlotTitles[q]);
}

void CorvaneMFD::FitAxis(int graph, int axis) {
  const AxisRangeChoice choice = ChooseAxisRange(AxisData(graph, axis), kRingSize);
  if (choice.autoRange) {
    SetAutoRange(graph, axis, -1);
  } else {
    SetRange(graph, axis, choice.min, choice.max);
  }
}
