// The range of a plotted axis, chosen so that the host's graph code can finish drawing it. The
// host works out an axis's range and ticks in float and walks the ticks with loops that never end
// on some ranges: 0 wide (equal values of 2^23 or more, where its +-0.5f widening rounds back),
// infinite, or only a few float spacings wide. Each paint runs that arithmetic here first, on the
// data the host is about to read.
#pragma once

// What to ask of the host for one axis.
struct AxisRangeChoice {
  bool autoRange;  // true: SetAutoRange, whose loops end on this data
  float min;       // otherwise SetRange to [min, max], whose loops end
  float max;
};

// The choice for the `count` values of a plotted axis. Auto-range wherever the host finishes on
// what it would find: every value finite and the extremes' ticks ending. Otherwise a range that
// holds every finite value (as far as a float range of finite width can), centred on them and at
// least a thousandth of their magnitude wide, so that a flat line reads as one in the middle of
// a narrow band: two thousandths of their magnitude, at least the host's own +-0.5, or their own
// extremes where they are spread wider than that. Where no value is finite, the host's own band
// for zeros, [-0.5, 0.5].
AxisRangeChoice ChooseAxisRange(const float* values, int count);
