// The live window's view without a screen: what makes it draw a new picture and what does not,
// the size it asks the window for until the user gives it one, and a minimised window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/live/SessionView.h"

namespace corvane_test {
namespace {

using sim::live::Area;
using sim::live::SessionView;

// Counts what the view asks of the window.
class CountingWindow final : public sim::live::Window {
 public:
  std::vector<Area> fits;
  std::vector<std::string> titles;
  int shows = 0;

  void Show(const std::uint32_t*, int, int, int) override { ++shows; }
  void Fit(int width, int height) override { fits.push_back({width, height}); }
  Area Screen() override { return {1920, 1080}; }
  void SetTitle(const std::string& title) override { titles.push_back(title); }
  bool Next(sim::live::Input&, int) override { return false; }
  void TypeText(bool) override {}
  int FramesPerSecond() override { return 60; }
  std::string Renderer() override { return "counting"; }
  void Inject(const sim::live::Input&) override {}
  sim::live::Picture ReadBack() override { return {}; }
  sim::live::WindowFacts Facts() override { return {}; }
};

const std::vector<sim::live::StatusPart> kLongest = {{"t = 10.0 s of 10 s", ""}, {"x1000", ""}};
const std::vector<std::string> kStatus = {"t = 1.0 s of 10 s   x1"};

sim::frame::Frame FrameTitled(const std::string& title) {
  sim::frame::Frame frame;
  frame.width = 256;
  frame.height = 256;
  frame.charWidth = 8;
  frame.charHeight = 16;
  frame.title = title;
  return frame;
}

class SessionViewTest : public ::testing::Test {
 protected:
  SessionViewTest() : view(window, frames, 2) {
    view.SetDisplays({{"one", 3, 256, 256}});
    view.LayOut(kLongest, 3);
  }
  void Draw() { view.Draw(SessionView::Clock::now(), "title", kStatus, {}); }

  CountingWindow window;
  sim::live::FrameTimer frames{60};
  SessionView view;
};

TEST_F(SessionViewTest, DrawsOnlyWhatChanged) {
  Draw();
  EXPECT_EQ(window.shows, 1);
  EXPECT_FALSE(view.Dirty());
  EXPECT_TRUE(view.Showing(kStatus, "title"));
  Draw();
  EXPECT_EQ(window.shows, 1);  // nothing changed

  view.TakeFrame(3, "one", FrameTitled("A"), 3);
  EXPECT_TRUE(view.Dirty());
  Draw();
  EXPECT_EQ(window.shows, 2);
  view.TakeFrame(3, "one", FrameTitled("A"), 3);  // a paused display repainted: the same
  EXPECT_FALSE(view.Dirty());
  view.TakeFrame(3, "one", FrameTitled("B"), 3);
  EXPECT_TRUE(view.Dirty());
  Draw();
  EXPECT_EQ(window.shows, 3);

  // The status counting on is drawn though no panel changed.
  const std::vector<std::string> later = {"t = 2.0 s of 10 s   x1"};
  EXPECT_FALSE(view.Showing(later, "title"));
  view.Draw(SessionView::Clock::now(), "title", later, {});
  EXPECT_EQ(window.shows, 4);
}

TEST_F(SessionViewTest, TheWindowTakesThePicturesSizeUntilTheUserGivesItOne) {
  ASSERT_EQ(window.fits.size(), 1u);
  EXPECT_EQ(window.fits.back().width, view.Layout().width);
  EXPECT_EQ(window.fits.back().height, view.Layout().height);
  EXPECT_EQ(view.Layout().scale, 2);

  view.SetDisplays({{"one", 3, 256, 256}, {"two", 5, 320, 200}});
  view.LayOut(kLongest, 3);
  ASSERT_EQ(window.fits.size(), 2u);  // a display more: a wider window
  EXPECT_EQ(window.fits.back().width, view.Layout().width);

  const Area small{700, 500};
  view.Resized(small);
  view.LayOut(kLongest, 3);
  EXPECT_EQ(window.fits.size(), 2u);  // the user's size stays
  EXPECT_EQ(view.Layout().scale, 1);  // the largest that fits 700 x 500
}

TEST_F(SessionViewTest, MinimisedItDrawsNothingButTheTitle) {
  view.Hidden();
  EXPECT_FALSE(view.Visible());
  view.TakeFrame(3, "one", FrameTitled("A"), 3);
  Draw();
  EXPECT_EQ(window.shows, 0);
  EXPECT_EQ(window.titles, std::vector<std::string>{"title"});
  EXPECT_TRUE(view.Shown());  // seen again: the pilot paints its displays anew
  EXPECT_FALSE(view.Shown());
  Draw();
  EXPECT_EQ(window.shows, 1);
}

}  // namespace
}  // namespace corvane_test
