// The simulator's tests, with the font caches released at the end so the leak checker sees only
// leaks of our own, and the flights' pictures and transcripts removed, failed tests' included.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "SimFlight.h"
#include "sim/render/Text.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  sim::render::ReleaseFontCaches();
  std::error_code ignored;  // nothing there to remove is fine
  std::filesystem::remove_all(corvane_test::ProcessFolder(), ignored);
  return status;
}
