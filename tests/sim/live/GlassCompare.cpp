// live_glass_compare WINDOW.png DISPLAY=PICTURE.png ...: whether each display's glass in a
// picture of the live window (with WINDOW.png.json saying where each glass is) equals, pixel for
// pixel, the glass of that display's picture drawn by corvane-sim without a window. Prints the
// first pixel that differs; exit 0 when all are equal, 1 when not, 2 for unusable input.
//
// live_glass_compare --changed A.png B.png DISPLAY PLACE: whether two pictures of the window
// differ at a place of a display's panel (A.png.json saying where): "button N", "rim" (the top
// of the rim round the glass) or "glass". Exit 0 when they differ, 1 when they are the same.
//
// live_glass_compare --status-fits WINDOW.png: whether the status lines keep out of their right
// margin, as text that is not cut at the window's edge does. Exit 0 when the margin is blank.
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

using sim::render::Surface;

// Holds a decoded PNG with a borrowed view of its pixels: data points into memory owned by
// surface, so it is valid only as long as that surface. Until Load has succeeded data is null and
// At must not be called.
struct Image {
  Surface surface;
  int width = 0, height = 0, stride = 0;
  const unsigned char* data = nullptr;
  // Steps y rows of stride bytes, since a row may be padded beyond its pixels, then x pixels of
  // four bytes. The mask drops the top byte, which is alpha or, in cairo's RGB24 format, unused,
  // so only colour is compared. The coordinates are not checked here: callers settle the bounds
  // first.
  std::uint32_t At(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride +
                                                   4 * std::ptrdiff_t{x}) &
           0x00FFFFFFu;
  }
};

bool Load(const std::string& path, Image& image) {
  image.surface = Surface(cairo_image_surface_create_from_png(path.c_str()));
  // Cairo hands back a surface object even when reading fails, with the error in its status, so a
  // null check would not notice an unreadable file.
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

bool LoadPlaces(const std::string& windowPath, nlohmann::json& places) {
  std::ifstream sidecar(windowPath + ".json");
  // With exceptions turned off, a missing, empty or malformed file gives a discarded value instead
  // of throwing, so one test covers them all.
  places = nlohmann::json::parse(sidecar, nullptr, false);
  if (places.is_discarded() || !places.is_object()) {
    std::fprintf(stderr, "%s.json: cannot read where the displays are\n", windowPath.c_str());
    return false;
  }
  return true;
}

struct Region {
  int left = 0, top = 0, width = 0, height = 0;
};

// A missing member counts as 0, so an entry without a width or height becomes an empty region,
// which Inside refuses. A value that is not an object makes value() throw, which main turns into
// exit status 2.
Region RegionOf(const nlohmann::json& at) {
  return {at.value("left", 0), at.value("top", 0), at.value("width", 0), at.value("height", 0)};
}

// Left 10 with width 90 fits a picture 100 wide, as the last column read is 99. Empty regions are
// refused: comparing no pixels at all would otherwise pass for two equal pictures.
bool Inside(const Image& image, const Region& r) {
  return r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0 &&
         r.left + r.width <= image.width && r.top + r.height <= image.height;
}

// The places come from the sidecar of a alone and the same rectangle is read in both pictures, so
// the result means something only if the window kept its layout between them.
int Changed(const std::string& a, const std::string& b, const std::string& display,
            const std::string& place) {
  nlohmann::json places;
  Image first, second;
  if (!LoadPlaces(a, places) || !Load(a, first) || !Load(b, second)) return 2;
  Region region;
  if (place == "rim" && places["rims"].contains(display)) {
    region = RegionOf(places["rims"][display]);
  } else if (place == "glass" && places["glass"].contains(display)) {
    region = RegionOf(places["glass"][display]);
  } else if (place.rfind("button ", 0) == 0 && places["buttons"].contains(display)) {
    // The number follows the seven characters of "button " and counts from 0: with three buttons,
    // "button 2" is the last and "button 3" returns 2. Text that is not a number makes stoul
    // throw, which main also reports as 2.
    const std::size_t button = std::stoul(place.substr(7));
    if (button >= places["buttons"][display].size()) return 2;
    region = RegionOf(places["buttons"][display][button]);
  } else {
    std::fprintf(stderr, "%s: no %s of display %s\n", a.c_str(), place.c_str(), display.c_str());
    return 2;
  }
  if (!Inside(first, region) || !Inside(second, region)) {
    std::fprintf(stderr, "the %s of %s is not inside both pictures\n", place.c_str(),
                 display.c_str());
    return 2;
  }
  long differing = 0;
  for (int y = region.top; y < region.top + region.height; ++y) {
    for (int x = region.left; x < region.left + region.width; ++x)
      differing += first.At(x, y) != second.At(x, y) ? 1 : 0;
  }
  std::printf("%s of %s: %ld of %d pixels differ\n", place.c_str(), display.c_str(), differing,
              region.width * region.height);
  return differing > 0 ? 0 : 1;
}

int StatusFits(const std::string& windowPath) {
  nlohmann::json places;
  Image window;
  if (!LoadPlaces(windowPath, places) || !Load(windowPath, window)) return 2;
  const Region margin = RegionOf(places["status_margin"]);
  if (!Inside(window, margin)) {
    std::fprintf(stderr, "%s: the status margin is not inside the picture\n", windowPath.c_str());
    return 2;
  }
  // The background colour is sampled from the picture, in the margin's last column and second row,
  // so no theme colour is fixed here. A margin at left 600, top 400 and 8 wide is sampled at (607,
  // 401).
  const std::uint32_t blank = window.At(margin.left + margin.width - 1, margin.top + 1);
  for (int y = margin.top; y < margin.top + margin.height; ++y) {
    for (int x = margin.left; x < margin.left + margin.width; ++x) {
      if (window.At(x, y) != blank) {
        std::printf("%s: the status text reaches its right margin at (%d, %d)\n",
                    windowPath.c_str(), x, y);
        return 1;
      }
    }
  }
  std::printf("%s: the status text keeps out of its right margin\n", windowPath.c_str());
  return 0;
}

}  // namespace

