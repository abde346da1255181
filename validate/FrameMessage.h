// What a display's last paint drew, as the Windows child sends it with the picture's pixels: the
// frame the host's own drawing made (the title, the graphs with their ticks and points), which
// the validator renders with corvane-sim's renderer as for a .so, the module's GDI pixels over it.
#pragma once

#include <nlohmann/json.hpp>

#include "sim/frame/Frame.h"

namespace validate {

nlohmann::json FrameJson(const sim::frame::Frame& frame);
// False when `message` holds no frame (a field missing or of another type).
bool FrameOf(const nlohmann::json& message, sim::frame::Frame& frame);

}  // namespace validate
