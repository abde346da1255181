// The host's MFD and GraphMFD bases, as the module's display class inherits them.
#include "../module/host/MfdBase.h"

#include "Host.h"

using simhost::Host;
using simhost::Hex;
using simhost::Quote;

namespace {

std::string Id(const HostDisplay* display) {
  return display != nullptr ? "display#" + std::to_string(display->id) : "display#?";
}

simhost::GraphRecord* GraphAt(HostGraphSet* set, int graph) {
  if (graph < 0 || static_cast<std::size_t>(graph) >= set->graphs.size()) return nullptr;
  return &set->graphs[static_cast<std::size_t>(graph)];
}

}  // namespace

MFD::MFD(std::uint32_t width, std::uint32_t height, VESSEL* vessel)
    : W(width), H(height), pV(vessel), hostDisplay_(Host::Get().displays.Opening()) {}

MFD::~MFD() = default;


void MFD::Title(HDC hdc, const char* title) const {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("MFD::Title(" + Id(hostDisplay_) + ", " + Quote(title) + ")");
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  if (canvas != nullptr && canvas->record) canvas->title = title != nullptr ? title : "";
}

void MFD::InvalidateDisplay() {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("MFD::InvalidateDisplay(" + Id(hostDisplay_) + ")");
  if (hostDisplay_ != nullptr) ++hostDisplay_->invalidations;
}

GraphMFD::GraphMFD(std::uint32_t width, std::uint32_t height, VESSEL* vessel)
    : MFD(width, height, vessel), graphs_(new HostGraphSet) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::GraphMFD(" + std::to_string(width) + ", " + std::to_string(height) +
                        ", " + Hex(vessel) + ")");
  }
  if (HostDisplay* display = host.displays.Opening()) display->graphs = graphs_;
}

GraphMFD::~GraphMFD() {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("GraphMFD::~GraphMFD()");
  delete graphs_;
}

int GraphMFD::AddGraph() {
  Host& host = Host::Get();
  graphs_->graphs.emplace_back();
  const int index = static_cast<int>(graphs_->graphs.size()) - 1;
  if (host.journal.enabled) host.journal.Record("GraphMFD::AddGraph() -> " + std::to_string(index));
  return index;
}

void GraphMFD::SetAxisTitle(int graph, int axis, const char* title) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::SetAxisTitle(" + std::to_string(graph) + ", " + std::to_string(axis) +
                        ", " + Quote(title) + ")");
  }
  simhost::GraphRecord* record = GraphAt(graphs_, graph);
  if (record != nullptr && (axis == 0 || axis == 1)) record->axisTitle[axis] = title != nullptr ? title : "";
}

void GraphMFD::AddPlot(int graph, const float* x, const float* y, int count, int colour,
                       const int* ringStart) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::AddPlot(" + std::to_string(graph) + ", " + Hex(x) + ", " + Hex(y) +
                        ", " + std::to_string(count) + ", " + std::to_string(colour) + ", " +
                        Hex(ringStart) + ")");
  }
  simhost::GraphRecord* record = GraphAt(graphs_, graph);
  if (record != nullptr) record->plots.push_back({x, y, count, colour, ringStart});
}

void GraphMFD::SetAutoRange(int graph, int axis, int plot) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::SetAutoRange(" + std::to_string(graph) + ", " + std::to_string(axis) +
                        ", " + std::to_string(plot) + ")");
  }
  simhost::GraphRecord* record = GraphAt(graphs_, graph);
  if (record != nullptr && (axis == 0 || axis == 1)) {
    record->autoRange[axis] = plot;
    record->autoRangeSet[axis] = true;
  }
}

void GraphMFD::Plot(HDC hdc, int graph, int top, int bottom, const char* title) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::Plot(" + std::to_string(graph) + ", " + std::to_string(top) + ", " +
                        std::to_string(bottom) + ", " + Quote(title) + ")");
  }
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  if (canvas == nullptr || !canvas->record) return;
  simhost::PlotCall call{graph, top, bottom, std::nullopt};
  if (title != nullptr) call.title = title;
  canvas->plots.push_back(std::move(call));
}
