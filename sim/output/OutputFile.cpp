#include "OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool OutputFile::Open(int folderFd) {
  folderFd_ = folderFd;
  if (!Temporary()) return OpenNamelessCopy();
  // A hidden name of its own beside the destination, made with O_EXCL so that nothing there is
  // opened, within the length a folder takes.
  constexpr std::size_t kUnique = 7;  // ".XXXXXX"
  std::string stem(1, '.');
  stem += destination_.name.substr(0, NAME_MAX - 1 - kUnique);
  stem += '.';
  static std::mt19937 random{std::random_device{}()};
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const bool replacing = destination_.kind == Destination::Kind::Replace;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (std::size_t i = 0; i + 1 < kUnique; ++i) name += kLetters[random() % kLetters.size()];
    const int entry = RegisterFile(folderFd, name);
    fd_ = openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 replacing ? 0600 : 0666);
    if (fd_ < 0) {
      const int error = errno;
      Release(entry);
      if (error == EEXIST) continue;
      reason_ = SystemReason(error);
      return false;
    }
    temporary_ = name;
    entry_ = entry;
    break;
  }
  if (fd_ < 0) {
    reason_ = "no temporary name is free beside it";
    return false;
  }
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
  if (fd_ >= 0 && fd_ != keptFd_) close(fd_);
  fd_ = -1;
  if (keptFd_ >= 0) close(keptFd_);
  keptFd_ = -1;
  if (!temporary_.empty()) unlinkat(folderFd_, temporary_.c_str(), 0);
  temporary_.clear();
  if (entry_ >= 0) Release(entry_);
  entry_ = -1;
}

}  // namespace sim::output
