// A paint onto a real GDI surface. The host's own drawing calls (MFD::Title, GraphMFD::Plot)
// receive that surface's device context from the module and find the canvas of the paint in
// progress through it.
#include "../PaintTarget.h"

namespace simhost {

namespace {

// Paints do not nest: the host paints one display at a time.
PaintTarget* current = nullptr;
Canvas* currentCanvas = nullptr;

}  // namespace

PaintTarget::PaintTarget(Canvas& canvas) : canvas_(canvas), surface_(canvas.width, canvas.height) {
  current = this;
  currentCanvas = &canvas;
}

PaintTarget::~PaintTarget() {
  // The colour the paint left in force on the device context, as the stand-in's GDI keeps it.
  canvas_.textColour = GetTextColor(surface_.Dc());
  if (canvas_.record) canvas_.pixels = surface_.Pixels();
  current = nullptr;
  currentCanvas = nullptr;
}

Canvas* Canvas::From(HDC hdc) {
  return current != nullptr && current->Hdc() == hdc ? currentCanvas : nullptr;
}

}  // namespace simhost
