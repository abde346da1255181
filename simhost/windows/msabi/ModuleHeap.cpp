#include "ModuleHeap.h"

#include <cstdint>
#include <cstring>

#include "../ImportHook.h"

namespace simhost {

namespace {

// A region of its own (above 4 GiB on x64), handed out in 16-byte steps. Freed blocks
// are kept on a list by size and given out again; the module asks for a few sizes only.
constexpr std::size_t kRegionSize = 64u << 20;
constexpr std::size_t kAlign = 16;
struct Block {
  std::size_t size;
  Block* next;  // while on the free list
};
constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

char* region = nullptr;
std::size_t used = 0;
Block* freeList = nullptr;
int failing = 0;

void* ModuleMalloc(std::size_t size) {
  if (failing > 0) {
    --failing;
    return nullptr;
  }
  size = (size + kAlign - 1) / kAlign * kAlign;
  for (Block** p = &freeList; *p != nullptr; p = &(*p)->next) {
    if ((*p)->size == size) {
      Block* block = *p;
      *p = block->next;
      return reinterpret_cast<char*>(block) + kHeader;
    }
  }
  if (region == nullptr || used + kHeader + size > kRegionSize) return nullptr;
  auto* block = reinterpret_cast<Block*>(region + used);
  used += kHeader + size;
  block->size = size;
  return reinterpret_cast<char*>(block) + kHeader;
}

void ModuleFree(void* p) {
  if (p == nullptr) return;
  auto* block = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeader);
  std::memset(p, 0xDD, block->size);  // a use after free reads garbage, not the old values
  block->next = freeList;
  freeList = block;
}

}  // namespace

void UseModuleHeap(HMODULE module) {
  if (region == nullptr && sizeof(void*) == 8) {
    // The first free place from 64 GiB up (Wine's own top-down allocations stay below 4 GiB).
    constexpr std::uint64_t kStep = std::uint64_t{16} << 32;
    for (std::uint64_t at = kStep; region == nullptr && at < (std::uint64_t{1} << 46);
         at += kStep) {
      void* wanted = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at));
      region = static_cast<char*>(
          VirtualAlloc(wanted, kRegionSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    }
  }
  if (region == nullptr) {
    region = static_cast<char*>(
        VirtualAlloc(nullptr, kRegionSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  }
  RebindImport(module, "msvcrt.dll", "malloc", reinterpret_cast<void*>(&ModuleMalloc));
  RebindImport(module, "msvcrt.dll", "free", reinterpret_cast<void*>(&ModuleFree));
}

void FailModuleAllocations(int count) { failing = count; }

bool InModuleHeap(const void* block) {
  const auto* p = static_cast<const char*>(block);
  return region != nullptr && p >= region && p < region + kRegionSize;
}

}  // namespace simhost
