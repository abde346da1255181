// The simulator's tests, with the font caches released at the end so the leak checker sees only
// leaks of our own.
#include <gtest/gtest.h>

#include "sim/render/Text.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  simhost::render::ReleaseFontCaches();
  return status;
}
