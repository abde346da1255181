// Painting a display: the title line, the green readout or the yellow notice, and the graphs of
// the current plot mode. Both text buffers are fixed and on the stack; nothing is allocated.
#include <stdint.h>
#include <string.h>

#include "../core/BoundedText.h"
#include "../core/ModuleState.h"
#include "AxisRange.h"
#include "CorvaneMFD.h"
#include "PlotModes.h"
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

// The buffers in order: altitude, then the quantities in PlotQuantity's order.
enum Buffer { kAltitude, kQuantityBuffers, kBufferCount = kQuantityBuffers + kQuantityCount };

// The buffer that a quantity's graph plots on `axis` (0 x, 1 y) in an axis orientation.
Buffer AxisBuffer(int axesReversed, int quantity, int axis) {
  const bool altitudeHere = (axis == 0) == (axesReversed == 0);
  return altitudeHere ? kAltitude : static_cast<Buffer>(kQuantityBuffers + quantity);
}

const float* BufferData(Buffer buffer) {
  const ModuleState& s = moduleState;
  const float* const buffers[kBufferCount] = {s.altitudeBuf, s.temperatureBuf, s.pressureBuf,
                                              s.densityBuf};
  return buffers[buffer];
}

// Each buffer's range choice, worked out again only once the buffers have changed: a display is
// painted far more often than a sample is taken.
struct KeptChoice {
  bool made;
  uint32_t dataVersion;
  AxisRangeChoice choice;
};
KeptChoice keptChoices[kBufferCount];

const AxisRangeChoice& RangeChoiceFor(Buffer buffer) {
  KeptChoice& kept = keptChoices[buffer];
  const uint32_t version = moduleState.dataVersion;
  if (!kept.made || kept.dataVersion != version) {
    kept.choice = ChooseAxisRange(BufferData(buffer), kRingSize);
    kept.dataVersion = version;
    kept.made = true;
  }
  return kept.choice;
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
  if (!kPlotModes[s.plotMode].showsReadout) return;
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
  const PlotMode& mode = kPlotModes[s.plotMode];
  const int reversed = s.axesReversed;
  const int end = mode.firstQuantity + mode.graphCount;
  // Every axis is fitted before the first plot is drawn.
  for (int q = mode.firstQuantity; q < end; ++q) {
    FitAxis(reversed, q, 0);
    FitAxis(reversed, q, 1);
  }
  const unsigned h = H;
  const int bottom = static_cast<int>(99 * h / 100);
  if (mode.graphCount == 1) {
    Plot(hdc, GraphIndex(reversed, mode.firstQuantity), static_cast<int>(35 * h / 100), bottom,
         kPlotTitles[mode.firstQuantity]);
    return;
  }
  // Stacked in equal thirds, the top one starting under the title line.
  const int bounds[] = {10, static_cast<int>(h / 3), static_cast<int>(2 * h / 3), bottom};
  for (int q = mode.firstQuantity; q < end; ++q) {
    const int band = q - mode.firstQuantity;
    Plot(hdc, GraphIndex(reversed, q), bounds[band], bounds[band + 1], kPlotTitles[q]);
  }
}

void CorvaneMFD::FitAxis(int axesReversed, int quantity, int axis) {
  const AxisRangeChoice& choice = RangeChoiceFor(AxisBuffer(axesReversed, quantity, axis));
  const int graph = GraphIndex(axesReversed, quantity);
  if (choice.autoRange) {
    SetAutoRange(graph, axis, -1);
  } else {
    SetRange(graph, axis, choice.min, choice.max);
  }
}
