// The "Corvane" display: the target's atmosphere as a readout and as plots of the recorded
// profile. A display holds no data of its own; everything lives in the module-wide state, so all
// open displays show the same thing and a command on one changes them all.
#pragma once

#include "../host/MfdBase.h"
#include "../recording/TargetSelection.h"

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

  // Makes `text` the target (TargetSelection.h). Uses nothing of a display object.
  static bool SelectTarget(const char* text) { return SelectTargetByText(text); }

 private:
  void DrawTitle(HDC hdc, OBJHANDLE target);
  void DrawReadout(OBJHANDLE atmRef, VESSEL* vessel, HDC hdc);
  void DrawGraphs(HDC hdc);
  // Fits one axis of a quantity's graph in an axis orientation to its data: auto-range where the
  // host's graph code finishes on the data, otherwise a range it finishes on (AxisRange.h).
  void FitAxis(int axesReversed, int quantity, int axis);
};
