// The module's allocations: the four buffers, and display objects beyond the 32 kept from load,
// each with the nothrow form of new, so that running out of memory is a null result the module
// deals with. In the Microsoft ABI the module carries its own operator new and delete
// (MsvcSupport.cpp) and has no C++ library to declare them, so the few declarations it needs are
// its own.
#pragma once

#if defined(_MSC_VER)
#include <stddef.h>

namespace std {
struct nothrow_t {
  explicit nothrow_t() = default;
};
extern const nothrow_t nothrow;
}  // namespace std

void* operator new(size_t size, const std::nothrow_t&) noexcept;
void* operator new[](size_t size, const std::nothrow_t&) noexcept;
void operator delete(void* block) noexcept;
// Construction in storage the module already holds.
inline void* operator new(size_t, void* place) noexcept { return place; }
#else
#include <new>
#endif
