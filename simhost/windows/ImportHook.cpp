/*
 * Redirects a module's calls to an imported function by walking the PE headers of its loaded image
 * and swapping one pointer. ImportsOf finds the DLL's import descriptor, and RebindImport then
 * searches that descriptor's names for the function. Only calls that go through this module's
 * table entry change; other modules, and addresses fetched earlier, keep the old target.
 */
#include "ImportHook.h"

#include <cstring>

namespace simhost {

namespace {

template <typename T>
T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

IMAGE_IMPORT_DESCRIPTOR* ImportsOf(HMODULE module, const char* dll) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = At<const IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return nullptr;
  // The descriptor array carries no count; an entry whose Name is zero ends it.
  for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); d->Name != 0; ++d) {
    if (_stricmp(At<const char>(module, d->Name), dll) == 0) return d;
  }
  return nullptr;
}

}  // namespace

void* RebindImport(HMODULE module, const char* dll, const char* function, void* replacement) {
  IMAGE_IMPORT_DESCRIPTOR* imports = ImportsOf(module, dll);
  // Once the module is loaded the address table holds addresses, so without a lookup table there
  // are no names to match.
  if (imports == nullptr || imports->OriginalFirstThunk == 0) return nullptr;
  // The lookup table names the imports; the address table beside it holds where each is bound.
  auto* names = At<IMAGE_THUNK_DATA>(module, imports->OriginalFirstThunk);
  auto* bound = At<IMAGE_THUNK_DATA>(module, imports->FirstThunk);
  for (; names->u1.AddressOfData != 0; ++names, ++bound) {
    // An import by ordinal has no name record, and its value must not be followed as an RVA. The
    // loop still advances both tables, which keeps them in step.
    if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
    const auto* byName =
        At<const IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
    if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
    DWORD protection = 0;
    // The table may lie in read-only pages, where the write below would fault.
    if (!VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, PAGE_READWRITE,
                        &protection))
      return nullptr;
    void* previous = reinterpret_cast<void*>(bound->u1.Function);
    bound->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
    // VirtualProtect fails without somewhere to store the old protection, so the variable serves
    // as input and output.
    VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, protection, &protection);
    return previous;
  }
  return nullptr;
}

}  // namespace simhost
