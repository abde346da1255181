#include "OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string_view>

#include "SignalCleanup.h"

namespace sim::output {

namespace {

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const char* bytes, std::size_t size, std::string& reason) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      reason = SystemReason(errno);
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// How many nameless files a run may hold open until the commit: half the descriptors the process
// may have (the soft limit raised to the hard one first), leaving the rest to the program. A run
// with more pictures than that writes the later ones under hidden names.
int& NamelessHeld() {
  static int held = 0;
  return held;
}
int NamelessBudget() {
  static const int budget = [] {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < limit.rlim_max) {
      struct rlimit raised = limit;
      raised.rlim_cur = limit.rlim_max;
      if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    const rlim_t half = limit.rlim_cur == RLIM_INFINITY ? 1 << 20 : limit.rlim_cur / 2;
    return static_cast<int>(std::min<rlim_t>(half, 1 << 20));
  }();
  return budget;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A hidden name beside the destination, ".NAME.XXXXXX", within the length a folder takes.
std::string HiddenName(const std::string& name) {
  constexpr std::size_t kUnique = 7;  // ".XXXXXX"
  std::string hidden(1, '.');
  hidden += name.substr(0, NAME_MAX - 1 - kUnique);
  hidden += '.';
  static std::mt19937 random{std::random_device{}()};
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (std::size_t i = 0; i + 1 < kUnique; ++i) hidden += kLetters[random() % kLetters.size()];
  return hidden;
}

}  // namespace

std::string OutputFile::Failure() const {
  return given_.string() + ": cannot write " + what_ + ": " + reason_;
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (!reason_.empty()) return false;
  const char* bytes = static_cast<const char*>(data);
  if (fd_ < 0) {
    reason_ = "written after it was closed";
    return false;
  }
  return WriteAll(fd_, bytes, size, reason_);
}

bool OutputFile::Close() {
  if (fd_ >= 0 && fd_ == keptFd_) {
    fd_ = -1;  // the copy stays open for the commit
  } else if (fd_ >= 0 && nameless_) {
    // Kept open until the commit: closing it would lose it.
  } else if (fd_ >= 0) {
    // A quota or a network file system may report a failed write only now.
    if (close(fd_) != 0 && reason_.empty()) reason_ = SystemReason(errno);
    fd_ = -1;
  }
  return reason_.empty();
}

bool OutputFile::OpenNamelessCopy() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  fd_ = open(folder, O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0) fd_ = memfd_create("corvane-sim output", MFD_CLOEXEC);
  if (fd_ < 0) {
    reason_ = "cannot keep it until the run ends: " + SystemReason(errno);
    return false;
  }
  keptFd_ = fd_;
  return true;
}

