// The test hook's snapshot: the window's pixels as a PNG, and beside it
// FILE.json with where each display's glass is in the window, the window and
// the screen, the title, the status lines and the pilot's counts, for a test to
// check the picture against.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LiveLayout.h"
#include "TestScript.h"
#include "Window.h"

namespace sim::live {

// What the pilot shows and has counted, beside what the window and the layout
// tell.
struct SnapshotState {
  std::vector<std::string> status;
  std::size_t statusColumns = 0;
  std::vector<std::string> keyLines;
  std::optional<std::pair<std::string, bool>> box;  // the open box's text, and refused
  bool help = false;
  long steps = 0;
  long modulePaints = 0;
  long wakeups = 0;
  long frames = 0;
};

// Both files or neither; throws LiveError naming the step when they cannot be
// written.
void WriteSnapshot(const ScriptStep& step, Window& window, const LiveLayout& layout,
                   const SnapshotState& state);

}  // namespace sim::live
