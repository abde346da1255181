// The host's MFD and GraphMFD bases, as the module's display class inherits them.
#include "../module/host/MfdBase.h"

#include <algorithm>

#include "BaseOperations.h"
#include "Host.h"

using simhost::HexOf;
using simhost::Host;
using simhost::Quoted;

namespace {

// A display as the journal names it: "display#3", or "display#?" for none.
struct DisplayId {
  const HostDisplay* display;
};
void Append(std::string& line, DisplayId id) {
  line.append("display#");
  if (id.display != nullptr) {
    simhost::Append(line, id.display->id);
  } else {
    line.push_back('?');
  }
}

// The graph records of closed displays, kept for the next display's graphs with the storage of
// their plot lists: opening a display then allocates no list for each of its graphs.
std::vector<simhost::GraphRecord>& SpareGraphs() {
  static std::vector<simhost::GraphRecord> spare;
  return spare;
}

// "SetAutoRange(1, 1) over [9200000, 9200000]": the call and the range the host would work on.
std::string RangeCall(const char* call, int graph, int axis, float min, float max) {
  return std::string(call) + "(" + std::to_string(graph) + ", " + std::to_string(axis) +
         ") over [" + simhost::FloatText(min) + ", " + simhost::FloatText(max) + "]";
}

simhost::GraphRecord* GraphAt(HostGraphSet* set, int graph) {
  if (graph < 0 || static_cast<std::size_t>(graph) >= set->graphs.size()) return nullptr;
  return &set->graphs[static_cast<std::size_t>(graph)];
}

// The host writes a display's instrument pointer only once the handler has returned the object:
// called before that (from the display's constructor), MFD::Title and MFD::InvalidateDisplay
// read the instrument through a null pointer.
bool BeforeHostMembers(Host& host, const HostDisplay* instrument, const char* call) {
  if (instrument != nullptr) return false;
  host.WouldCrash(std::string(call) +
                  " was called before the host wrote the display's members (from its "
                  "constructor): the host reads the display's instrument through a null pointer");
  return true;
}

void CopyTitle(char (&to)[64], const std::string& title) {
  const std::size_t length = std::min(title.size(), sizeof to - 1);  // the host copies 63
  title.copy(to, length);
  to[length] = '\0';
}

// The host's GRAPH record of `graph`, written from the stand-in's view of it: what a mode that
// reads its graph array finds there.
void WriteHostRecord(HostGraphSet* set, int graph) {
  if (graph < 0 || static_cast<std::size_t>(graph) >= HostGraphSet::kCapacity) return;
  const simhost::GraphRecord* view = GraphAt(set, graph);
  if (view == nullptr) return;
  simhost::HostGraph& record = set->records[static_cast<std::size_t>(graph)];
  record.nplot = static_cast<int>(view->plots.size());
  record.plot = const_cast<simhost::PlotRecord*>(view->plots.data());
  const simhost::AxisTicks& x = view->ticks[0];
  const simhost::AxisTicks& y = view->ticks[1];
  record.absc_min = x.min;
  record.absc_max = x.max;
  record.absc_dtick = x.dtick;
  record.absc_tickmin = x.tickmin;
  record.absc_tickscale = x.scale;
  record.absc_minortick = x.minorTicks;
  record.data_min = y.min;
  record.data_max = y.max;
  record.data_dtick = y.dtick;
  record.data_tickmin = y.tickmin;
  record.data_tickscale = y.scale;
  record.data_minortick = y.minorTicks;
  CopyTitle(record.absc_title, view->axisTitle[0]);
  CopyTitle(record.data_title, view->axisTitle[1]);
}

}  // namespace

namespace simhost::bases {

void Title(const HostDisplay* instrument, HDC hdc, const char* title) {
  Host& host = Host::Get();
  host.journal.Record("MFD::Title(", DisplayId{instrument}, ", ", Quoted{title}, ")");
  if (BeforeHostMembers(host, instrument, "MFD::Title")) return;
  simhost::Canvas* canvas = simhost::Canvas::From(hdc);
  if (canvas != nullptr && canvas->record) canvas->title = title != nullptr ? title : "";
    // The host draws the title in light grey and leaves that colour in force on the device context.
#if defined(_WIN32)
  if (canvas != nullptr) SetTextColor(hdc, kTitleTextColour);
#else
  if (canvas != nullptr) canvas->textColour = kTitleTextColour;
#endif
}

void InvalidateDisplay(HostDisplay* instrument) {
  Host& host = Host::Get();
  host.journal.Record("MFD::InvalidateDisplay(", DisplayId{instrument}, ")");
  if (BeforeHostMembers(host, instrument, "MFD::InvalidateDisplay")) return;
  ++instrument->invalidations;
}

HostGraphSet* NewGraphSet(DWORD width, DWORD height, VESSEL* vessel) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::GraphMFD(", width, ", ", height, ", ", HexOf{vessel}, ")");
  auto* graphs = new HostGraphSet;
  graphs->graphs.reserve(8);  // room for what a display usually adds, without growing
  if (HostDisplay* display = host.displays.Opening()) display->graphs = graphs;
  return graphs;
}

void DeleteGraphSet(HostGraphSet* graphs) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::~GraphMFD()");
  for (simhost::GraphRecord& graph : graphs->graphs) SpareGraphs().push_back(std::move(graph));
  delete graphs;
}

