// live_glass_compare WINDOW.png DISPLAY=PICTURE.png ...: whether each display's glass in a
// picture of the live window (with WINDOW.png.json saying where each glass is) equals, pixel for
// pixel, the glass of that display's picture drawn by corvane-sim without a window. Prints the
// first pixel that differs; exit 0 when all are equal, 1 when not, 2 for unusable input.
#include <cairo.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "sim/render/Panel.h"
#include "sim/render/Surface.h"

namespace {

using simhost::render::Surface;

struct Image {
  Surface surface;
  int width = 0, height = 0, stride = 0;
  const unsigned char* data = nullptr;
  std::uint32_t At(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride +
                                                   4 * std::ptrdiff_t{x}) &
           0x00FFFFFFu;
  }
};

bool Load(const std::string& path, Image& image) {
  image.surface = Surface(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(image.surface.get()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: cannot read the PNG\n", path.c_str());
    return false;
  }
  image.width = cairo_image_surface_get_width(image.surface.get());
  image.height = cairo_image_surface_get_height(image.surface.get());
  image.stride = cairo_image_surface_get_stride(image.surface.get());
  image.data = cairo_image_surface_get_data(image.surface.get());
  return true;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 3) {
    std::fprintf(stderr, "usage: live_glass_compare WINDOW.png DISPLAY=PICTURE.png ...\n");
    return 2;
  }
  const std::string windowPath = argv[1];
  std::ifstream sidecar(windowPath + ".json");
  nlohmann::json places = nlohmann::json::parse(sidecar, nullptr, false);
  Image window;
  if (places.is_discarded() || !Load(windowPath, window)) {
    std::fprintf(stderr, "%s.json: cannot read where the displays are\n", windowPath.c_str());
    return 2;
  }
  const int scale = places.value("scale", 1);
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "%s: expected DISPLAY=PICTURE.png\n", argument.c_str());
      return 2;
    }
    const std::string display = argument.substr(0, equals);
    Image picture;
    if (!places["glass"].contains(display) || !Load(argument.substr(equals + 1), picture)) {
      std::fprintf(stderr, "%s: no such display in the window, or no picture\n", display.c_str());
      return 2;
    }
    const nlohmann::json& at = places["glass"][display];
    const int left = at["left"], top = at["top"], width = at["width"], height = at["height"];
    const simhost::render::PanelLayout panel =
        simhost::render::LayOutPanel(static_cast<std::uint32_t>(width / scale),
                                     static_cast<std::uint32_t>(height / scale), scale);
    const int pictureLeft = static_cast<int>(panel.glass.left);
    const int pictureTop = static_cast<int>(panel.glass.top);
    if (picture.width != panel.width || picture.height != panel.height ||
        left + width > window.width || top + height > window.height) {
      std::printf("%s: the picture is %dx%d, a %dx%d display's panel at scale %d is %dx%d\n",
                  display.c_str(), picture.width, picture.height, width / scale, height / scale,
                  scale, panel.width, panel.height);
      status = 1;
      continue;
    }
    long differing = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t shown = window.At(left + x, top + y);
        const std::uint32_t drawn = picture.At(pictureLeft + x, pictureTop + y);
        if (shown != drawn && differing++ == 0) {
          std::printf("%s: glass pixel (%d, %d) is %06x in the window, %06x in the picture\n",
                      display.c_str(), x, y, shown, drawn);
        }
      }
    }
    if (differing != 0) {
      std::printf("%s: %ld of %d glass pixels differ\n", display.c_str(), differing,
                  width * height);
      status = 1;
    } else {
      std::printf("%s: the window's %dx%d glass equals the picture's\n", display.c_str(), width,
                  height);
    }
  }
  return status;
} catch (const std::exception& error) {
  // A sidecar of the wrong shape (a number where an object belongs) is unusable input too.
  std::fprintf(stderr, "live_glass_compare: %s\n", error.what());
  return 2;
}
