// The module's text through the system's GDI. Each paint is compared pixel for pixel with the
// text the display should show, drawn by the test through the same GDI calls (SetTextColor, then
// TextOutA) at the same positions and in the same colours, on a second surface of the display's
// size that is prepared as the host prepares the display's own.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../ReadoutCases.h"
#include "simhost/windows/GdiSurface.h"
#include "support/ModuleFixture.h"

namespace corvane_test {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

struct TextLine {
  int x;
  int y;
  COLORREF colour;
  std::string text;
};

using Picture = std::vector<std::uint32_t>;

struct PaintCase {
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  simhost::Ambient ambient;  // the references are set from the two flags below
  bool inAtmosphere;
  bool overSurface;
  int plotMode;
  std::vector<TextLine> expected;
};

// What the comparison must tell apart from the module's readout: the same lines with one of them
// moved by a pixel, in a colour one step off, or with a two-digit exponent.
struct Deviation {
  const char* name;
  std::size_t line;
  int dx;
  int dy;
  COLORREF colour;   // 0: the line's own
  const char* text;  // null: the line's own
};

namespace {

std::vector<TextLine> Readout(const char* altitude, const char* temperature, const char* pressure,
                              const char* density) {
  return {{5, 20, kGreen, std::string("Altitude   (km):  ") + altitude},
          {5, 40, kGreen, std::string("Temperature (K):  ") + temperature},
          {5, 60, kGreen, std::string("Pressure (N/m2):  ") + pressure},
          {5, 80, kGreen, std::string("Density (kg/m3):  ") + density}};
}

const std::vector<TextLine> kNotice = {{65, 60, kYellow, "No Atmosphere Detected"}};

Picture Draw(std::uint32_t width, std::uint32_t height, const std::vector<TextLine>& lines) {
  simhost::GdiSurface surface(width, height);
  for (const TextLine& line : lines) {
    // Text cut off at the display's edge could differ there unseen.
    SIZE extent{};
    GetTextExtentPoint32A(surface.Dc(), line.text.c_str(), static_cast<int>(line.text.size()),
                          &extent);
    if (line.x + extent.cx > static_cast<LONG>(width))
      ADD_FAILURE() << "\"" << line.text << "\" runs off the display";
    SetTextColor(surface.Dc(), line.colour);
    TextOutA(surface.Dc(), line.x, line.y, line.text.c_str(), static_cast<int>(line.text.size()));
  }
  return surface.Pixels();
}

// A COLORREF (red in the low byte) as a pixel word of the surface (blue in the low byte).
std::uint32_t PixelOf(COLORREF colour) {
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// Empty when the pictures are the same; otherwise how many pixels differ and where the first is.
std::string Difference(const Picture& got, const Picture& want, std::uint32_t width) {
  if (got.size() != want.size())
    return "sizes differ: " + std::to_string(got.size()) + " pixels, not " +
           std::to_string(want.size());
  std::size_t count = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i] && count++ == 0) first = i;
  }
  if (count == 0) return "";
  char pixels[64];
  std::snprintf(pixels, sizeof pixels, "%06x, not %06x", got[first], want[first]);
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % width) +
         ", " + std::to_string(first / width) + "): " + pixels;
}

std::set<std::uint32_t> LitColours(const Picture& picture) {
  std::set<std::uint32_t> colours;
  for (std::uint32_t pixel : picture) {
    if (pixel != 0) colours.insert(pixel);
  }
  return colours;
}

class PixelTest : public ModuleTest {
 protected:
  // Paints the case's display as the host does and returns its pixels.
  Picture PaintCaseDisplay(const PaintCase& c) {
    MakeDefaultWorld();
    simhost::Ambient ambient = c.ambient;
    ambient.atmRef = c.inAtmosphere ? earth : nullptr;
    ambient.surfaceRef = c.overSurface ? earth : nullptr;
    world.AmbientOf(shuttle) = ambient;
    Load();
    const int display = Open(c.width, c.height);
    for (int n = 0; n < c.plotMode; ++n) Key(display, OAPI_KEY_M);
    return Paint(display).pixels;
  }
};

// clang-format off
const PaintCase kPressureExponentFive{
    "ReadoutWithPressureExponentFive", 256, 256, {nullptr, nullptr, 250.0, 286.5, 102000.0, 1.1952}, true, true, 0,
    Readout(" 0.2500", " 286.5", " 1.020e+005", " 1.195")};
// clang-format on

