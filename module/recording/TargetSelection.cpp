// Turning a typed name, or the empty text, into the target that is recorded and shown.
#include "TargetSelection.h"

#include "../core/BoundedText.h"
#include "../core/ModuleState.h"

bool SelectTargetByText(const char* text) {
  ModuleState& s = moduleState;
  if (text[0] == '\0') {
    // The focus is taken as a vessel; storing its name keeps the target with it from now on.
    OBJHANDLE focus = oapiGetFocusObject();
    RefreshBodyName(oapiGetVesselInterface(focus));
    oapiGetObjectName(focus, s.targetName, kNameFieldSize);
    s.targetName[kNameFieldSize - 1] = '\0';
    // A full field may hold only the start of a longer name, which no vessel carries. When the
    // stored name does not lead back to the focus vessel, the target follows the focus instead,
    // as it does before any display opens, rather than nothing at all.
    if (!FitsField(s.targetName, kNameFieldSize - 1) && oapiGetVesselByName(s.targetName) != focus)
      s.targetName[0] = '\0';
    return true;
  }
  // A name that does not fit the field could never be looked up as typed: refuse it.
  if (!FitsField(text, kNameFieldSize)) return false;
  // The host only reads the name; its interface types it char*.
  if (!IsVessel(oapiGetObjectByName(const_cast<char*>(text)))) return false;
  CopyTruncated(s.targetName, kNameFieldSize, text);
  return true;
}

bool TargetInputCallback(void*, char* text, void*) { return SelectTargetByText(text); }
