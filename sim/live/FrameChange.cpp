#include "FrameChange.h"

namespace simhost::live {

namespace {

// A field added to a frame must be compared here too: these fail to compile until it is.
static_assert(sizeof(render::Frame) ==
                  4 + 4 + sizeof(std::optional<std::string>) + 3 * sizeof(std::vector<int>),
              "compare every field of render::Frame in SameFrame");
static_assert(sizeof(render::GraphFrame) ==
                  3 * sizeof(int) + 4 + sizeof(std::optional<std::string>) +
                      2 * sizeof(std::string) + 8 + sizeof(std::vector<int>),
              "compare every field of render::GraphFrame in SameGraph");

bool SameText(const TextRecord& a, const TextRecord& b) {
  return a.x == b.x && a.y == b.y && a.colour == b.colour && a.text == b.text;
}

bool SamePlot(const render::PlotPoints& a, const render::PlotPoints& b) {
  return a.colour == b.colour && a.points == b.points;
}

bool SameGraph(const render::GraphFrame& a, const render::GraphFrame& b) {
  if (a.graph != b.graph || a.top != b.top || a.bottom != b.bottom || a.title != b.title)
    return false;
  for (int axis = 0; axis < 2; ++axis) {
    if (a.axisTitle[axis] != b.axisTitle[axis] || a.autoRange[axis] != b.autoRange[axis])
      return false;
  }
  if (a.plots.size() != b.plots.size()) return false;
  for (std::size_t i = 0; i < a.plots.size(); ++i) {
    if (!SamePlot(a.plots[i], b.plots[i])) return false;
  }
  return true;
}

}  // namespace

bool SameFrame(const render::Frame& a, const render::Frame& b) {
  if (a.width != b.width || a.height != b.height || a.title != b.title ||
      a.buttonLabels != b.buttonLabels || a.texts.size() != b.texts.size() ||
      a.graphs.size() != b.graphs.size())
    return false;
  for (std::size_t i = 0; i < a.texts.size(); ++i) {
    if (!SameText(a.texts[i], b.texts[i])) return false;
  }
  for (std::size_t i = 0; i < a.graphs.size(); ++i) {
    if (!SameGraph(a.graphs[i], b.graphs[i])) return false;
  }
  return true;
}

}  // namespace simhost::live
