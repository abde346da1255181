// The readout's numbers: the C conversion "% #0.4g" (four significant digits, trailing zeros
// kept, a space before a value that is not negative) with a three-digit exponent in e-notation,
// the same text on every build whatever the C runtime writes for "%g".
#pragma once

#include <stddef.h>

// Room for any double's text: sign, four digits, point, "e+", three exponent digits, leftover.
constexpr size_t kReadoutNumberSize = 16;

// Writes `value` into `text` (of `size` bytes), cut short when it does not fit. Infinities read
// " inf" and "-inf", a NaN " nan", or "-nan" with its sign bit set (the sign column shows the sign
// bit of every value, as the conversion does).
void FormatReadoutNumber(double value, char* text, size_t size);
