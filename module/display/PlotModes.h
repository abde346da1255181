// The four plot modes and the six graphs they draw from: the one place that says what each mode
// shows, which the commands, the graph set-up and the paint all read.
#pragma once

// The recorded quantities plotted against altitude, in graph order.
enum PlotQuantity { kTemperature, kPressure, kDensity, kQuantityCount };

struct PlotMode {
  int firstQuantity;  // the first quantity plotted
  int graphCount;     // how many quantities from there on, each a graph of its own, stacked
  bool showsReadout;  // the readout (or the notice) above the plot
};

// plotMode indexes this table; the PLT command steps through it and round again.
constexpr PlotMode kPlotModes[] = {
    {kTemperature, 1, true},
    {kPressure, 1, true},
    {kDensity, 1, true},
    {kTemperature, kQuantityCount, false},
};
constexpr int kPlotModeCount = sizeof kPlotModes / sizeof kPlotModes[0];

// The graph of a quantity in an axis orientation (axesReversed 0: altitude on x; 1: on y). The
// display adds its graphs in this order.
constexpr int GraphIndex(int axesReversed, int quantity) {
  return kQuantityCount * axesReversed + quantity;
}
constexpr int kGraphCount = GraphIndex(1, kQuantityCount - 1) + 1;
