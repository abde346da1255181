/*
 * Leaves the comparison to Frame's own equality, which covers every field.
 */
#include "FrameChange.h"

namespace sim::live {

bool SameFrame(const frame::Frame& a, const frame::Frame& b) { return a == b; }

}  // namespace sim::live
