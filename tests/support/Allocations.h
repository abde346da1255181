// Heap allocations in this test process, counted and failed on demand. The process's operator
// new and delete are replaced, so the loaded module's allocations come through here too.
#pragma once

#include <cstddef>

namespace allocations {

// Allocations made through any operator new since the last Reset.
std::size_t Count();
// Live allocations: made through operator new and not yet deleted, since the last Reset.
long Live();
void Reset();

// Nothrow allocations (the module's) that have not been deleted.
int LiveNothrow();

// Makes the nth nothrow allocation from now on fail (1 = the next one); with `persistent`, every
// nothrow allocation from that one on fails too. Only the nothrow forms fail: the module uses
// those, the host and the test framework do not.
void FailNothrowAt(int nth, bool persistent);
void StopFailing();
// Nothrow allocations that were asked for since the last Reset.
int NothrowRequests();

// Called with each pointer released through operator delete, while set.
void ObserveReleases(void (*observer)(void* released));

// malloc calls since the last Reset, where the allocator lets them be seen (with the sanitizers);
// -1 otherwise.
long MallocCount();

}  // namespace allocations
