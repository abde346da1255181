// Probes of rendered pictures: the colours a pilot looks for are where the display drew them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "SimFlight.h"
#include "sim/render/Panel.h"
#include "sim/render/Surface.h"
#include "simhost/Displays.h"

namespace corvane_test {
namespace {

struct Pixel {
  int r, g, b;
};

using PixelTest = std::function<bool(Pixel)>;

const PixelTest kReadoutGreen = [](Pixel p) { return p.g > 150 && p.r < 100 && p.b < 100; };
const PixelTest kNoticeYellow = [](Pixel p) { return p.r > 180 && p.g > 180 && p.b < 90; };
// Pen 1, the plot's: full green, with none of the text's antialiased edge.
const PixelTest kPlotGreen = [](Pixel p) { return p.r == 0 && p.g == 255 && p.b == 0; };
const PixelTest kBrightLabel = [](Pixel p) { return p.r > 180 && p.g > 180 && p.b > 180; };

class Picture {
 public:
  explicit Picture(const std::filesystem::path& png)
      : surface_(cairo_image_surface_create_from_png(png.c_str())) {
    EXPECT_EQ(cairo_surface_status(surface_.get()), CAIRO_STATUS_SUCCESS) << png;
  }
  int Width() const { return cairo_image_surface_get_width(surface_.get()); }
  int Height() const { return cairo_image_surface_get_height(surface_.get()); }
  Pixel At(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               std::ptrdiff_t{y} * cairo_image_surface_get_stride(surface_.get());
    const auto argb = *reinterpret_cast<const std::uint32_t*>(row + 4 * std::ptrdiff_t{x});
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
  }
  // Pixels passing `test` in the rectangle [left, right) x [top, bottom).
  int Count(const PixelTest& test, int left, int top, int right, int bottom) const {
    int count = 0;
    for (int y = std::max(0, top); y < std::min(Height(), bottom); ++y) {
      for (int x = std::max(0, left); x < std::min(Width(), right); ++x)
        count += test(At(x, y)) ? 1 : 0;
    }
    return count;
  }
  int CountAll(const PixelTest& test) const { return Count(test, 0, 0, Width(), Height()); }

 private:
  sim::render::Surface surface_;
};

class RenderedPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    flown_ = new FlownScenario(FlyScenario(R"({
      "duration": 300,
      "bodies": [{"name": "Earth", "atmosphere": "earth-us1976", "ceiling": 100000}],
      "vessels": [{"name": "Climber", "body": "Earth", "trajectory": [[0, 0], [200, 60000], [300, 150000]]}],
      "events": [
        {"t": 0, "event": "open", "display": "mfd", "width": 256, "height": 256},
        {"t": 200, "event": "paint", "display": "mfd", "picture": "readout"},
        {"t": 300, "event": "paint", "display": "mfd", "picture": "notice"}]})",
                                           "probes"));
  }
  static void TearDownTestSuite() {
    delete flown_;
    flown_ = nullptr;
  }
  const FlownScenario& Flown() const { return *flown_; }
  Picture PictureOf(const std::string& name) const {
    return Picture(Flown().folder / Flown().Paint(name).at("picture").get<std::string>());
  }

  // The flights here draw at the default scale: a display pixel is `scale` picture pixels.
  static constexpr int scale = sim::render::kDefaultScale;
  const sim::render::PanelLayout panel = sim::render::LayOutPanel(256, 256, scale);
  int GlassX(int x) const { return static_cast<int>(panel.glass.left) + scale * x; }
  int GlassY(int y) const { return static_cast<int>(panel.glass.top) + scale * y; }
  // Pixels passing `test` on the glass inside the glass cockpit's one-pixel frame, above the
  // first graph's band: where the module's texts go.
  int AboveTheGraphs(const Picture& picture, const PixelTest& test, const std::string& name) const {
    const int top = Flown().Paint(name).at("graphs").at(0).at("top").get<int>();
    return picture.Count(test, GlassX(1), GlassY(1), GlassX(255), GlassY(top));
  }

 private:
  static FlownScenario* flown_;
};

