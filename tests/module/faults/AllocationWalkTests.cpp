// Fault injection as a walk: a whole session, run again and again with its first allocation
// failing, then its second, and so on, until a run sees no failure at all; once with one-time
// failures and once with persistent ones. Whatever fails, the module stays harmless: nothing
// crashes, the mode is registered only over a full set of buffers, every display asked for while
// the mode is registered opens (its storage is kept from load) and works, and the unload leaves
// no module memory.
#include "support/Allocations.h"
#include "support/ModuleFixture.h"

namespace corvane_test {
namespace {

constexpr int kDisplaysAsked = 3;
// The four buffers (displays take none from the heap): a walk that sees fewer failure points
// counts nothing.
constexpr int kAllocationsOfASession = 4;

class AllocationWalk : public ModuleTest, public ::testing::WithParamInterface<bool> {
 protected:
  // One session as a host runs it, with the nothrow allocation number `failAt` failing (and, if
  // persistent, every one after it). Returns the nothrow allocations the session asked for.
  int RunSession(int failAt, bool persistent) {
    MakeDefaultWorld();
    allocations::Reset();
    allocations::FailNothrowAt(failAt, persistent);
    Load();
    const bool started = host.displays.FindMode("Corvane") != nullptr;
    EXPECT_EQ(allocations::LiveNothrow(), started ? 4 : 0) << "a failed start releases what it had";

    std::vector<int> open;
    for (int n = 0; n < kDisplaysAsked; ++n) {
      const int liveBefore = allocations::LiveNothrow();
      std::optional<int> id = host.OpenDisplay(256, 200);
      EXPECT_EQ(id.has_value(), started)
          << (started ? "a display was refused" : "a display opened over missing buffers");
      EXPECT_EQ(allocations::LiveNothrow(), liveBefore) << "a display took memory from the heap";
      if (id) open.push_back(*id);
      if (n == 1 && !open.empty()) {  // close one on the way, as a pilot switches modes
        host.displays.Close(open.front());
        open.erase(open.begin());
      }
    }

    for (int n = 0; n < 12; ++n) Step(5.0 * n);
    for (int id : open) {
      EXPECT_TRUE(Paint(id).title.has_value()) << "an open display does not paint";
      EXPECT_TRUE(Key(id, OAPI_KEY_L));
      EXPECT_EQ(SampleIndex(id), 12) << "the recorder stopped";
    }
    host.Module().exitModule(nullptr);  // a second exit on the way out changes nothing
    Unload();
    EXPECT_EQ(allocations::LiveNothrow(), 0) << "module memory outlives the unload";
    EXPECT_TRUE(host.displays.Modes().empty());
    const int asked = allocations::NothrowRequests();
    allocations::StopFailing();
    host.Reset();
    return asked;
  }
};

TEST_P(AllocationWalk, EveryAllocationFailingInTurnIsHarmless) {
  const bool persistent = GetParam();
  int failAt = 1;
  for (;; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt) + (persistent ? " onward" : " once") +
                 " fails");
    const int asked = RunSession(failAt, persistent);
    if (HasFatalFailure() || asked < failAt) break;  // this run saw no failure: the walk is done
  }
  EXPECT_GT(failAt, kAllocationsOfASession)
      << "the walk met fewer allocations than a session makes";
}

INSTANTIATE_TEST_SUITE_P(Failures, AllocationWalk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& failure) {
                           return failure.param ? "Persistent" : "OneTime";
                         });

}  // namespace
}  // namespace corvane_test
