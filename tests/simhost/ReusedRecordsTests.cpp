// The stand-in host keeps the storage of a paint's texts and of a closed display's graphs for the
// next ones. What it hands over again must read as new: nothing of the earlier records shows.
#include <gtest/gtest.h>

#include <string>

#include "simhost/BaseOperations.h"
#include "simhost/Canvas.h"
#include "simhost/Displays.h"
#include "simhost/Host.h"

namespace corvane_test {
namespace {

// Fills a record, gives it up, takes a new one and checks that no earlier value shows through. The
// canvas test does this with two Reset calls on one object; the graph test deletes one graph set
// and opens another. In both, the first use is given more or longer content than the second, so
// that leftovers would be noticed.
TEST(ReusedRecords, APaintAfterAnotherHoldsOnlyItsOwnTexts) {
  simhost::Canvas canvas;
  canvas.Reset(256, 200, true);
  canvas.textColour = 0x00FF00;
  canvas.title = "the first paint's title";
  canvas.AddText(5, 20, "a text too long for the string's own storage");
  canvas.AddText(5, 40, "and a second one");

  canvas.Reset(320, 240, true);
  EXPECT_EQ(canvas.width, 320u);
  EXPECT_EQ(canvas.height, 240u);
  EXPECT_EQ(canvas.textColour, simhost::kDefaultTextColour);
  EXPECT_FALSE(canvas.title.has_value());
  EXPECT_TRUE(canvas.Empty());
  canvas.AddText(7, 9, "x");
  // Two texts were added before the second Reset, so a list that was not emptied would hold three
  // here. The assertion also guards the indexing below.
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].x, 7);
  EXPECT_EQ(canvas.texts[0].y, 9);
  EXPECT_EQ(canvas.texts[0].colour, simhost::kDefaultTextColour);
  EXPECT_EQ(canvas.texts[0].text, "x");
}

TEST(ReusedRecords, ANewDisplaysGraphsHoldNothingOfAClosedOnes) {
  simhost::Host::Get().journal.Clear();
  const float x[4] = {};
  const int ring = 0;
  HostGraphSet* closed = simhost::bases::NewGraphSet(256, 200, nullptr);
  for (int g = 0; g < 3; ++g) {
    ASSERT_EQ(simhost::bases::AddGraph(closed, g), g);
    simhost::bases::SetAxisTitle(closed, g, 0, "an axis title longer than fifteen");
    simhost::bases::SetAxisTitle(closed, g, 1, "y");
    // Graphs 0 to 2 each get a plot of four points with a ring offset, against the single
    // two-point plot without one added later.
    simhost::bases::AddPlot(closed, g, x, x, 4, 1, &ring);
    simhost::bases::SetAutoRange(closed, g, 1, 1);
  }
  simhost::bases::DeleteGraphSet(closed);

  HostGraphSet* opened = simhost::bases::NewGraphSet(256, 200, nullptr);
  // One graph more than the closed set had: three can meet reused storage, and the fourth goes
  // beyond what that set held. Numbering must start at 0 again.
  for (int g = 0; g < 4; ++g) ASSERT_EQ(simhost::bases::AddGraph(opened, g), g);
  simhost::bases::AddPlot(opened, 3, x, x, 2, 5, nullptr);
  ASSERT_EQ(opened->graphs.size(), 4u);
  for (int g = 0; g < 4; ++g) {
    const simhost::GraphRecord& graph = opened->graphs[static_cast<std::size_t>(g)];
    EXPECT_EQ(graph.axisTitle[0], "") << g;
    EXPECT_EQ(graph.axisTitle[1], "") << g;
    EXPECT_FALSE(graph.autoRangeSet[0] || graph.autoRangeSet[1]) << g;
    EXPECT_EQ(graph.autoRange[1], 0) << g;
    // Only graph 3 was given a plot, so one found on graphs 0 to 2 would be left from the closed
    // set.
    EXPECT_EQ(graph.plots.size(), g == 3 ? 1u : 0u) << g;
  }
  EXPECT_EQ(opened->graphs[3].plots[0].count, 2);
  EXPECT_EQ(opened->graphs[3].plots[0].colour, 5);
  simhost::bases::DeleteGraphSet(opened);
}

}  // namespace
}  // namespace corvane_test
