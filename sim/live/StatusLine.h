// The status lines under the panels, laid out in a monospace face by characters: parts placed
// whole, three blanks apart, on as many lines as they need, so that nothing the pilot must see is
// cut at the window's edge. One part may give way: a vessel's name loses its end to an ellipsis
// before any other part is pushed out of the lines there are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sim::live {

struct StatusPart {
  std::string text;       // shown whole
  std::string shortened;  // after `text`, shortened with "…" where the lines are too few
};

// The parts in lines of at most `columns` characters (UTF-8 characters, not bytes); a part longer
// than a line has one of its own.
std::vector<std::string> WrapParts(const std::vector<StatusPart>& parts, std::size_t columns);

// As WrapParts, in at most `lines` lines: the shortenable part keeps as much of its start as
// lets everything fit, followed by "…". Where even that is not enough, the lines as wrapped.
std::vector<std::string> FitParts(std::vector<StatusPart> parts, std::size_t columns,
                                  std::size_t lines);

// UTF-8 characters in `text`.
std::size_t Characters(const std::string& text);

}  // namespace sim::live
