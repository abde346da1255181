// The Microsoft-ABI tier's Orbiter.exe: the stand-in host made to behave as the released hosts,
// then the cases.
#include <gtest/gtest.h>

#include "simhost/windows/msabi/MicrosoftAbiHost.h"
#include "simhost/windows/msabi/ModuleHeap.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  simhost::Host& host = simhost::Host::Get();
  simhost::BehaveAsMicrosoftAbiHost(host);
  host.beforeModuleStarts = [](HINSTANCE module) { simhost::UseModuleHeap(module); };
  return RUN_ALL_TESTS();
}
