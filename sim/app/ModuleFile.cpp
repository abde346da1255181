#include "ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace sim::app {

namespace {

// The module must be of this program's class and machine.
#if UINTPTR_MAX > 0xFFFFFFFFu
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

std::string SystemReason(int error) { return std::generic_category().message(error); }

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

bool ReadAt(int fd, void* into, std::size_t size, off_t at) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
    at += got;
  }
  return true;
}

std::uint16_t OwnMachine() {
  Header own{};
  const Descriptor self{open("/proc/self/exe", O_RDONLY | O_CLOEXEC)};
  if (self.fd < 0 || !ReadAt(self.fd, &own, sizeof own, 0)) return EM_NONE;
  return own.e_machine;
}

// What the loader would have found missing.
std::string CutShort(unsigned long long size, unsigned long long needed) {
  return "the file is cut short: it holds " + std::to_string(size) +
         " bytes, but its contents go on to byte " + std::to_string(needed);
}

}  // namespace

std::string ModulePathAsPath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string CheckModuleFile(const std::string& path) {
  if (path.empty()) return "no file name";
  // Without waiting, so that a named pipe is refused; what was opened is then looked at.
  const Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return SystemReason(errno);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return "is a folder, not a module";
  if (S_ISFIFO(info.st_mode)) return "is a named pipe, not a module";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a module";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  const auto size = static_cast<unsigned long long>(info.st_size);
  Header header{};
  if (size < sizeof header || !ReadAt(file.fd, &header, sizeof header, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return "is not a shared library (no ELF header)";
  }
  if (header.e_ident[EI_CLASS] != kClass || header.e_machine != OwnMachine())
    return "is built for another machine than this program";
  if (header.e_type != ET_DYN) return "is not a shared library (an ELF file of another kind)";
  if (header.e_phentsize != sizeof(ProgramHeader)) return "has program headers of an unknown size";
  const unsigned long long headersEnd =
      header.e_phoff + static_cast<unsigned long long>(header.e_phnum) * header.e_phentsize;
  if (headersEnd > size) return CutShort(size, headersEnd);
  std::vector<ProgramHeader> segments(header.e_phnum);
  if (!segments.empty() &&
      !ReadAt(file.fd, segments.data(), segments.size() * sizeof(ProgramHeader),
              static_cast<off_t>(header.e_phoff))) {
    return "cannot read its program headers";
  }
  // Every byte the loader maps from the file must be there, and the section table too.
  unsigned long long needed = headersEnd;
  for (const ProgramHeader& segment : segments) {
    if (segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC)
      needed = std::max<unsigned long long>(needed, segment.p_offset + segment.p_filesz);
  }
  if (header.e_shoff != 0) {
    needed = std::max<unsigned long long>(
        needed,
        header.e_shoff + static_cast<unsigned long long>(header.e_shnum) * header.e_shentsize);
  }
  if (needed > size) return CutShort(size, needed);
  return {};
}

}  // namespace sim::app
