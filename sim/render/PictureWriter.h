// The pictures output of a flight: each paint as a PNG of the display in its panel, captioned,
// written into the run's outputs, which name the files only when the run commits.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../frame/PaintOutput.h"
#include "sim/output/OutputSet.h"

namespace sim::render {

class PictureWriter final : public frame::PaintOutput {
 public:
  // Told the system's reason ("No space left on device") for a picture given up.
  using GiveUp = std::function<void(const std::string& reason)>;

  // `scale` from kSmallestScale to kLargestScale. With no `giveUp`, a picture that cannot be
  // written throws output::OutputError, and the run's outputs are all written or none; with one
  // (a live session), the picture is given up, `giveUp` told why, and the flight goes on.
  PictureWriter(output::OutputSet& outputs, std::filesystem::path folder, int scale,
                GiveUp giveUp = {})
      : outputs_(outputs), folder_(std::move(folder)), scale_(scale), giveUp_(std::move(giveUp)) {}

  void OnPaint(const frame::Paint& paint) override;

  // The pictures written, in paint order; the files bear these names once the run commits.
  std::vector<std::filesystem::path> Written() const;
  // Those given up that could not even be begun: "PATH: cannot write the picture: REASON".
  const std::vector<std::string>& NotBegun() const { return notBegun_; }

 private:
  output::OutputSet& outputs_;
  std::filesystem::path folder_;
  int scale_;
  GiveUp giveUp_;
  std::vector<std::pair<std::filesystem::path, const output::OutputFile*>> pictures_;
  std::vector<std::string> notBegun_;
};

}  // namespace sim::render
