#include "FrameChange.h"

namespace simhost::live {

bool SameFrame(const render::Frame& a, const render::Frame& b) { return a == b; }

}  // namespace simhost::live