FlownScenario* RenderedPicture::flown_ = nullptr;

TEST_F(RenderedPicture, TheReadoutIsGreenOnItsFourLinesAndNowhereElse) {
  const Picture picture = PictureOf("readout");
  ASSERT_EQ(picture.Width(), panel.width);
  ASSERT_EQ(picture.Height(), panel.height);
  // Each line in its cell of the display font, above the graph's band and inside the glass
  // cockpit's frame.
  const int top = Flown().Paint("readout").at("graphs").at(0).at("top").get<int>();
  int inLines = 0;
  for (int y : {20, 40, 60, 80}) {
    const int here = picture.Count(kReadoutGreen, GlassX(5), GlassY(y), GlassX(255),
                                   GlassY(std::min(y + 16, top)));
    EXPECT_GT(here, 60) << "readout line at y = " << y;
    inLines += here;
  }
  EXPECT_EQ(AboveTheGraphs(picture, kReadoutGreen, "readout"), inLines);
  EXPECT_EQ(picture.CountAll(kNoticeYellow), 0);
}

TEST_F(RenderedPicture, TheCurveStaysInsideItsFrame) {
  const Picture picture = PictureOf("readout");
  const nlohmann::json& graph = Flown().Paint("readout").at("graphs").at(0);
  const int top = graph.at("top").get<int>();
  const int bottom = graph.at("bottom").get<int>();
  // The host's frame: three cells in, one from the right, half a cell into the band and one and a
  // half above its bottom; the plot title is the only other full green in it.
  // The host's cell of a 256-pixel display: 7 by 11.
  constexpr int cw = 7, ch = 11;
  static_assert(simhost::Displays::CellOf(256).width == cw);
  static_assert(simhost::Displays::CellOf(256).height == ch);
  const int x0 = 3 * cw, x1 = 256 - cw, y0 = bottom - (3 * ch) / 2, y1 = top + ch / 2;
  const int inFrame =
      picture.Count(kPlotGreen, GlassX(x0), GlassY(y1 + ch), GlassX(x1 + 1), GlassY(y0 + 1));
  EXPECT_GT(inFrame, 100) << "a climb of 60 km draws a long curve";
  // Below the frame's top edge: the readout's last line reaches into the band above it.
  const int inBand = picture.Count(kPlotGreen, GlassX(1), GlassY(y1), GlassX(255), GlassY(bottom));
  const int inFrameAndTitle =
      picture.Count(kPlotGreen, GlassX(x0), GlassY(y1), GlassX(x1 + 1), GlassY(y0 + 1));
  EXPECT_EQ(inBand, inFrameAndTitle) << "full green in the band outside the frame";
}

TEST_F(RenderedPicture, OutsideTheAtmosphereTheNoticeIsYellowWhereTheModuleDrewIt) {
  const Picture picture = PictureOf("notice");
  const int atNotice =
      picture.Count(kNoticeYellow, GlassX(65), GlassY(60), GlassX(256), GlassY(76));
  EXPECT_GT(atNotice, 100);
  EXPECT_EQ(picture.CountAll(kNoticeYellow), atNotice);
  EXPECT_EQ(AboveTheGraphs(picture, kReadoutGreen, "notice"), 0);
}

TEST_F(RenderedPicture, ButtonLabelsStandOnTheButtonsTheDisplayLabels) {
  const Picture picture = PictureOf("readout");
  for (std::size_t bt = 0; bt < panel.buttons.size(); ++bt) {
    const auto& r = panel.buttons[bt];
    const int bright =
        picture.Count(kBrightLabel, static_cast<int>(r.left), static_cast<int>(r.top),
                      static_cast<int>(r.right), static_cast<int>(r.bottom));
    if (bt < 5) {
      EXPECT_GT(bright, 10) << "button " << bt << " carries a label";
    } else {
      EXPECT_EQ(bright, 0) << "button " << bt << " has none";
    }
  }
}

}  // namespace
}  // namespace corvane_test
