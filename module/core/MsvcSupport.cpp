// What the Microsoft C++ runtime (vcruntime140, which the module does not import) would supply to
// code built in that ABI, kept to what the module's code needs: operator new and delete over the
// C runtime's heap, the type_info vtable that RTTI records point at, the floating-point marker,
// the stack probe for frames over 4 KiB, strnlen (which msvcrt's import library lacks) and the
// handler of a call to a pure virtual function.
#if defined(_MSC_VER)

#include <stdlib.h>
#include <string.h>

#include "Allocation.h"

// The nothrow forms are the module's; the others exist for the compiler's own references (the
// deleting destructors use the sized delete) and never throw either: the module has no exceptions.
const std::nothrow_t std::nothrow{};
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }

namespace {
// type_info's virtual destructor; no type_info object is ever destroyed.
void TypeInfoDestructor() {}
}  // namespace

// The RTTI type descriptors start with a pointer to type_info's vtable. The host's dynamic_cast
// compares descriptors by name and never calls through it.
extern "C" const void* const corvaneTypeInfoVtable[1] __asm__("??_7type_info@@6B@") = {
    reinterpret_cast<const void*>(&TypeInfoDestructor)};

// The compiler references _fltused from every object that uses floating point.
extern "C" int _fltused = 0x9875;

extern "C" size_t __cdecl strnlen(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

// A pure virtual function called during construction or destruction: a fault of the caller;
// stopping here is all that is safe.
extern "C" int __cdecl _purecall() { __builtin_trap(); }

// The stack probe the compiler calls in the prologue of a function whose frame is over 4 KiB:
// it touches each page of the new frame in order, so that the guard page grows the stack.
#if defined(_M_X64)
// In: rax = frame size. Touches the pages below the caller's stack pointer; changes no register
// but the flags (the caller moves rsp itself).
__asm__(
    ".globl __chkstk\n"
    "__chkstk:\n"
    "  pushq %rcx\n"
    "  pushq %rax\n"
    "  cmpq $0x1000, %rax\n"
    "  leaq 24(%rsp), %rcx\n"
    "  jb 1f\n"
    "2:\n"
    "  subq $0x1000, %rcx\n"
    "  testq %rcx, (%rcx)\n"
    "  subq $0x1000, %rax\n"
    "  cmpq $0x1000, %rax\n"
    "  ja 2b\n"
    "1:\n"
    "  subq %rax, %rcx\n"
    "  testq %rcx, (%rcx)\n"
    "  popq %rax\n"
    "  popq %rcx\n"
    "  retq\n");
#else
// In: eax = frame size. Touches the pages, then moves esp down by the frame itself, as the x86
// probe does; the caller's prologue does not.
__asm__(
    ".globl __chkstk\n"
    "__chkstk:\n"
    "  pushl %ecx\n"
    "  cmpl $0x1000, %eax\n"
    "  leal 8(%esp), %ecx\n"
    "  jb 1f\n"
    "2:\n"
    "  subl $0x1000, %ecx\n"
    "  testl %ecx, (%ecx)\n"
    "  subl $0x1000, %eax\n"
    "  cmpl $0x1000, %eax\n"
    "  ja 2b\n"
    "1:\n"
    "  subl %eax, %ecx\n"
    "  testl %ecx, (%ecx)\n"
    "  leal 4(%esp), %eax\n"
    "  movl %ecx, %esp\n"
    "  movl -4(%eax), %ecx\n"
    "  pushl (%eax)\n"
    "  subl %esp, %eax\n"
    "  retl\n");
#endif

#endif
