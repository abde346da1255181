/*
 * Streams cairo's PNG data into an output file piece by piece, with the file's own reason deciding
 * the result.
 */
#include "PngFile.h"

namespace sim::render {

namespace {

// A refused write becomes a cairo error, which ends the stream and reaches WritePng as its status.
cairo_status_t WriteToOutput(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<output::OutputFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool WritePng(cairo_surface_t* surface, output::OutputFile& file) {
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToOutput, &file);
  if (status != CAIRO_STATUS_SUCCESS) file.Fail(cairo_status_to_string(status));
  return file.Reason().empty();
}

}  // namespace sim::render
