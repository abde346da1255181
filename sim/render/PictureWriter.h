// The pictures output of a flight: each paint as a PNG of the display in its panel, captioned,
// written into the run's outputs, which name the files only when the whole run commits.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "../frame/PaintOutput.h"
#include "sim/output/OutputSet.h"

namespace sim::render {

class PictureWriter final : public frame::PaintOutput {
 public:
  // `scale` from kSmallestScale to kLargestScale.
  PictureWriter(output::OutputSet& outputs, std::filesystem::path folder, int scale)
      : outputs_(outputs), folder_(std::move(folder)), scale_(scale) {}

  // Throws output::OutputError when the picture cannot be written.
  void OnPaint(const frame::Paint& paint) override;

  // The pictures written, in paint order; the files bear these names once the run commits.
  const std::vector<std::filesystem::path>& Written() const { return written_; }

 private:
  output::OutputSet& outputs_;
  std::filesystem::path folder_;
  int scale_;
  std::vector<std::filesystem::path> written_;
};

}  // namespace sim::render
