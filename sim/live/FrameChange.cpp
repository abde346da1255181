#include "FrameChange.h"

namespace sim::live {

bool SameFrame(const render::Frame& a, const render::Frame& b) { return a == b; }

}  // namespace sim::live