int AddGraph(HostGraphSet* graphs, int count) {
  Host& host = Host::Get();
  std::vector<simhost::GraphRecord>& spare = SpareGraphs();
  while (graphs->graphs.size() <= static_cast<std::size_t>(count)) {
    if (spare.empty()) {
      graphs->graphs.emplace_back();
      continue;
    }
    simhost::GraphRecord& graph = graphs->graphs.emplace_back(std::move(spare.back()));
    spare.pop_back();
    std::vector<simhost::PlotRecord> plots = std::move(graph.plots);
    plots.clear();
    graph = simhost::GraphRecord{};
    graph.plots = std::move(plots);
  }
  // A new graph's axes start at [-1, 1], as the host's AddGraph sets them, ticks and all.
  for (simhost::AxisTicks& ticks : graphs->graphs[static_cast<std::size_t>(count)].ticks)
    simhost::ComputeTicks(-1.0f, 1.0f, ticks);
  if (static_cast<std::size_t>(count) >= HostGraphSet::kCapacity) {
    host.journal.Record("LIMIT the stand-in lays out ", HostGraphSet::kCapacity,
                        " graphs a display: graph ", count, " is not in the graph array");
  }
  WriteHostRecord(graphs, count);
  host.journal.Record("GraphMFD::AddGraph() -> ", count);
  return count;
}

void SetAxisTitle(HostGraphSet* graphs, int graph, int axis, const char* title) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::SetAxisTitle(", graph, ", ", axis, ", ", Quoted{title}, ")");
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record != nullptr && (axis == 0 || axis == 1)) {
    record->axisTitle[axis] = title != nullptr ? title : "";
    WriteHostRecord(graphs, graph);
  }
}

void AddPlot(HostGraphSet* graphs, int graph, const float* x, const float* y, int count, int colour,
             const int* ringStart) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::AddPlot(", graph, ", ", HexOf{x}, ", ", HexOf{y}, ", ", count,
                      ", ", colour, ", ", HexOf{ringStart}, ")");
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record != nullptr) {
    record->plots.push_back({x, y, count, colour, ringStart});
    WriteHostRecord(graphs, graph);
  }
}

void SetAutoRange(HostGraphSet* graphs, int graph, int axis, int plot) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::SetAutoRange(", graph, ", ", axis, ", ", plot, ")");
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record == nullptr || (axis != 0 && axis != 1)) return;
  record->autoRange[axis] = plot;
  record->autoRangeSet[axis] = true;
  record->rangeSet[axis] = false;
  // The data of the plot asked for, or of every plot for -1, as the host reads it now.
  simhost::DataRange found;
  for (std::size_t p = 0; p < record->plots.size(); ++p) {
    if (plot >= 0 && static_cast<std::size_t>(plot) != p) continue;
    const simhost::PlotRecord& source = record->plots[p];
    const float* values = axis == 0 ? source.x : source.y;
    if (values != nullptr && source.count > 0)
      found.Add({values, static_cast<std::size_t>(source.count)});
  }
  if (found.empty) return;  // nothing to fit: the host leaves the range as it was
  const simhost::DataRange range = found.Widened();
  if (auto endless = simhost::ComputeTicks(range.min, range.max, record->ticks[axis])) {
    host.WouldHang(RangeCall("SetAutoRange", graph, axis, range.min, range.max) + ": " + *endless);
  }
  WriteHostRecord(graphs, graph);
}

void SetRange(HostGraphSet* graphs, int graph, int axis, float min, float max) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::SetRange(", graph, ", ", axis, ", ", simhost::Number{min}, ", ",
                      simhost::Number{max}, ")");
  simhost::GraphRecord* record = GraphAt(graphs, graph);
  if (record == nullptr || (axis != 0 && axis != 1)) return;
  record->autoRangeSet[axis] = false;
  record->rangeSet[axis] = true;
  if (auto endless = simhost::ComputeTicks(min, max, record->ticks[axis])) {
    host.WouldHang(RangeCall("SetRange", graph, axis, min, max) + ": " + *endless);
  }
  WriteHostRecord(graphs, graph);
}

void Plot(HostGraphSet* graphs, HDC hdc, int graph, int top, int bottom, const char* title) {
  Host& host = Host::Get();
  host.journal.Record("GraphMFD::Plot(", graph, ", ", top, ", ", bottom, ", ", Quoted{title}, ")");
  if (const simhost::GraphRecord* record = GraphAt(graphs, graph)) {
    for (int axis = 0; axis < 2; ++axis) {
      const simhost::AxisTicks& ticks = record->ticks[axis];
      if (auto endless = simhost::CheckTickLoops(ticks)) {
        host.WouldHang("Plot(" + std::to_string(graph) + ") draws axis " + std::to_string(axis) +
                       " over [" + simhost::FloatText(ticks.min) + ", " +
                       simhost::FloatText(ticks.max) + "]: " + *endless);
        return;  // the host would draw nothing more, ever
      }
    }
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
void MFD::Title(HDC hdc, const char* title) const {
  simhost::bases::Title(instrument_, hdc, title);
}
void MFD::InvalidateDisplay() { simhost::bases::InvalidateDisplay(instrument_); }

GraphMFD::GraphMFD(DWORD width, DWORD height, VESSEL* vessel)
    : MFD(width, height, vessel),
      ngraph_(0),
      graphs_(simhost::bases::NewGraphSet(width, height, vessel)) {}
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
void GraphMFD::SetRange(int graph, int axis, float min, float max) {
  simhost::bases::SetRange(graphs_, graph, axis, min, max);
}
void GraphMFD::Plot(HDC hdc, int graph, int top, int bottom, const char* title) {
  simhost::bases::Plot(graphs_, hdc, graph, top, bottom, title);
}
