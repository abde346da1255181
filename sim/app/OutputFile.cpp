/*
 * Carries one output from its path to its final place. Opening sorts the path into an inherited
 * descriptor, something written in place, or a regular or new file, and only the last gets a
 * temporary file. Writes go to whichever descriptor resulted, and the first failure is remembered,
 * so that closing and committing fail too. Committing closes the file and renames the temporary
 * one over the target; abandoning, which the destructor also does, deletes a temporary file not
 * yet renamed.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "OutputFolder.h"

namespace simhost::app {

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// The descriptor a path names by number: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N,
// directly or through one link (/dev/stdout is a link to /proc/self/fd/1).
std::optional<int> DescriptorNamed(const fs::path& path) {
  for (int hop = 0; hop < 2; ++hop) {
    const std::string text = path.lexically_normal().string();
    if (text == "/dev/stdout") return STDOUT_FILENO;
    if (text == "/dev/stderr") return STDERR_FILENO;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
      if (text.starts_with(prefix) && text.size() > prefix.size() &&
          text.find_first_not_of("0123456789", prefix.size()) == std::string::npos &&
          text.size() - prefix.size() < 6) {
        // At most five digits get this far, so stoi cannot overflow.
        return std::stoi(text.substr(prefix.size()));
      }
    }
    std::error_code error;
    if (hop > 0 || !fs::is_symlink(path, error)) break;
    fs::path next = fs::read_symlink(path, error);
    if (error) break;
    // The link's target is matched by its own name, so a link to /proc/self/fd/1 gives 1 instead
    // of the file behind that entry.
    return next.is_absolute() ? DescriptorNamed(next) : std::nullopt;
  }
  return std::nullopt;
}

// The file a path leads to, links followed; the path itself when nothing needs following.
fs::path Target(const fs::path& path) {
  std::error_code error;
  // The weak form accepts a path whose last parts do not exist yet, as for a new output.
  fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target;
}

// What `target` is now: missing, a regular file, a folder, or something written in place.
enum class Kind { Missing, Regular, Folder, InPlace };

// Any failed stat counts as Missing, so `error` tells the cases apart: ENOENT is a name still
// free, while EACCES, say, means the target could not be looked at.
Kind KindOf(const fs::path& target, int& error) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) {
    error = errno;
    return Kind::Missing;
  }
  error = 0;
  if (S_ISREG(info.st_mode)) return Kind::Regular;
  if (S_ISDIR(info.st_mode)) return Kind::Folder;
  return Kind::InPlace;
}

// The mask can only be read by setting it, hence the second call to put it back. A mask of 022
// gives 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

// Drops this object's own output first, then leaves `other` without descriptor or temporary name,
// so that its destructor neither closes nor deletes what has moved here.
OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
    ownsFd_ = std::exchange(other.ownsFd_, false);
    reason_ = std::move(other.reason_);
    other.temporary_.clear();
  }
  return *this;
}

std::string OutputFile::Check(const fs::path& path) {
  if (path.empty()) return "no file name";
  if (DescriptorNamed(path)) return {};
  const fs::path target = Target(path);
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") return "not a file name";
  if (name.size() > NAME_MAX) {
    return "the file name is " + std::to_string(name.size()) + " bytes long, more than the " +
           std::to_string(NAME_MAX) + " a folder takes";
  }
  if (target.string().size() >= PATH_MAX) return "the path is longer than the system takes";
  int error = 0;
  switch (KindOf(target, error)) {
    case Kind::Folder:
      return "is a folder";
    case Kind::InPlace:
      return access(target.c_str(), W_OK) == 0 ? std::string() : SystemReason(errno);
    case Kind::Regular:
    case Kind::Missing:
      // ENOENT is the normal case of a new file; the folder then decides.
      if (error != 0 && error != ENOENT) return SystemReason(error);
      if (std::string reason = CheckOutputFolder(target.parent_path()); !reason.empty())
        return "its folder " + target.parent_path().string() + ": " + reason;
      return {};
  }
  return {};
}

bool OutputFile::Open(const fs::path& path, std::string& reason) {
  Abandon();
  path_ = path;
  reason_.clear();
  // Must come before the links are followed: with stdout redirected to a file, Target would lead
  // to that file, and the commit would replace it instead of writing to the open descriptor.
  if (const std::optional<int> fd = DescriptorNamed(path)) {
    if (fcntl(*fd, F_GETFD) == -1) {
      reason = SystemReason(errno);
      return false;
    }
    fd_ = *fd;
    ownsFd_ = false;
    return true;
  }
  target_ = Target(path);
  int error = 0;
  const Kind kind = KindOf(target_, error);
  if (kind == Kind::Folder) {
    reason = "is a folder";
    return false;
  }
  if (kind == Kind::InPlace) {
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) {
      reason = SystemReason(errno);
      return false;
    }
    ownsFd_ = true;
    return true;
  }
  // A hidden name of its own beside the target, so that no file of the user's is touched, and
  // within the length a folder takes.
  constexpr std::string_view kUnique = ".XXXXXX";
  std::string hidden(1, '.');
  // With a NAME_MAX of 255, the dot and the seven-byte suffix leave 247 bytes of the target's
  // name.
  hidden += target_.filename().string().substr(0, NAME_MAX - 1 - kUnique.size());
  hidden += kUnique;
  std::string pattern = (target_.parent_path() / hidden).string();
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) {
    reason = SystemReason(errno);
    return false;
  }
  ownsFd_ = true;
  temporary_ = pattern;
  struct stat existing {};
  // mkstemp creates the file readable and writable by its owner only, so the mode is set here: the
  // replaced file's own, or the usual one for a new file.
  const mode_t mode = kind == Kind::Regular && stat(target_.c_str(), &existing) == 0
                          ? existing.st_mode & 07777
                          : NewFileMode();
  fchmod(fd_, mode);
  return true;
}

bool OutputFile::Write(const void* data, std::size_t size) {
  // After a failure nothing more is written, even if the system would take it again, so no output
  // with a gap in it can be committed.
  if (!reason_.empty()) return false;
  if (fd_ < 0) {
    reason_ = "not open";
    return false;
  }
  const char* bytes = static_cast<const char*>(data);
  // write may take only part of the data; the loop goes on from the first byte not taken.
  while (size > 0) {
    const ssize_t written = write(fd_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      reason_ = SystemReason(errno);
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool OutputFile::Close(std::string& reason) {
  if (fd_ >= 0 && ownsFd_) {
    // A quota or a network file system may report a failed write only now.
    if (close(fd_) != 0 && reason_.empty()) reason_ = SystemReason(errno);
  }
  // Forgetting the descriptor lets Commit call Close again after the caller has, without closing a
  // number that may by then belong to another file.
  fd_ = -1;
  ownsFd_ = false;
  reason = reason_;
  return reason_.empty();
}

bool OutputFile::Commit(std::string& reason) {
  if (!Close(reason)) return false;
  if (temporary_.empty()) return true;
  // The temporary file is in the target's folder, so the rename stays on one file system and swaps
  // the file in one step. If it fails, `temporary_` stays set and Abandon deletes the file.
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

// May be called at any time and repeatedly: after a commit, or on an object never opened, nothing
// is left to close or delete. An inherited descriptor stays open.
void OutputFile::Abandon() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace simhost::app
