// The host's MFD and GraphMFD bases, as the module's display class inherits them.
#include "../module/host/MfdBase.h"

#include "BaseOperations.h"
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

namespace simhost::bases {

void Title(const HostDisplay* instrument, HDC hdc, const char* title) {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("MFD::Title(" + Id(instrument) + ", " + Quote(title) + ")");
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  if (canvas != nullptr && canvas->record) canvas->title = title != nullptr ? title : "";
  // The host draws the title in white and leaves that colour in force on the device context.
#if defined(_WIN32)
  if (canvas != nullptr) SetTextColor(hdc, kTitleTextColour);
#else
  if (canvas != nullptr) canvas->textColour = kTitleTextColour;
#endif
}

void InvalidateDisplay(HostDisplay* instrument) {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("MFD::InvalidateDisplay(" + Id(instrument) + ")");
  if (instrument != nullptr) ++instrument->invalidations;
}

HostGraphSet* NewGraphSet(DWORD width, DWORD height, VESSEL* vessel) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::GraphMFD(" + std::to_string(width) + ", " + std::to_string(height) +
                        ", " + Hex(vessel) + ")");
  }
  auto* graphs = new HostGraphSet;
  if (HostDisplay* display = host.displays.Opening()) display->graphs = graphs;
  return graphs;
}

void DeleteGraphSet(HostGraphSet* graphs) {
  Host& host = Host::Get();
  if (host.journal.enabled) host.journal.Record("GraphMFD::~GraphMFD()");
  delete graphs;
}

int AddGraph(HostGraphSet* graphs, int count) {
  Host& host = Host::Get();
  graphs->graphs.resize(static_cast<std::size_t>(count) + 1);
  if (host.journal.enabled) host.journal.Record("GraphMFD::AddGraph() -> " + std::to_string(count));
  return count;
}

void SetAxisTitle(HostGraphSet* graphs, int graph, int axis, const char* title) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::SetAxisTitle(" + std::to_string(graph) + ", " + std::to_string(axis) +
                        ", " + Quote(title) + ")");
  }
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record != nullptr && (axis == 0 || axis == 1)) record->axisTitle[axis] = title != nullptr ? title : "";
}

void AddPlot(HostGraphSet* graphs, int graph, const float* x, const float* y, int count,
             int colour, const int* ringStart) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::AddPlot(" + std::to_string(graph) + ", " + Hex(x) + ", " + Hex(y) +
                        ", " + std::to_string(count) + ", " + std::to_string(colour) + ", " +
                        Hex(ringStart) + ")");
  }
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record != nullptr) record->plots.push_back({x, y, count, colour, ringStart});
}

void SetAutoRange(HostGraphSet* graphs, int graph, int axis, int plot) {
  Host& host = Host::Get();
  if (host.journal.enabled) {
    host.journal.Record("GraphMFD::SetAutoRange(" + std::to_string(graph) + ", " + std::to_string(axis) +
                        ", " + std::to_string(plot) + ")");
  }
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record != nullptr && (axis == 0 || axis == 1)) {
    record->autoRange[axis] = plot;
    record->autoRangeSet[axis] = true;
  }
}

void Plot(HDC hdc, int graph, int top, int bottom, const char* title) {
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

}  // namespace simhost::bases

// cw, ch and the instrument are the host's to write once the handler has returned the object.
MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : W(width), H(height), cw(0), ch(0), pV(vessel), instrument_(nullptr) {}
MFD::~MFD() = default;
void MFD::Title(HDC hdc, const char* title) const { simhost::bases::Title(instrument_, hdc, title); }
void MFD::InvalidateDisplay() { simhost::bases::InvalidateDisplay(instrument_); }

GraphMFD::GraphMFD(DWORD width, DWORD height, VESSEL* vessel)
    : MFD(width, height, vessel), ngraph_(0), graphs_(simhost::bases::NewGraphSet(width, height, vessel)) {}
GraphMFD::~GraphMFD() { simhost::bases::DeleteGraphSet(graphs_); }
int GraphMFD::AddGraph() { return simhost::bases::AddGraph(graphs_, ngraph_++); }
void GraphMFD::SetAxisTitle(int graph, int axis, char* title) {
  simhost::bases::SetAxisTitle(graphs_, graph, axis, title);
}
void GraphMFD::AddPlot(int graph, float* x, float* y, int count, int colour, int* ringStart) {
  simhost::bases::AddPlot(graphs_, graph, x, y, count, colour, ringStart);
}
void GraphMFD::SetAutoRange(int graph, int axis, int plot) {
  simhost::bases::SetAutoRange(graphs_, graph, axis, plot);
}
void GraphMFD::Plot(HDC hdc, int graph, int top, int bottom, const char* title) {
  simhost::bases::Plot(hdc, graph, top, bottom, title);
}
