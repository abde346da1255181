#include "PngFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace simhost::render {

std::string WritePng(cairo_surface_t* surface, const std::string& path) {
  const std::string partial = path + ".partial";
  const cairo_status_t status = cairo_surface_write_to_png(surface, partial.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::remove(partial.c_str());
    return path + ": cannot write the picture: " + cairo_status_to_string(status);
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::remove(partial.c_str());
    return path + ": cannot write the picture: " + error.message();
  }
  return {};
}

}  // namespace simhost::render
