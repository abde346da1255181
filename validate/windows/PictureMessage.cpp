// The Windows child's pictures: the child has no cairo, so what GDI drew into the display's DIB
// section goes to the validator as a message, {"t": "picture", "path", "width", "height",
// "pixels"}, and the validator writes the PNG at `path` (Runner.cpp).
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "validate/Picture.h"
#include "validate/PipeReporter.h"

namespace validate {

bool WritePicture(const HostDisplay& display, const std::string& path, std::string& error) {
  const simhost::Canvas& paint = display.lastPaint;
  if (paint.pixels.size() != std::size_t{paint.width} * paint.height) {
    error = "the paint kept no pixels";
    return false;
  }
  const nlohmann::json message = {{"t", "picture"},
                                  {"path", path},
                                  {"width", paint.width},
                                  {"height", paint.height},
                                  {"pixels", PixelText(paint.pixels)}};
  WriteLine(STDOUT_FILENO, message.dump() + "\n");
  return true;
}

}  // namespace validate
