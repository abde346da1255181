#include "ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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

// Every link on the way to `path` must be root's or the user's own: another user's link in a
// shared folder could swap the module for a file of theirs. Empty when so, otherwise what is
// wrong.
std::string CheckLinksOnTheWay(const std::string& path) {
  std::string rest = path;
  std::string at = path[0] == '/' ? "" : ".";
  int links = 0;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const std::string next = at + "/" + name;
    struct stat info {};
    if (lstat(next.c_str(), &info) != 0) return {};  // the open that follows says what is wrong
    if (!S_ISLNK(info.st_mode)) {
      at = next;
      continue;
    }
    if (info.st_uid != 0 && info.st_uid != geteuid()) {
      return "goes through the link " + next + ", owned by another user (uid " +
             std::to_string(info.st_uid) + "), which could swap the module for a file of theirs";
    }
    if (++links > 40) return SystemReason(ELOOP);
    char target[4096];
    const ssize_t length = readlink(next.c_str(), target, sizeof target - 1);
    if (length < 0) return SystemReason(errno);
    const std::string to(target, static_cast<std::size_t>(length));
    rest = rest.empty() ? to : to + "/" + rest;
    if (to[0] == '/') at = "";
  }
  return {};
}

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// What the loader would have found missing.
std::string CutShort(unsigned long long size, unsigned long long needed) {
  return "the file is cut short: it holds " + std::to_string(size) +
         " bytes, but its contents go on to byte " + std::to_string(needed);
}

}  // namespace

// Known when the program is built, so that nothing at run time (a missing /proc, no descriptor
// left) can make the genuine module look foreign.
unsigned MachineOfThisProgram() {
#if defined(__x86_64__)
  return EM_X86_64;
#elif defined(__i386__)
  return EM_386;
#elif defined(__aarch64__)
  return EM_AARCH64;
#elif defined(__arm__)
  return EM_ARM;
#elif defined(__riscv)
  return EM_RISCV;
#elif defined(__powerpc64__)
  return EM_PPC64;
#elif defined(__s390x__)
  return EM_S390;
#else
  return EM_NONE;
#endif
}

std::string ModulePathAsPath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string CheckModuleFile(const std::string& path, bool trusted) {
  if (path.empty()) return "no file name";
  const bool asRoot = geteuid() == 0 && !trusted;
  if (asRoot) {
    if (std::string reason = CheckLinksOnTheWay(path); !reason.empty())
      return reason + " (--trust-module loads it all the same)";
  }
  // Without waiting, so that a named pipe is refused; what was opened is then looked at.
  const Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0 && (errno == EMFILE || errno == ENFILE))
    return "no file descriptor is free to open it (" + SystemReason(errno) + ")";
  if (file.fd < 0) return SystemReason(errno);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return "is a folder, not a module";
  if (S_ISFIFO(info.st_mode)) return "is a named pipe, not a module";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a module";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  if (asRoot && info.st_uid != 0) {
    return "belongs to another user (uid " + std::to_string(info.st_uid) +
           "), and loading it as root runs their code as root (--trust-module loads it all the "
           "same)";
  }
  if (asRoot && (info.st_mode & S_IWOTH) != 0) {
    return "is world-writable (mode " + Octal(info.st_mode) +
           "): anyone could have changed it, and loading it as root runs their code as root "
           "(--trust-module loads it all the same)";
  }
  const auto size = static_cast<unsigned long long>(info.st_size);
  Header header{};
  if (size < sizeof header || !ReadAt(file.fd, &header, sizeof header, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return "is not a shared library (no ELF header)";
  }
  const unsigned machine = MachineOfThisProgram();
  if (header.e_ident[EI_CLASS] != kClass || (machine != EM_NONE && header.e_machine != machine))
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