bool OutputFile::OpenNameless(mode_t mode) {
  if (NamelessHeld() >= NamelessBudget()) return false;
  const int fd = openat(folderFd_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
  if (fd < 0) return false;  // a file system without nameless files (EOPNOTSUPP, EISDIR ...)
  // It must be possible to name it at the commit: through /proc/self/fd, or for a process with
  // CAP_DAC_READ_SEARCH (root) by the descriptor itself.
  if (geteuid() != 0 && access(ProcFdPath(fd).c_str(), F_OK) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  nameless_ = true;
  ++NamelessHeld();
  return true;
}

bool OutputFile::LinkNameless() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = HiddenName(destination_.name);
    const int entry = RegisterFile(folderFd_, name);
    int linked = linkat(fd_, "", folderFd_, name.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && errno != EEXIST) {
      linked =
          linkat(AT_FDCWD, ProcFdPath(fd_).c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked == 0) {
      temporary_ = name;
      entry_ = entry;
      return true;
    }
    const int error = errno;
    Release(entry);
    if (error == EEXIST) continue;
    reason_ = "cannot give it a name: " + SystemReason(error);
    return false;
  }
  reason_ = "no temporary name is free beside it";
  return false;
}

bool OutputFile::CloseNameless() {
  const bool closed = close(fd_) == 0;
  if (!closed && reason_.empty()) reason_ = SystemReason(errno);
  fd_ = -1;
  nameless_ = false;
  --NamelessHeld();
  return closed;
}

bool OutputFile::Open(int folderFd) {
  folderFd_ = folderFd;
  if (!Temporary()) return OpenNamelessCopy();
  const bool replacing = destination_.kind == Destination::Kind::Replace;
  // Without a name until the commit: whatever ends the run, a crash or SIGKILL included, the file
  // goes with the program. Where the folder's file system has no nameless files, or the run holds
  // too many already, a hidden name of its own beside the destination, made with O_EXCL so that
  // nothing there is opened, and removed by whatever ends the run but SIGKILL.
  if (!OpenNameless(replacing ? 0600 : 0666)) OpenHidden(replacing);
  if (fd_ < 0) return false;
  const struct stat& old = destination_.existing;
  if (replacing) {
    // The owner first: changing it clears the set-id bits, which the mode then puts back.
    if (fchown(fd_, old.st_uid, old.st_gid) != 0) {
      reason_ = "cannot keep its owner and group: " + SystemReason(errno);
      return false;
    }
    if (fchmod(fd_, old.st_mode & 07777) != 0) {
      reason_ = "cannot keep its mode: " + SystemReason(errno);
      return false;
    }
  } else {
    fchmod(fd_, NewFileMode());  // what open gave already, made explicit against a default ACL
  }
  return true;
}

void OutputFile::OpenHidden(bool replacing) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = HiddenName(destination_.name);
    const int entry = RegisterFile(folderFd_, name);
    fd_ = openat(folderFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 replacing ? 0600 : 0666);
    if (fd_ < 0) {
      const int error = errno;
      Release(entry);
      if (error == EEXIST) continue;
      reason_ = SystemReason(error);
      return;
    }
    temporary_ = name;
    entry_ = entry;
    return;
  }
  reason_ = "no temporary name is free beside it";
}

bool OutputFile::CopyKept(int to) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got = pread(keptFd_, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason_ = "cannot read back what was kept: " + SystemReason(errno);
      return false;
    }
    if (got == 0) return true;
    if (!WriteAll(to, buffer, static_cast<std::size_t>(got), reason_)) return false;
    at += got;
  }
}

bool OutputFile::WriteInPlace() {
  if (Temporary()) return true;
  if (destination_.kind == Destination::Kind::Descriptor) return CopyKept(destination_.descriptor);
  // Opened only now, so that a named pipe's reader is waited for once the run is done; what was
  // opened must still be the device or pipe that was checked.
  const std::string target = destination_.Target().string();
  const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason_ = SystemReason(errno);
    return false;
  }
  struct stat now {};
  const bool same = fstat(fd, &now) == 0 && IdOf(now) == IdOf(destination_.existing) &&
                    (S_ISCHR(now.st_mode) || S_ISFIFO(now.st_mode));
  bool written = same && CopyKept(fd);
  if (!same) reason_ = "it was replaced by another file while the run went on";
  if (close(fd) != 0 && written) {
    reason_ = SystemReason(errno);
    written = false;
  }
  return written;
}

bool OutputFile::Rename() {
  if (!Temporary()) return true;
  if (nameless_) {
    // Named only now, under a hidden name for the moment it takes to rename it onto its own.
    if (!LinkNameless()) return false;
    if (!CloseNameless()) return false;
  }
  if (renameat(folderFd_, temporary_.c_str(), folderFd_, destination_.name.c_str()) != 0) {
    reason_ = SystemReason(errno);
    return false;
  }
  temporary_.clear();
  Release(entry_);
  entry_ = -1;
  return true;
}

void OutputFile::Abandon() {
  if (nameless_) {
    CloseNameless();
  } else if (fd_ >= 0 && fd_ != keptFd_) {
    close(fd_);
  }
  fd_ = -1;
  if (keptFd_ >= 0) close(keptFd_);
  keptFd_ = -1;
  if (!temporary_.empty()) unlinkat(folderFd_, temporary_.c_str(), 0);
  temporary_.clear();
  if (entry_ >= 0) Release(entry_);
  entry_ = -1;
}

}  // namespace sim::output
