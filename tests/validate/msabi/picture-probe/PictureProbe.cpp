// picture-probe PNG X,Y...: one line per point, "X,Y RRGGBB", the colour of the picture's pixel
// there. Exits 1, saying why, when the file is no PNG cairo can read or a point lies outside it.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// "X,Y", two decimal numbers and nothing else.
bool ParsePoint(const char* text, int& x, int& y) {
  char* end = nullptr;
  const long parsedX = std::strtol(text, &end, 10);
  if (end == text || *end != ',') return false;
  const char* second = end + 1;
  const long parsedY = std::strtol(second, &end, 10);
  if (end == second || *end != '\0') return false;
  if (parsedX < 0 || parsedY < 0 || parsedX > 65535 || parsedY > 65535) return false;
  x = static_cast<int>(parsedX);
  y = static_cast<int>(parsedY);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: picture-probe PNG X,Y...\n");
    return 1;
  }
  const Surface surface(cairo_image_surface_create_from_png(argv[1]), &cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "picture-probe: %s: %s\n", argv[1],
                 cairo_status_to_string(cairo_surface_status(surface.get())));
    return 1;
  }
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
    std::fprintf(stderr, "picture-probe: %s: not a 32-bit picture\n", argv[1]);
    return 1;
  }
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (int i = 2; i < argc; ++i) {
    int x = 0;
    int y = 0;
    if (!ParsePoint(argv[i], x, y) || x < 0 || y < 0 || x >= width || y >= height) {
      std::fprintf(stderr, "picture-probe: %s is no point of the %dx%d picture\n", argv[i], width,
                   height);
      return 1;
    }
    std::uint32_t pixel = 0;
    std::memcpy(&pixel,
                data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4,
                sizeof pixel);
    std::printf("%d,%d %06x\n", x, y, pixel & 0xFFFFFFu);  // cairo's words are 0xAARRGGBB
  }
  return 0;
}
