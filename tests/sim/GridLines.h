// The pixels and the labels of a laid-out axis's grid lines, for comparing with expectations.
#pragma once

#include <string>
#include <vector>

#include "sim/render/GraphGeometry.h"

namespace corvane_test {

inline std::vector<int> Pixels(const std::vector<sim::render::GridLine>& lines) {
  std::vector<int> pixels;
  for (const sim::render::GridLine& line : lines) pixels.push_back(line.pixel);
  return pixels;
}

inline std::vector<std::string> Labels(const std::vector<sim::render::GridLine>& lines) {
  std::vector<std::string> labels;
  for (const sim::render::GridLine& line : lines) labels.push_back(line.label);
  return labels;
}

}  // namespace corvane_test