// The function try block covers the two option modes as well, so an exception from JSON access or
// number parsing ends in exit status 2 rather than in a terminated process.
int main(int argc, char** argv) try {
  if (argc == 6 && std::string(argv[1]) == "--changed")
    return Changed(argv[2], argv[3], argv[4], argv[5]);
  if (argc == 3 && std::string(argv[1]) == "--status-fits") return StatusFits(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: live_glass_compare WINDOW.png DISPLAY=PICTURE.png ...\n"
                 "       live_glass_compare --changed A.png B.png DISPLAY 'button N'|rim|glass\n"
                 "       live_glass_compare --status-fits WINDOW.png\n");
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
  // A sidecar without own_size counts as scaled down. The answer is then 1 before any picture is
  // opened, because resampled pixels cannot match a drawn picture one for one.
  if (!places.value("own_size", false)) {
    std::printf("%s: the window shows its picture scaled down: no glass is pixel for pixel\n",
                windowPath.c_str());
    return 1;
  }
  int status = 0;
  // An unusable argument ends the run at once with 2, while a display that differs only sets
  // status, so the remaining displays are still compared and reported.
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    // The split is at the first equals sign, so the picture's path may contain more of them but
    // the display's name may not.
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
    // The sidecar gives the glass in window pixels and the layout takes the display's own size, so
    // both sides are divided by scale: a glass 512 wide at scale 2 is laid out as a display of
    // 256.
    const sim::render::PanelLayout panel =
        sim::render::LayOutPanel(static_cast<std::uint32_t>(width / scale),
                                 static_cast<std::uint32_t>(height / scale), scale);
    const int pictureLeft = static_cast<int>(panel.glass.left);
    const int pictureTop = static_cast<int>(panel.glass.top);
    // The sizes must match exactly, or the glass offsets taken from the layout would point at the
    // wrong part of the picture. The sums with window.width and window.height keep the loop below
    // from reading past the window's right and bottom edges.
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
        // The increment runs only when the pixels differ, so one expression both counts and picks
        // the first. The first mismatch sees 0, prints and leaves 1; the second sees 1, prints
        // nothing and leaves 2.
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
