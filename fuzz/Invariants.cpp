#include "Invariants.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/Allocations.h"

namespace corvane_fuzz {

void Fail(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("\n== invariant broken: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputs("\n", stderr);
  va_end(args);
  std::abort();
}

void CheckNoFault(const simhost::Host& host) {
  if (const std::optional<std::string>& fault = host.Fault()) Fail("%s", fault->c_str());
}

namespace {

// The key the mode asks for, M, belongs to the host's own Map mode: the host gives the mode the
// first free digit, 1.
constexpr DWORD kRequestedModeKey = 0x32;
constexpr DWORD kGivenModeKey = 0x02;

// The widest range the module sets (half the float range, less a little, each way): its width
// stays finite. Only values too far apart for any range of finite width get it.
constexpr float kModuleRangeLimit = 1.7e38f;

bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

void CheckBuffers(const Expected& expected, const Observed& observed) {
  for (int q = 0; q < kQuantities; ++q) {
    // Bit for bit equal, as nearly always: one pass over the buffer.
    // Bitwise on purpose: the loop below tells equal values apart from equal bits.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (std::memcmp(observed.buffers[q], expected.buffers[q].data(), sizeof expected.buffers[q]) ==
        0) {
      continue;
    }
    for (int i = 0; i < kRingSize; ++i) {
      const float seen = observed.buffers[q][i];
      const float want = expected.buffers[q][i];
      if (!SameFloat(seen, want)) {
        Fail("buffer %d entry %d holds %.9g, not %.9g (a value the host gave, or 0)", q, i,
             static_cast<double>(seen), static_cast<double>(want));
      }
    }
  }
}

// The text between `("` and the last `")` of a journal line such as oapiGetVesselByName("X") -> Y.
// Scanned by hand: string_view's find and rfind compare through memcmp at every position, which
// the sanitizer runtime intercepts.
std::string_view QuotedArgument(std::string_view line) {
  std::size_t open = 0;
  while (open + 1 < line.size() && !(line[open] == '(' && line[open + 1] == '"')) ++open;
  std::size_t close = line.size() < 2 ? 0 : line.size() - 2;
  while (close > open + 1 && !(line[close] == '"' && line[close + 1] == ')')) --close;
  if (open + 1 >= line.size() || close < open + 2 || line[close] != '"' || line[close + 1] != ')')
    return {};
  return line.substr(open + 2, close - open - 2);
}

void CheckJournalledNames(const simhost::Journal& journal) {
  for (const std::string& line : journal.Lines()) {
    if (simhost::StartsWith(line, "oapiGetVesselByName(")) {
      // The argument is targetName itself: it must end inside its field.
      const std::string_view name = QuotedArgument(line);
      if (name.size() > kNameFieldChars)
        Fail("target name of %zu characters: %s", name.size(), line.c_str());
    } else if (simhost::StartsWith(line, "oapiGetObjectName(") && !line.ends_with(", 30)")) {
      Fail("a name field offered with a size other than its 30 bytes: %s", line.c_str());
    }
  }
}

void CheckRingStart(const Expected& expected, const Observed& observed) {
  if (observed.ringStart != nullptr) {
    const int index = *observed.ringStart;
    if (index < 0 || index >= kRingSize) Fail("sampleIndex %d outside 0-199", index);
    if (index != expected.sampleIndex)
      Fail("sampleIndex %d, expected %d", index, expected.sampleIndex);
  }
}

}  // namespace

void CheckAfterStep(const simhost::Host& host, const Expected& expected, const Observed& observed,
                    int written) {
  CheckNoFault(host);
  if (!expected.loaded) return;
  CheckRingStart(expected, observed);
  if (written >= 0 && expected.holdsBuffers && observed.buffers[0] != nullptr) {
    for (int q = 0; q < kQuantities; ++q) {
      if (!SameFloat(observed.buffers[q][written], expected.buffers[q][written])) {
        Fail("buffer %d entry %d holds %.9g, not the sample %.9g", q, written,
             static_cast<double>(observed.buffers[q][written]),
             static_cast<double>(expected.buffers[q][written]));
      }
    }
  }
  CheckJournalledNames(host.journal);
}

void CheckAfterEvent(simhost::Host& host, const Expected& expected, const Observed& observed) {
  CheckNoFault(host);
  const std::size_t displays = host.displays.OpenCount();
  if (!expected.loaded) {
    if (allocations::LiveNothrow() != 0)
      Fail("%d module allocations outlive the module", allocations::LiveNothrow());
    return;
  }
  CheckRingStart(expected, observed);
  if (expected.holdsBuffers && observed.buffers[0] != nullptr) CheckBuffers(expected, observed);

  // Displays live in storage the module keeps from its load: only the buffers are on the heap.
  const int live = allocations::LiveNothrow();
  const int held = expected.holdsBuffers ? expected.liveAtStart : 0;
  if (live != held)
    Fail("%d module allocations live with %zu displays open, expected %d", live, displays, held);

  const auto& modes = host.displays.Modes();
  if (expected.holdsBuffers) {
    if (modes.size() != 1 || modes[0].name != "Corvane" ||
        modes[0].requestedKey != kRequestedModeKey || modes[0].key != kGivenModeKey) {
      Fail(
          "the Corvane mode (asking for M, given 1) is not the one registered mode while the "
          "buffers are held");
    }
  } else if (!modes.empty()) {
    Fail("a mode stays registered with no buffers behind it");
  }
  CheckJournalledNames(host.journal);
}

namespace {

struct GraphRow {
  Quantity x;
  Quantity y;
  const char* xTitle;
  const char* yTitle;
};

constexpr GraphRow kGraphs[] = {
    {kAltitude, kTemperature, "Altitude: km", "Temp: K"},
    {kAltitude, kPressure, "Altitude: km", "Pres: N/m2"},
    {kAltitude, kDensity, "Altitude: km", "Dens: kg/m3"},
    {kTemperature, kAltitude, "Temp: K", "Altitude: km"},
    {kPressure, kAltitude, "Pres: N/m2", "Altitude: km"},
    {kDensity, kAltitude, "Dens: kg/m3", "Altitude: km"},
};

}  // namespace

void CheckNewDisplay(const HostDisplay& display, Observed& observed) {
  if (display.graphs == nullptr || display.graphs->graphs.size() != 6)
    Fail("a new display has not six graphs");
  const auto& graphs = display.graphs->graphs;
  if (observed.ringStart == nullptr) {
    const simhost::PlotRecord& first = graphs[0].plots.at(0);
    observed.buffers = {first.x, first.y, graphs[1].plots.at(0).y, graphs[2].plots.at(0).y};
    observed.ringStart = first.ringStart;
    for (int a = 0; a < kQuantities; ++a) {
      for (int b = a + 1; b < kQuantities; ++b) {
        const auto distance = std::abs(observed.buffers[a] - observed.buffers[b]);
        if (distance < kRingSize) Fail("buffers %d and %d overlap", a, b);
      }
    }
  }
  for (std::size_t g = 0; g < graphs.size(); ++g) {
    const simhost::GraphRecord& graph = graphs[g];
    const GraphRow& row = kGraphs[g];
    if (graph.plots.size() != 1) Fail("graph %zu has %zu plots", g, graph.plots.size());
    const simhost::PlotRecord& plot = graph.plots[0];
    if (plot.x != observed.buffers[row.x] || plot.y != observed.buffers[row.y] ||
        plot.ringStart != observed.ringStart) {
      Fail("graph %zu of a new display points elsewhere than the buffers seen in this load", g);
    }
    if (plot.count != kRingSize || plot.colour != 1)
      Fail("graph %zu: %d points in colour %d", g, plot.count, plot.colour);
    if (graph.axisTitle[0] != row.xTitle || graph.axisTitle[1] != row.yTitle) {
      Fail("graph %zu has axis titles \"%s\", \"%s\"", g, graph.axisTitle[0].c_str(),
           graph.axisTitle[1].c_str());
    }
  }
}

namespace {

// `targetShown`: the target's name as the title gives it, the field's text or, while the target
// follows the focus, the focus vessel's name cut to the field.
// Written into storage kept from the previous paint's check, which then allocates nothing.
const std::string& ExpectedTitle(const Expected& expected, std::string_view body,
                                 std::string_view targetShown) {
  static std::string title;
  title.assign("Atmosphere: ").append(body);
  if (expected.paused) {
    title.append("     PAUSED");
  } else {
    title.append("     Tgt: ").append(targetShown);
  }
  if (title.size() > kTitleChars) title.resize(kTitleChars);
  return title;
}

struct ReadoutLine {
  int y;
  const char* label;
};
constexpr ReadoutLine kReadout[] = {{20, "Altitude   (km):  "},
                                    {40, "Temperature (K):  "},
                                    {60, "Pressure (N/m2):  "},
                                    {80, "Density (kg/m3):  "}};

// "% #0.4g" with a three-digit exponent: a sign or a space, then four significant digits.
void CheckReadoutNumber(const std::string& text, double value) {
  if (text.size() >= 80) Fail("readout line of %zu characters", text.size());
  const std::string_view number = std::string_view(text).substr(std::strlen(kReadout[0].label));
  if (number.empty() || (number[0] != ' ' && number[0] != '-'))
    Fail("readout \"%s\" has no sign column", text.c_str());
  if ((number[0] == '-') != std::signbit(value)) {
    Fail("readout \"%s\" shows the wrong sign for %.17g", text.c_str(), value);
  }
  const std::size_t e = number.find('e');
  if (e != std::string_view::npos && number.size() - e != 5) {
    Fail("readout \"%s\" has not a three-digit exponent", text.c_str());
  }
  if (!std::isfinite(value)) return;
  // Long double: four digits of the largest doubles round to beyond the double range.
  const long double shown = std::strtold(std::string(number).c_str(), nullptr);
  const long double v = value;
  if (std::fabs(shown - v) > 5.001e-4L * std::fabs(v) + 1e-300L) {
    Fail("readout \"%s\" does not show %.17g to four digits", text.c_str(), value);
  }
}

void CheckReadout(const simhost::Canvas& canvas, const Expected& expected,
                  const simhost::Ambient& ambient) {
  const auto& texts = canvas.texts;
  if (expected.plotMode == 3) {
    if (!texts.empty()) Fail("plot mode 3 drew %zu readout texts", texts.size());
    return;
  }
  if (ambient.atmRef == nullptr || ambient.surfaceRef == nullptr) {
    if (texts.size() != 1 || texts[0].text != "No Atmosphere Detected" || texts[0].x != 65 ||
        texts[0].y != 60 || texts[0].colour != 65535) {
      Fail(
          "no yellow \"No Atmosphere Detected\" at 65, 60 without atmosphere or surface reference");
    }
    return;
  }
  if (texts.size() != 4) Fail("the readout drew %zu lines", texts.size());
  const double values[] = {ambient.altitude / 1000.0, ambient.temperature, ambient.pressure,
                           ambient.density};
  for (int i = 0; i < 4; ++i) {
    const simhost::TextRecord& line = texts[static_cast<std::size_t>(i)];
    if (line.x != 5 || line.y != kReadout[i].y || line.colour != 65280 ||
        !line.text.starts_with(kReadout[i].label)) {
      Fail("readout line %d is \"%s\" at %d, %d in colour %u", i, line.text.c_str(), line.x, line.y,
           line.colour);
    }
    CheckReadoutNumber(line.text, values[i]);
  }
}

// Whether the host's SetAutoRange would end on `values`: the range it finds, its scale loops and
// its tick loops, in the stand-in's copy of its arithmetic. A range so narrow that its scale
// overflows (a few spacings near the smallest floats) ends too: its first tick is NaN and no loop
// walks it, so the module must leave it to the host as well.
bool HostAutoRangeEnds(const float* values) {
  const std::span<const float> plot(values, kRingSize);
  const simhost::DataRange range = simhost::AutoRangeOf(plot);
  // A ring painted again and again asks about the same range: the last few verdicts are kept,
  // since the stand-in's copy spells out in a message why a loop never ends.
  struct Verdict {
    float min;
    float max;
    bool ends;
  };
  static std::array<Verdict, 8> verdicts{};
  static std::size_t kept = 0;
  for (std::size_t i = 0; i < std::min(kept, verdicts.size()); ++i) {
    if (SameFloat(verdicts[i].min, range.min) && SameFloat(verdicts[i].max, range.max))
      return verdicts[i].ends;
  }
  simhost::AxisTicks ticks;
  const bool ends =
      !simhost::ComputeTicks(range.min, range.max, ticks) && !simhost::CheckTickLoops(ticks);
  verdicts[kept++ % verdicts.size()] = {range.min, range.max, ends};
  return ends;
}

// The range the module gave one axis it drew, against its data: the host's auto-range wherever
// every value is finite and the host's loops end on it (the fault check covers the loops of
// whatever range was given); otherwise a range of the module's own that holds every finite value,
// and puts a flat line inside the frame, not on it.
void CheckAxisRange(const simhost::GraphRecord& record, int graph, int axis, const float* values) {
  bool allFinite = true;
  bool anyFinite = false;
  float low = 0.0f;
  float high = 0.0f;
  for (int i = 0; i < kRingSize; ++i) {
    const float v = values[i];
    if (!std::isfinite(v)) {
      allFinite = false;
      continue;
    }
    if (!anyFinite || v < low) low = v;
    if (!anyFinite || v > high) high = v;
    anyFinite = true;
  }
  if (record.autoRangeSet[axis]) {
    if (!allFinite)
      Fail("graph %d axis %d auto-ranged over a value that is not finite", graph, axis);
    return;
  }
  if (!record.rangeSet[axis]) Fail("graph %d axis %d drawn with no range fitted", graph, axis);
  if (allFinite && HostAutoRangeEnds(values)) {
    Fail(
        "graph %d axis %d given a range of its own over [%.9g, %.9g], where the host's auto-range "
        "ends",
        graph, axis, static_cast<double>(low), static_cast<double>(high));
  }
  if (!anyFinite) return;
  const simhost::AxisTicks& range = record.ticks[axis];
  // Values too far apart for a range of finite width are given the widest the module uses,
  // ±kModuleRangeLimit; every other set of values is held.
  const bool tooFarApart = std::isinf(high - low);  // in float, as the host takes the width
  if (tooFarApart) {
    if (range.min != -kModuleRangeLimit || range.max != kModuleRangeLimit) {
      Fail("graph %d axis %d set to [%.9g, %.9g] over values too far apart for any range", graph,
           axis, static_cast<double>(range.min), static_cast<double>(range.max));
    }
    return;
  }
  // A flat line lies inside its band, not on the frame, except at the very ends of the floats.
  constexpr float kLargest = std::numeric_limits<float>::max();
  const bool holds =
      low == high ? (range.min < low || low == -kLargest) && (high < range.max || high == kLargest)
                  : range.min <= low && high <= range.max;
  if (!holds) {
    Fail("graph %d axis %d set to [%.9g, %.9g], which does not hold the values in [%.9g, %.9g]",
         graph, axis, static_cast<double>(range.min), static_cast<double>(range.max),
         static_cast<double>(low), static_cast<double>(high));
  }
}

void CheckGraphs(const HostDisplay& display, const Expected& expected, const Observed& observed) {
  const simhost::Canvas& canvas = display.lastPaint;
  const std::uint32_t h = display.height;
  // After an early ExitModule the buffers are gone: the module draws no graph over them.
  if (!expected.holdsBuffers) {
    if (!canvas.plots.empty()) Fail("%zu graphs drawn over released buffers", canvas.plots.size());
    return;
  }
  static const char* const kTitles[] = {"Temperature", "Pressure", "Density"};
  struct Band {
    int graph;
    unsigned top;
    unsigned bottom;
    const char* title;
  };
  const int first = 3 * expected.axesReversed;
  const Band stacked[] = {{first, 10, h / 3, kTitles[0]},
                          {first + 1, h / 3, 2 * h / 3, kTitles[1]},
                          {first + 2, 2 * h / 3, 99 * h / 100, kTitles[2]}};
  const Band single[] = {
      {first + expected.plotMode % 3, 35 * h / 100, 99 * h / 100, kTitles[expected.plotMode % 3]}};
  const std::span<const Band> bands =
      expected.plotMode == 3 ? std::span<const Band>(stacked) : std::span<const Band>(single);
  if (canvas.plots.size() != bands.size())
    Fail("%zu graphs drawn in plot mode %d", canvas.plots.size(), expected.plotMode);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const simhost::PlotCall& plot = canvas.plots[i];
    const Band& band = bands[i];
    if (plot.graph != band.graph || plot.top != static_cast<int>(band.top) ||
        plot.bottom != static_cast<int>(band.bottom) || plot.title != band.title) {
      Fail("graph %d drawn from %d to %d; expected graph %d from %u to %u, \"%s\"", plot.graph,
           plot.top, plot.bottom, band.graph, band.top, band.bottom, band.title);
    }
    const GraphRow& row = kGraphs[band.graph];
    const simhost::GraphRecord& record =
        display.graphs->graphs[static_cast<std::size_t>(band.graph)];
    CheckAxisRange(record, band.graph, 0, observed.buffers[row.x]);
    CheckAxisRange(record, band.graph, 1, observed.buffers[row.y]);
  }
}

}  // namespace

void CheckPaint(const HostDisplay& display, const Expected& expected, const Observed& observed,
                const simhost::World& world, OBJHANDLE target) {
  const simhost::Canvas& canvas = display.lastPaint;
  if (target == nullptr) {
    if (!canvas.Empty()) Fail("a paint without a resolvable target drew something");
    return;
  }
  const simhost::Ambient& ambient = world.Find(target)->ambient;
  const simhost::SimObject* body = world.Find(ambient.surfaceRef);
  const std::string& title =
      ExpectedTitle(expected, body != nullptr ? FieldText(body->name) : "None",
                    expected.targetName.empty() ? FieldText(world.Find(target)->name)
                                                : std::string_view(expected.targetName));
  if (!canvas.title) Fail("a paint drew no title");
  if (canvas.title->size() > kTitleChars)
    Fail("title of %zu characters overruns its 80 bytes", canvas.title->size());
  if (*canvas.title != title)
    Fail("title \"%s\", expected \"%s\"", canvas.title->c_str(), title.c_str());
  CheckReadout(canvas, expected, ambient);
  CheckGraphs(display, expected, observed);
}

}  // namespace corvane_fuzz