class PaintPixels : public PixelTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintPixels, TextStandsWhereAndInTheColourThatTheSameGdiCallsPutIt) {
  const PaintCase& c = GetParam();
  const Picture expected = Draw(c.width, c.height, c.expected);
  if (!c.expected.empty()) {
    // The comparison means something only if the font draws, and it draws in the text colours
    // alone (no smoothing), so the colour of every lit pixel is one that the lines asked for.
    std::set<std::uint32_t> asked;
    for (const TextLine& line : c.expected) asked.insert(PixelOf(line.colour));
    ASSERT_EQ(LitColours(expected), asked) << "the display font does not draw as expected";
  }
  EXPECT_EQ(Difference(PaintCaseDisplay(c), expected, c.width), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PaintPixels,
    ::testing::Values(
        kPressureExponentFive,
        PaintCase{"ReadoutWithDensityExponentMinusFive", 256, 200, {nullptr, nullptr, 30500.0, 226.5, 1197.0, 1.84e-5},
                  true, true, 1, Readout(" 30.50", " 226.5", " 1197.", " 1.840e-005")},
        PaintCase{"NegativeValuesCarryAMinusSign", 320, 240, {nullptr, nullptr, -75.0, -12.5, -0.25, -3.5e-6},
                  true, true, 2, Readout("-0.07500", "-12.50", "-0.2500", "-3.500e-006")},
        PaintCase{"NoAtmosphereShowsTheYellowNotice", 256, 256, {nullptr, nullptr, 200000.0, 0.0, 0.0, 0.0},
                  false, true, 0, kNotice},
        PaintCase{"AtmosphereWithoutSurfaceShowsTheNotice", 256, 256, {nullptr, nullptr, 900.0, 282.0, 90000.0, 1.1},
                  true, false, 0, kNotice},
        PaintCase{"AllThreeModeDrawsNoReadout", 256, 256, {nullptr, nullptr, 900.0, 282.0, 90000.0, 1.1},
                  true, true, 3, {}},
        PaintCase{"AllThreeModeDrawsNoNotice", 256, 256, {nullptr, nullptr, 200000.0, 0.0, 0.0, 0.0},
                  false, true, 3, {}}),
    CaseName());
// clang-format on

// The readout table shared with the ELF suite: one value on the three lines that show it
// unscaled, the altitude at 10 km.
class ReadoutNumberPixels : public PixelTest,
                            public ::testing::WithParamInterface<ReadoutNumberCase> {};

TEST_P(ReadoutNumberPixels, ShowTheSameTextOnEveryBuild) {
  const ReadoutNumberCase& c = GetParam();
  const PaintCase paint{c.name, 256,  256, {nullptr, nullptr, 10000.0, c.value, c.value, c.value},
                        true,   true, 0,   Readout(" 10.00", c.text, c.text, c.text)};
  EXPECT_EQ(Difference(PaintCaseDisplay(paint), Draw(paint.width, paint.height, paint.expected),
                       paint.width),
            "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadoutNumberPixels, ::testing::ValuesIn(kReadoutNumberCases),
                         CaseName());

class Deviations : public PixelTest, public ::testing::WithParamInterface<Deviation> {};

TEST_P(Deviations, AreSeenByTheComparison) {
  const Deviation& d = GetParam();
  const PaintCase& c = kPressureExponentFive;
  std::vector<TextLine> deviated = c.expected;
  TextLine& line = deviated.at(d.line);
  line.x += d.dx;
  line.y += d.dy;
  if (d.colour != 0) line.colour = d.colour;
  if (d.text != nullptr) line.text = d.text;
  const Picture painted = PaintCaseDisplay(c);
  EXPECT_EQ(Difference(painted, Draw(c.width, c.height, c.expected), c.width), "");
  EXPECT_NE(Difference(painted, Draw(c.width, c.height, deviated), c.width), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Deviations,
    ::testing::Values(Deviation{"OnePixelRight", 0, 1, 0, 0, nullptr},
                      Deviation{"OnePixelLeft", 1, -1, 0, 0, nullptr},
                      Deviation{"OnePixelDown", 2, 0, 1, 0, nullptr},
                      Deviation{"OnePixelUp", 3, 0, -1, 0, nullptr},
                      Deviation{"GreenOneStepDarker", 0, 0, 0, RGB(0, 254, 0), nullptr},
                      Deviation{"GreenWithATouchOfBlue", 3, 0, 0, RGB(0, 255, 1), nullptr},
                      Deviation{"ExponentOfTwoDigits", 2, 0, 0, 0, "Pressure (N/m2):   1.020e+05"}),
    CaseName());

}  // namespace
}  // namespace corvane_test
