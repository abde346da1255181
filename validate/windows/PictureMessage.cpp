// The Windows child's pictures: the child has no cairo, so the paint goes to the validator as a
// message, {"t": "picture", "path", "frame", "pixels"}: the frame of what the host drew (its
// title, the graphs), and what GDI drew into the display's DIB section (the module's own
// drawing, and an MFD2's Sketchpad shapes drawn over it). The validator writes the PNG at `path`
// (Runner.cpp).
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "simhost/windows/msabi/MicrosoftAbiHost.h"
#include "validate/FrameMessage.h"
#include "validate/Picture.h"
#include "validate/PipeReporter.h"
#include "validate/windows/SketchpadPixels.h"

namespace validate {

bool WritePicture(const HostDisplay& display, const std::string& path, std::string& error) {
  const simhost::Canvas& paint = display.lastPaint;
  if (paint.pixels.size() != std::size_t{paint.width} * paint.height) {
    error = "the paint kept no pixels";
    return false;
  }
  std::vector<std::uint32_t> pixels = paint.pixels;
  if (!DrawSketchpadShapes(paint, pixels)) {
    error = "GDI gave no surface to draw the Sketchpad's shapes on";
    return false;
  }
  // Captured without the object: its button labels and character cell are read in the module's
  // ABI, not through a C++ object of this one.
  HostDisplay hostPart = display;
  hostPart.object = nullptr;
  sim::frame::Frame frame = sim::frame::Capture(hostPart);
  if (display.object != nullptr) {
    const simhost::MfdMembers members = simhost::MembersOf(display);
    frame.charWidth = static_cast<int>(members.cw);
    frame.charHeight = static_cast<int>(members.ch);
  }
  const nlohmann::json message = {
      {"t", "picture"}, {"path", path}, {"frame", FrameJson(frame)}, {"pixels", PixelText(pixels)}};
  WriteLine(STDOUT_FILENO,
            message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  return true;
}

}  // namespace validate
