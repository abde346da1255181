// A picture of a display's last paint: corvane-sim's renderer for what it draws (the title, the
// texts, the graphs), with the shapes of a Sketchpad paint drawn over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/frame/Frame.h"
#include "simhost/Displays.h"

namespace validate {

// Writes the picture as a PNG at `path` (under a temporary name first, renamed when complete);
// false, with `error`, when it cannot. In the Windows child (validate/windows) it hands the
// pixels GDI drew to the validator instead, which writes them with WritePixelPicture.
bool WritePicture(const HostDisplay& display, const std::string& path, std::string& error);

// A DLL's display as a PNG at `path`: the frame of what the host drew, rendered as for a .so,
// and over it every pixel the module's GDI drawing left lit (0x00RRGGBB, rows from the top).
bool WriteDllPicture(const sim::frame::Frame& frame, const std::vector<std::uint32_t>& pixels,
                     const std::string& path, std::string& error);

// The pixels as text for the child's message, and back; false for a text that is none.
std::string PixelText(const std::vector<std::uint32_t>& pixels);
bool PixelsOf(const std::string& text, std::vector<std::uint32_t>& pixels);

}  // namespace validate
