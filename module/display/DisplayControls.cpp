// The five commands, each on a button and on a key. They change the module-wide state, so they act
// on every open display at once.
#include "../core/ModuleState.h"
#include "CorvaneMFD.h"
#include "PlotModes.h"

namespace {

constexpr int kButtonCount = 5;

// Button order: label, key.
struct Command {
  const char* label;
  DWORD key;
};

const Command kCommands[kButtonCount] = {
    {"TGT", OAPI_KEY_T}, {"PLT", OAPI_KEY_M}, {"AXS", OAPI_KEY_R},
    {"PSE", OAPI_KEY_P}, {"CLR", OAPI_KEY_L},
};

const MFDBUTTONMENU kMenu[kButtonCount] = {
    {"Select Target Vessel", nullptr, 'T'}, {"Select Plot Mode", nullptr, 'M'},
    {"Reverse Axes", nullptr, 'R'},         {"Pause Data Collection", nullptr, 'P'},
    {"Clear Plot Data", nullptr, 'L'},
};

char targetBoxTitle[] = "Target Vessel - empty for Self";  // the host only reads it
constexpr int kTargetBoxWidth = 20;

bool IsButton(int bt) { return bt >= 0 && bt < kButtonCount; }

void ClearBuffer(float* buffer) {
  for (int i = 0; i < kRingSize; ++i) buffer[i] = 0.0f;
}

}  // namespace

bool CorvaneMFD::ConsumeKeyBuffered(DWORD key) {
  ModuleState& s = moduleState;
  switch (key) {
    case OAPI_KEY_R:
      s.axesReversed = (s.axesReversed + 1) % 2;
      return true;
    case OAPI_KEY_T:
      oapiOpenInputBox(targetBoxTitle, TargetInputCallback, nullptr, kTargetBoxWidth, this);
      InvalidateDisplay();
      return true;
    case OAPI_KEY_P:
      s.paused = !s.paused;
      return true;
    case OAPI_KEY_L:
      // sampleIndex and nextSampleTime stay: new samples overwrite the zeros where they would have.
      if (BuffersHeld()) {
        ClearBuffer(s.altitudeBuf);
        ClearBuffer(s.temperatureBuf);
        ClearBuffer(s.pressureBuf);
        ClearBuffer(s.densityBuf);
        ++s.dataVersion;
      }
      return true;
    case OAPI_KEY_M:
      s.plotMode = (s.plotMode + 1) % kPlotModeCount;
      return true;
    default:
      return false;
  }
}

bool CorvaneMFD::ConsumeButton(int bt, int event) {
  if ((event & 1) == 0 || !IsButton(bt)) return false;
  return ConsumeKeyBuffered(kCommands[bt].key);
}

// The host only reads the label; its interface types it char*.
char* CorvaneMFD::ButtonLabel(int bt) {
  return IsButton(bt) ? const_cast<char*>(kCommands[bt].label) : nullptr;
}

int CorvaneMFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
  if (menu != nullptr) *menu = kMenu;
  return kButtonCount;
}
