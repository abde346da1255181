// Whether a paint changed what a display shows: a repaint that draws the same (a paused flight,
// a display at rest) leaves the window as it is, so nothing is drawn or presented for it.
#pragma once

#include "sim/frame/Frame.h"

namespace sim::live {

// Everything the window draws of a frame compared: texts with their places and colours, graphs
// with their titles, flags and points, the button labels. A NaN point never equals itself, so a
// frame that holds one counts as changed: drawn once too often, never once too few.
bool SameFrame(const frame::Frame& a, const frame::Frame& b);

}  // namespace sim::live
