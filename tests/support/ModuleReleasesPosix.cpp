/*
 * Observes operator delete process-wide, so the observer also gets non-module releases; the host
 * is unused.
 */
#include "Allocations.h"
#include "ModuleReleases.h"

namespace corvane_test {

void ObserveModuleReleases(simhost::Host&, void (*observer)(void* released)) {
  allocations::ObserveReleases(observer);
}

}  // namespace corvane_test
