// A picture of a display's last paint: corvane-sim's renderer for what it draws (the title, the
// texts, the graphs), with the shapes of a Sketchpad paint drawn over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/Displays.h"

namespace validate {

// Writes the picture as a PNG at `path` (under a temporary name first, renamed when complete);
// false, with `error`, when it cannot. In the Windows child (validate/windows) it hands the
// pixels GDI drew to the validator instead, which writes them with WritePixelPicture.
bool WritePicture(const HostDisplay& display, const std::string& path, std::string& error);

// A display's pixels (0x00RRGGBB, rows from the top) as a PNG at `path`, at the pictures' scale.
bool WritePixelPicture(std::uint32_t width, std::uint32_t height,
                       const std::vector<std::uint32_t>& pixels, const std::string& path,
                       std::string& error);

// The pixels as text for the child's message, and back; false for a text that is none.
std::string PixelText(const std::vector<std::uint32_t>& pixels);
bool PixelsOf(const std::string& text, std::vector<std::uint32_t>& pixels);

}  // namespace validate
