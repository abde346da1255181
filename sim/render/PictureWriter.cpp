#include "PictureWriter.h"

#include "Panel.h"
#include "PngFile.h"
#include "sim/output/OutputError.h"

namespace sim::render {

void PictureWriter::OnPaint(const frame::Paint& paint) {
  const Surface panel = RenderPanel(paint.frame, paint.caption, scale_);
  const std::filesystem::path path = folder_ / paint.picture;
  output::OutputFile& picture = outputs_.Open(path, "the picture");
  WritePng(panel.get(), picture);
  if (!picture.Close()) throw output::OutputError(picture.Failure());
  written_.push_back(path);
}

}  // namespace sim::render
