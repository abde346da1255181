// What the host's display bases do, on the host's own records: the MFD and GraphMFD members are
// these, and so are the Microsoft-ABI stand-in's, which reach them through its plain C layer.
#pragma once

#include "../module/host/MfdBase.h"

namespace simhost::bases {

// MFD::Title and MFD::InvalidateDisplay of the display whose instrument record is given (null
// while the object is being constructed: the host writes it only afterwards).
void Title(const HostDisplay* instrument, HDC hdc, const char* title);
void InvalidateDisplay(HostDisplay* instrument);

// The graphs of a new GraphMFD base; the display being opened keeps a view of them.
HostGraphSet* NewGraphSet(DWORD width, DWORD height, VESSEL* vessel);
void DeleteGraphSet(HostGraphSet* graphs);
// Returns the new graph's index: `count`, the base's number of graphs so far.
int AddGraph(HostGraphSet* graphs, int count);
void SetAxisTitle(HostGraphSet* graphs, int graph, int axis, const char* title);
void AddPlot(HostGraphSet* graphs, int graph, const float* x, const float* y, int count, int colour,
             const int* ringStart);
void SetAutoRange(HostGraphSet* graphs, int graph, int axis, int plot);
void SetRange(HostGraphSet* graphs, int graph, int axis, float min, float max);
void Plot(HostGraphSet* graphs, HDC hdc, int graph, int top, int bottom, const char* title);

}  // namespace simhost::bases
