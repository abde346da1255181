// How many picture pixels stand for one pixel of the display. A 256-pixel display drawn pixel for
// pixel is a stamp on a laptop screen; drawn twice the size it reads like the cockpit's.
#pragma once

namespace sim::render {

constexpr int kSmallestScale = 1;
constexpr int kLargestScale = 4;
constexpr int kDefaultScale = 2;

}  // namespace sim::render
