// The "Corvane" display: the target's atmosphere as a readout and as plots of the recorded
// profile. A display holds no data of its own; everything lives in the module-wide state, so all
// open displays show the same thing and a command on one changes them all.
#pragma once

#include "../host/MfdBase.h"

class CorvaneMFD : public GraphMFD {
 public:
  // Points the target at the focus vessel, shows the body of the display's own vessel, and sets up
  // the six graphs over the module's buffers.
  CorvaneMFD(DWORD width, DWORD height, VESSEL* vessel);

  void Redraw(HDC hdc) override;
  bool ConsumeKeyBuffered(DWORD key) override;
  bool ConsumeButton(int bt, int event) override;
  char* ButtonLabel(int bt) override;
  int ButtonMenu(const MFDBUTTONMENU** menu) const override;

  // Makes `text` the target: empty selects the focus vessel (or, when its name does not fit the
  // field, the focus itself, whichever vessel has it), otherwise the vessel of that exact name.
  // False, with nothing changed, when no vessel has that name or the name does not fit. Uses
  // nothing of a display object, so the input box may call it after its display has gone.
  static bool SelectTarget(const char* text);

 private:
  void DrawTitle(HDC hdc, OBJHANDLE target);
  void DrawReadout(OBJHANDLE atmRef, VESSEL* vessel, HDC hdc);
  void DrawGraphs(HDC hdc);
};

// The mode's message handler: on message 1 (display opened), a new display (or 0 when memory for
// it cannot be had); 0 for every other message, message 4 included, so that the host goes on to
// send message 1.
OAPI_MSGTYPE ModeMessageProc(UINT msg, UINT displayId, WPARAM wparam, LPARAM lparam);

// The input box's callback: applies the typed name. `userData` is the display that opened the box;
// it is not touched, since the host may have destroyed that display while the box was open.
bool TargetInputCallback(void* id, char* text, void* userData);
