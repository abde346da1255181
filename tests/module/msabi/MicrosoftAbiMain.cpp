// The Microsoft-ABI tier's Orbiter.exe: the stand-in host made to behave as the released hosts,
// then the cases.
#include <gtest/gtest.h>

#include "ModuleHeap.h"
#include "simhost/windows/msabi/MicrosoftAbiHost.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  simhost::Host& host = simhost::Host::Get();
  simhost::BehaveAsMicrosoftAbiHost(host);
  host.beforeModuleStarts = [](HINSTANCE module) { corvane_test::UseModuleHeap(module); };
  return RUN_ALL_TESTS();
}
