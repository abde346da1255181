// A picture of a display's last paint: corvane-sim's renderer for what it draws (the title, the
// texts, the graphs), with the shapes of a Sketchpad paint drawn over it.
#pragma once

#include <string>

#include "simhost/Displays.h"

namespace validate {

// Writes the picture as a PNG at `path` (under a temporary name first, renamed when complete);
// false, with `error`, when it cannot.
bool WritePicture(const HostDisplay& display, const std::string& path, std::string& error);

}  // namespace validate
