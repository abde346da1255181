// The "Corvane" display: the target's atmosphere as a readout and as plots of the recorded
// profile. A display holds no data of its own; everything lives in the module-wide state, so all
// open displays show the same thing and a command on one changes them all.
#pragma once

#include <cstdint>

#include "../host/MfdBase.h"

class CorvaneMFD : public GraphMFD {
 public:
  // Points the target at the focus vessel, shows the body of the display's own vessel, and sets up
  // the six graphs over the module's buffers.
  CorvaneMFD(std::uint32_t width, std::uint32_t height, VESSEL* vessel);

  void Redraw(HDC hdc) override;
  bool ConsumeKeyBuffered(std::uint32_t key) override;
  bool ConsumeButton(int bt, int event) override;
  const char* ButtonLabel(int bt) override;
  int ButtonMenu(const MFDBUTTONMENU** menu) const override;

  // Makes `text` the target: empty selects the focus vessel (or, when its name does not fit the
  // field, the focus itself, whichever vessel has it), otherwise the vessel of that exact name. False, with nothing changed, when no vessel has that name or the name does not fit.
  // Uses nothing of a display object, so the input box may call it after its display has gone.
  static bool SelectTarget(const char* text);

 private:
  void DrawTitle(HDC hdc, OBJHANDLE target);
  void DrawReadout(OBJHANDLE atmRef, VESSEL* vessel, HDC hdc);
  void DrawGraphs(HDC hdc);
};

// The mode's message handler: on a display-opened message, a new display (or 0 when memory for it
// cannot be had); 0 for every other message.
OAPI_MSGTYPE ModeMessageProc(std::uint32_t msg, std::uint32_t displayId, std::uint32_t wparam,
                             std::intptr_t lparam);

// The input box's callback: applies the typed name. `userData` is the display that opened the box;
// it is not touched, since the host may have destroyed that display while the box was open.
bool TargetInputCallback(void* id, const char* text, void* userData);
