#include "MemoryProbe.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace simhost {

bool Readable(const void* address, std::size_t size) {
  if (size == 0) return true;
  if (address == nullptr) return false;
  // process_vm_readv on this very process fails with EFAULT where the memory cannot be read,
  // instead of faulting as a plain read would.
  char chunk[256];
  const char* from = static_cast<const char*>(address);
  while (size > 0) {
    const std::size_t length = size < sizeof chunk ? size : sizeof chunk;
    iovec local{chunk, length};
    iovec remote{const_cast<char*>(from), length};
    const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got != static_cast<ssize_t>(length)) return false;
    from += length;
    size -= length;
  }
  return true;
}

}  // namespace simhost
