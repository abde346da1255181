// The readout's text for each kind of value, the same on every build (Linux, MinGW, Microsoft ABI
// x64 and x86): "% #0.4g" with a three-digit exponent. Each tier runs this one table: the ELF
// suite reads the text the module drew (RenderingTests.cpp), the Windows tiers compare the pixels
// of the paint with the expected text drawn through the same GDI calls (PaintPixelTests.cpp).
#pragma once

#include <limits>

namespace corvane_test {

struct ReadoutNumberCase {
  const char* name;
  double value;
  const char* text;  // as the readout shows it after its label
};

// clang-format off
inline const ReadoutNumberCase kReadoutNumberCases[] = {
    // Rounding to four digits carries into the next power of ten: the text is that of the power.
    {"CarriesTo1em5", 9.9996e-6, " 1.000e-005"},
    {"JustBelow1em4", 9.9994e-5, " 9.999e-005"},
    {"CarriesTo1em4", 9.9996e-5, " 0.0001000"},
    {"CarriesTo1em3", 9.9996e-4, " 0.001000"},
    {"CarriesTo1em2", 9.9996e-3, " 0.01000"},
    {"CarriesTo1em1", 9.9996e-2, " 0.1000"},
    {"CarriesTo1", 0.99996, " 1.000"},
    {"CarriesTo10", 9.9996, " 10.00"},
    {"CarriesTo100", 99.996, " 100.0"},
    {"CarriesTo1000", 999.96, " 1000."},
    {"JustBelow1e4", 9999.4, " 9999."},
    {"CarriesTo1e4", 9999.6, " 1.000e+004"},
    {"CarriesTo1e5", 99996.0, " 1.000e+005"},
    {"CarriesTo1e6", 999960.0, " 1.000e+006"},
    {"CarriesTo1e7", 9999600.0, " 1.000e+007"},
    {"NegativeCarriesTo1e4", -9999.7, "-1.000e+004"},
    {"NegativeBelowOne", -0.5, "-0.5000"},
    {"NegativeSmall", -3.5e-6, "-3.500e-006"},
    // Exactly halfway between two four-digit decimals: to the even one, whatever the runtime does.
    {"TieDownToEven", 1.0625, " 1.062"},
    {"TieUpToEven", 1.1875, " 1.188"},
    {"NegativeTieToEven", -1.0625, "-1.062"},
    {"TieBelowOne", 0.015625, " 0.01562"},
    {"TieInENotation", 12345.0, " 1.234e+004"},
    {"TieUpCarriesTo1e5", 99995.0, " 1.000e+005"},
    {"TieBelowACarry", 99985.0, " 9.998e+004"},
    {"TieAfterRuntimeCarry", 9999.5, " 1.000e+004"},
    {"Twelve", 12.0, " 12.00"},
    {"Zero", 0.0, " 0.000"},
    {"NegativeZero", -0.0, "-0.000"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), " 4.941e-324"},
    {"LargestSubnormal", 2.2250738585072009e-308, " 2.225e-308"},
    {"LargestDouble", std::numeric_limits<double>::max(), " 1.798e+308"},
    {"MostNegativeDouble", -std::numeric_limits<double>::max(), "-1.798e+308"},
    {"Infinity", std::numeric_limits<double>::infinity(), " inf"},
    {"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-inf"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), " nan"},
    {"NegativeNotANumber", -std::numeric_limits<double>::quiet_NaN(), "-nan"},
};
// clang-format on

}  // namespace corvane_test
