// The C runtime is asked only for what every runtime does alike: the digits of "%.3e", which are
// the four significant digits correctly rounded, and the decimal exponent after that rounding.
// The "%#.4g" text is composed from those here, since runtimes differ in it: glibc drops the
// zeros when rounding carries into the next power of ten ("1.e+04" for 9999.7), msvcrt writes
// three exponent digits, the UCRT two, and their texts for infinities and NaN differ too.
// Runtimes also break exact ties differently (msvcrt rounds 1.0625 up, glibc to even): a value
// exactly halfway between two four-digit decimals is found here and rounded to the even one.
#include "ReadoutNumber.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "../core/BoundedText.h"

namespace {

constexpr int kSignificantDigits = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The sign bit, which a NaN carries too.
bool SignBit(double value) {
  uint64_t bits = 0;
  memcpy(&bits, &value, sizeof bits);
  return (bits >> 63) != 0;
}

// The digits and exponent of "%.3e": [-]d.ddde(+|-)dd[d]. False when the text is not that.
bool ParseScientific(const char* text, bool& negative, char (&digits)[kSignificantDigits],
                     int& exponent) {
  const char* p = text;
  negative = *p == '-';
  if (negative) ++p;
  if (!IsDigit(*p)) return false;
  digits[0] = *p++;
  if (*p++ != '.') return false;
  for (int i = 1; i < kSignificantDigits; ++i) {
    if (!IsDigit(*p)) return false;
    digits[i] = *p++;
  }
  if (*p++ != 'e') return false;
  const char sign = *p++;
  if (sign != '+' && sign != '-') return false;
  int magnitude = 0;
  int count = 0;
  for (; IsDigit(*p) && count < 4; ++p, ++count) magnitude = 10 * magnitude + (*p - '0');
  if (count < 2 || *p != '\0') return false;
  exponent = sign == '-' ? -magnitude : magnitude;
  return true;
}

// A finite nonzero double's magnitude as an odd integer times a power of two.
struct BinaryValue {
  uint64_t odd;
  int twos;
};

BinaryValue OddPartOf(double magnitude) {
  uint64_t bits = 0;
  memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int twos = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  if (mantissa == 0) return {0, 0};
  const int zeros = __builtin_ctzll(mantissa);  // one instruction where a loop took up to 52 turns
  return {mantissa >> zeros, twos + zeros};
}

// Whether the value is exactly odd/2 · 10^power, a point halfway between two decimals of that
// scale. Both sides are compared as an odd integer times a power of two.
// (Divisions stay in 32 bits: the 32-bit Windows build has no runtime for 64-bit ones.)
bool IsExactlyHalfway(BinaryValue value, uint32_t odd, int power) {
  if (value.odd == 0 || value.twos != power - 1) return false;
  // odd/2 · 10^power = odd · 5^power · 2^(power-1): the odd parts must match.
  uint64_t target = odd;
  for (int i = 0; i < power; ++i) {
    if (target > (uint64_t{1} << 53)) return false;  // more than a double's 53 bits
    target *= 5;
  }
  if (power < 0) {
    uint32_t reduced = odd;
    for (int i = 0; i > power; --i) {
      if (reduced % 5 != 0) return false;  // not a binary fraction: no double is exactly there
      reduced /= 5;
    }
    target = reduced;
  }
  return value.odd == target;
}

// Makes `digits` and `exponent` the even neighbour when the value is exactly halfway between the
// four-digit decimals around what the runtime gave; leaves them as they are otherwise.
void RoundExactTieToEven(double value, char (&digits)[kSignificantDigits], int& exponent) {
  uint32_t given = 0;
  for (char d : digits) given = 10 * given + static_cast<uint32_t>(d - '0');
  struct Halfway {
    uint32_t odd;  // twice the halfway point, in units of 10^power
    int power;
  };
  // Below the given digits (or, after a carry to 1000, below 10^exponent), and above them.
  const Halfway candidates[] = {
      given == 1000 ? Halfway{19999, exponent - 4} : Halfway{2 * given - 1, exponent - 3},
      {2 * given + 1, exponent - 3},
  };
  const BinaryValue binary = OddPartOf(value < 0 ? -value : value);
  for (const Halfway& h : candidates) {
    if (!IsExactlyHalfway(binary, h.odd, h.power)) continue;
    uint32_t even = (h.odd - 1) / 2;
    if (even % 2 != 0) ++even;
    int power = h.power;
    if (even == 10000) {
      even = 1000;
      ++power;
    }
    for (int i = kSignificantDigits - 1; i >= 0; --i, even /= 10) {
      digits[i] = static_cast<char>('0' + even % 10);
    }
    exponent = power + kSignificantDigits - 1;
    return;
  }
}

// Appends characters to a fixed buffer, dropping what does not fit and keeping it terminated.
struct Writer {
  char* text;
  size_t size;
  size_t used = 0;
  void Put(char c) {
    if (used + 1 < size) text[used++] = c;
    text[used] = '\0';
  }
};

}  // namespace

void FormatReadoutNumber(double value, char* text, size_t size) {
  if (size == 0) return;
  if (value != value) return CopyTruncated(text, size, SignBit(value) ? "-nan" : " nan");
  if (value > 1.7976931348623157e308) return CopyTruncated(text, size, " inf");
  if (value < -1.7976931348623157e308) return CopyTruncated(text, size, "-inf");

  char scientific[32];
#if defined(_WIN32)
  _snprintf(scientific, sizeof scientific, "%.3e", value);  // msvcrt's: may leave it unterminated
#else
  snprintf(scientific, sizeof scientific, "%.3e", value);
#endif
  scientific[sizeof scientific - 1] = '\0';
  bool negative = false;
  char digits[kSignificantDigits];
  int exponent = 0;
  if (!ParseScientific(scientific, negative, digits, exponent)) {
    return CopyTruncated(text, size, scientific);  // no runtime writes this; show what it gave
  }
  RoundExactTieToEven(value, digits, exponent);

  Writer out{text, size};
  out.Put(negative ? '-' : ' ');
  if (exponent < -4 || exponent >= kSignificantDigits) {
    // e-notation: d.ddd, then the exponent with at least three digits.
    out.Put(digits[0]);
    out.Put('.');
    for (int i = 1; i < kSignificantDigits; ++i) out.Put(digits[i]);
    out.Put('e');
    out.Put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out.Put(static_cast<char>('0' + magnitude / 100));
    out.Put(static_cast<char>('0' + magnitude / 10 % 10));
    out.Put(static_cast<char>('0' + magnitude % 10));
  } else if (exponent >= 0) {
    // Fixed, the point after digit `exponent`; '#' keeps it even when no digit follows.
    for (int i = 0; i < kSignificantDigits; ++i) {
      out.Put(digits[i]);
      if (i == exponent) out.Put('.');
    }
  } else {
    // Fixed below 1: "0." and the zeros before the first significant digit.
    out.Put('0');
    out.Put('.');
    for (int i = -1; i > exponent; --i) out.Put('0');
    for (int i = 0; i < kSignificantDigits; ++i) out.Put(digits[i]);
  }
}
