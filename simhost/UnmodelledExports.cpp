// The Linux stand-in's unmodelled exports: the stubs are compiled into this library from the
// host's export list (UnmodelledExports.generated.cpp, made by host-export-stubs), and a module's
// undefined symbols bind to them as to the modelled operations.
#include "UnmodelledExports.h"

// Defined by the generated stubs.
extern "C" {
int corvane_UnmodelledCount();
const char* corvane_UnmodelledName(int index);
unsigned long corvane_UnmodelledCalls(int index);
void corvane_ResetUnmodelledCalls();
}

namespace simhost {

std::vector<UnmodelledCall> UnmodelledCalls() {
  std::vector<UnmodelledCall> called;
  const int count = corvane_UnmodelledCount();
  for (int i = 0; i < count; ++i) {
    if (const unsigned long calls = corvane_UnmodelledCalls(i); calls != 0) {
      called.push_back({corvane_UnmodelledName(i), calls});
    }
  }
  return called;
}

void ResetUnmodelledCalls() { corvane_ResetUnmodelledCalls(); }

}  // namespace simhost
