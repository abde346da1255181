// Painting a display: the title line, the green readout or the yellow notice, and the graphs of
// the current plot mode. Both text buffers are fixed and on the stack; nothing is allocated.
#include <cstdio>
#include <cstring>

#include "../core/BoundedText.h"
#include "../core/ModuleState.h"
#include "CorvaneMFD.h"

namespace {

constexpr std::size_t kTextBufferSize = 80;
constexpr COLORREF kReadoutColour = RGB(0, 255, 0);
constexpr COLORREF kNoticeColour = RGB(255, 255, 0);
constexpr int kReadoutX = 5;

struct ReadoutLine {
  int y;
  const char* format;
  double (VESSEL::*value)() const;
  double divisor;
};

const ReadoutLine kReadout[] = {
    {20, "Altitude   (km):  % #0.4g", &VESSEL::GetAltitude, 1000.0},
    {40, "Temperature (K):  % #0.4g", &VESSEL::GetAtmTemperature, 1.0},
    {60, "Pressure (N/m2):  % #0.4g", &VESSEL::GetAtmPressure, 1.0},
    {80, "Density (kg/m3):  % #0.4g", &VESSEL::GetAtmDensity, 1.0},
};

const char* const kPlotTitles[] = {"Temperature", "Pressure", "Density"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C library may write an e-notation exponent with two digits ("e+05"); the readout always
// shows three ("e+005"). The number ends the text, so only its tail is looked at.
void WidenExponent(char* text, std::size_t size) {
  std::size_t end = strnlen(text, size);
  if (end < 4 || end + 1 >= size) return;
  if (!IsDigit(text[end - 1]) || !IsDigit(text[end - 2])) return;
  char sign = text[end - 3];
  if ((sign != '+' && sign != '-') || text[end - 4] != 'e') return;
  std::memmove(text + end - 1, text + end - 2, 3);  // both digits and the terminator
  text[end - 2] = '0';
}

// Draws one line of text, as GDI wants it: with its length.
void DrawText(HDC hdc, int x, int y, const char* text) {
  TextOutA(hdc, x, y, text, static_cast<int>(std::strlen(text)));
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
    char text[kTextBufferSize];
    std::snprintf(text, sizeof text, line.format, (vessel->*line.value)() / line.divisor);
    WidenExponent(text, sizeof text);
    DrawText(hdc, kReadoutX, line.y, text);
  }
}

void CorvaneMFD::DrawGraphs(HDC hdc) {
  const ModuleState& s = moduleState;
  const int first = 3 * s.axesReversed;
  const unsigned h = H;
  if (s.plotMode != 3) {
    const int g = first + s.plotMode;
    SetAutoRange(g, 0, -1);
    SetAutoRange(g, 1, -1);
    Plot(hdc, g, static_cast<int>(35 * h / 100), static_cast<int>(99 * h / 100),
         kPlotTitles[s.plotMode]);
    return;
  }
  for (int q = 0; q < 3; ++q) {
    SetAutoRange(first + q, 0, -1);
    SetAutoRange(first + q, 1, -1);
  }
  const int bounds[] = {10, static_cast<int>(h / 3), static_cast<int>(2 * h / 3),
                        static_cast<int>(99 * h / 100)};
  for (int q = 0; q < 3; ++q) Plot(hdc, first + q, bounds[q], bounds[q + 1], kPlotTitles[q]);
}
