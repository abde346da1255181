/*
 * Turns each paint into a PNG in the run's outputs and keeps a pointer to its output, which
 * Written() later asks for a failure reason. With giveUp_ set, a failed open goes to notBegun_ and
 * a failed close is abandoned; without it, either one throws.
 */
#include "PictureWriter.h"

#include "Panel.h"
#include "PngFile.h"
#include "sim/output/OutputError.h"

namespace sim::render {

void PictureWriter::OnPaint(const frame::Paint& paint) {
  const Surface panel = RenderPanel(paint.frame, paint.caption, scale_);
  const std::filesystem::path path = folder_ / paint.picture;
  output::OutputFile* picture = nullptr;
  try {
    picture = &outputs_.Open(path, "the picture");
  } catch (const output::OutputError& error) {
    if (!giveUp_) throw;
    const std::string failure = error.what();
    notBegun_.push_back(failure);
    // The system's reason, for the pilot: the line is "PATH: cannot write WHAT: REASON".
    const std::string line = path.string() + ": cannot write the picture: ";
    // An error "PATH: cannot write the picture: No space left on device" passes on only the last
    // part; one in another form goes whole.
    giveUp_(failure.starts_with(line) ? failure.substr(line.size()) : failure);
    return;
  }
  WritePng(panel.get(), *picture);
  if (!picture->Close()) {
    if (!giveUp_) throw output::OutputError(picture->Failure());
    outputs_.Abandon(*picture, picture->Reason());  // its room back at once
    giveUp_(picture->Reason());
  }
  // Reached for an abandoned picture too.
  pictures_.emplace_back(path, picture);
}

std::vector<std::filesystem::path> PictureWriter::Written() const {
  std::vector<std::filesystem::path> written;
  for (const auto& [path, file] : pictures_) {
    if (file->Reason().empty()) written.push_back(path);
  }
  return written;
}

}  // namespace sim::render
