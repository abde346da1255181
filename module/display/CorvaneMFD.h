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
  // The deleting destructor, which the host calls, gives the display's storage back here: a slot
  // kept from load, or the heap beyond them.
  static void operator delete(void* block) noexcept;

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
  // Fits one axis of a graph to its data: auto-range where the host's graph code finishes on the
  // data, otherwise a range it finishes on (AxisRange.h).
  void FitAxis(int graph, int axis);
};

// The mode's message handler: on message 1 (display opened), a new display, from storage kept
// from load for up to 32 displays open at once (the host writes into the result without looking,
// so it must not be 0; only a 33rd display with the heap exhausted gets 0); 0 for every other
// message, message 4 included, so that the host goes on to send message 1.
OAPI_MSGTYPE ModeMessageProc(UINT msg, UINT displayId, WPARAM wparam, LPARAM lparam);

// The input box's callback: applies the typed name. `userData` is the display that opened the box;
// it is not touched, since the host may have destroyed that display while the box was open.
bool TargetInputCallback(void* id, char* text, void* userData);
