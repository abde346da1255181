// Readable forms of decorated symbol names: the Microsoft C++ ABI's ("?oapiGetFocusObject@@YAPAXXZ"
// reads "void * __cdecl oapiGetFocusObject(void)") and the Itanium ABI's of ELF files, by LLVM's
// demanglers.
#pragma once

#include <string>
#include <string_view>

namespace validate::static_check {

// The name as a person reads it; the name itself when it is not decorated or not understood.
std::string Undecorate(std::string_view name);

// An undecorated Microsoft name in one spelling for both architectures and both undecorators:
// without `__ptr64`, every member and free function `__cdecl` (as x64 has them), and no blanks
// except between two words. "public: bool __thiscall MFD::ConsumeButton(int,int)" and
// "public: bool __cdecl MFD::ConsumeButton(int, int) __ptr64" give the same text.
std::string NormalisedSignature(std::string_view undecorated);

// A normalised signature without the top-level const of a pointer result ("void*const __cdecl"
// becomes "void*__cdecl"). Microsoft's undecorator leaves that const out, so the host's
// undecorated export list cannot tell the two decorations apart.
std::string WithoutResultConst(std::string normalised);

}  // namespace validate::static_check
