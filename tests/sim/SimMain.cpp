// The simulator's tests, with the font caches released at the end so the leak checker sees only
// leaks of our own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sim/render/Text.h"

namespace {

// The folders the tests fly into (SimFlight.h's FreshFolder), removed when the tests end.
class RemoveFlightFolders : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("corvane-sim-" + std::to_string(getpid())),
        error);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new RemoveFlightFolders);
  const int status = RUN_ALL_TESTS();
  simhost::render::ReleaseFontCaches();
  return status;
}
