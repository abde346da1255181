/*
 * Decides where an output would go and whether it may go there, without creating anything. Resolve
 * first looks for a path that names an open descriptor, then lets Follow resolve the links, and
 * sorts what stands at the end into a Destination kind or a refusal. Reasons travel as strings, an
 * empty one meaning success. The stat data kept in the Destination serves later for comparing
 * files and for giving a replacement its owner and mode.
 */
#include "Destination.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "OutputFolder.h"

namespace sim::output {

namespace fs = std::filesystem;

namespace {

// Links followed at most, as the kernel's own limit (ELOOP).
constexpr int kMostLinks = 40;

// The mask drops the file type and keeps the set-id and sticky bits: a st_mode of 0100644 gives
// "0644".
std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

bool Trusted(const struct stat& link) { return link.st_uid == geteuid() || link.st_uid == 0; }

// The effective group is tested by itself because getgroups need not list it. The first getgroups
// call only asks for the count; if the second fails, its -1 skips the loop and the answer is
// false.
bool InGroup(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  }
  return false;
}

// The descriptor a path names by number: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N,
// directly or through one link (/dev/stdout is a link to /proc/self/fd/1).
std::optional<int> DescriptorNamed(const fs::path& path) {
  for (int hop = 0; hop < 2; ++hop) {
    // Normalised as text, so "/dev//fd/./3" is recognised as "/dev/fd/3".
    const std::string text = path.lexically_normal().string();
    if (text == "/dev/stdout") return STDOUT_FILENO;
    if (text == "/dev/stderr") return STDERR_FILENO;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
      // Digits only, and at most five of them, so that stoi can neither throw nor overflow.
      if (text.starts_with(prefix) && text.size() > prefix.size() &&
          text.find_first_not_of("0123456789", prefix.size()) == std::string::npos &&
          text.size() - prefix.size() < 6) {
        return std::stoi(text.substr(prefix.size()));
      }
    }
    std::error_code error;
    if (hop > 0 || !fs::is_symlink(path, error)) break;
    fs::path next = fs::read_symlink(path, error);
    if (error) break;
    return next.is_absolute() ? DescriptorNamed(next) : std::nullopt;
  }
  return std::nullopt;
}

// Follows `given` one name at a time, as the kernel would, but takes a link only when it is the
// user's own or root's. `real` gets the path with every link resolved; `missing` counts its last
// names that do not exist yet (the folders to make, then the file).
std::string Follow(const fs::path& given, fs::path& real, int& missing) {
  std::error_code error;
  const fs::path absolute = given.is_absolute() ? given : fs::current_path(error) / given;
  if (error) return error.message();
  std::deque<std::string> names;
  for (const fs::path& part : absolute.relative_path()) names.push_back(part.string());
  real = "/";
  missing = 0;
  int links = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Stepping back out of a missing folder uncounts it: in /a/new/../f the count returns to 0
      // and f is looked up on disk again. Since `real` holds no links, its textual parent is the
      // true one.
      if (missing > 0) --missing;
      real = real.parent_path();
      continue;
    }
    const fs::path next = real / name;
    // Below a missing name nothing can exist, so the rest is only counted: where /out is empty,
    // /out/a/b.csv ends with missing = 2.
    if (missing > 0) {
      real = next;
      ++missing;
      continue;
    }
    struct stat info {};
    if (lstat(next.c_str(), &info) != 0) {
      if (errno != ENOENT) return SystemReason(errno);
      real = next;
      missing = 1;
      continue;
    }
    if (S_ISLNK(info.st_mode)) {
      if (!Trusted(info)) {
        const bool last = std::none_of(names.begin(), names.end(),
                                       [](const std::string& n) { return !n.empty() && n != "."; });
        return (last ? "is a link" : "goes through the link " + next.string() + ",") +
               std::string(" owned by another user (uid ") + std::to_string(info.st_uid) +
               "): a link is followed only when it is your own or root's";
      }
      // Ends a cycle of links too, which would otherwise refill the queue for ever.
      if (++links > kMostLinks) return SystemReason(ELOOP);
      const fs::path target = fs::read_symlink(next, error);
      if (error) return error.message();
      std::vector<std::string> parts;
      for (const fs::path& part : target.relative_path()) parts.push_back(part.string());
      names.insert(names.begin(), parts.begin(), parts.end());
      // A relative target goes on from `real`, which is still the folder holding the link because
      // `next` was not stored in it.
      if (target.is_absolute()) real = "/";
      continue;
    }
    const bool more = std::any_of(names.begin(), names.end(),
                                  [](const std::string& n) { return !n.empty() && n != "."; });
    if (more && !S_ISDIR(info.st_mode)) return SystemReason(ENOTDIR);
    real = next;
  }
  return {};
}

// A regular file there now: replaced only where the user could write to it and its owner, group,
// mode and links are kept.
std::string CheckReplaceable(const fs::path& target, const struct stat& info) {
  // Opened only to read the attribute flags. A file that cannot be opened, or a file system
  // without such flags, is no refusal: `known` stays false and the checks below decide.
  const int fd = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    int flags = 0;
    const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    close(fd);
    if (known && (flags & FS_IMMUTABLE_FL) != 0) return "the file is immutable (chattr +i)";
    if (known && (flags & FS_APPEND_FL) != 0) return "the file is append-only (chattr +a)";
  }
  // AT_EACCESS asks for the effective user, where a plain access check would use the real one.
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES) {
      return "the file is read-only for you (mode " + Octal(info.st_mode) + "), so it is not " +
             "replaced";
    }
    return SystemReason(errno);
  }
  // A rename moves one name only: with two links, the other name would keep the old contents.
  if (info.st_nlink > 1) {
    return "the file has " + std::to_string(info.st_nlink) +
           " hard links, which replacing it would part, so it is not replaced";
  }
  // Root is exempt here and for the group below, as it can give the new file any owner and group.
  if (geteuid() != 0 && info.st_uid != geteuid()) {
    return "the file belongs to another user (uid " + std::to_string(info.st_uid) +
           "); replacing it would make it yours";
  }
  if (geteuid() != 0 && !InGroup(info.st_gid)) {
    return "the file belongs to group " + std::to_string(info.st_gid) +
           ", which you are not in; replacing it would change its group";
  }
  // The replacement is a new entry in the folder, so the folder must be writable and searchable as
  // well as the file.
  const fs::path folder = target.parent_path();
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return "its folder " + folder.string() + ": " + SystemReason(errno);
  return {};
}

std::string IdText(const struct stat& info) {
  return "id:" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

}  // namespace

std::string SystemReason(int error) { return std::generic_category().message(error); }

FileId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// Valid once Resolve has succeeded. A descriptor is identified by the file behind it, so
// /dev/stdout redirected to out.csv equals out.csv itself.
std::string Destination::Identity() const {
  if (kind != Kind::New) return IdText(existing);
  // Not there yet: its folder, every link resolved, and its name, the same before the folder is
  // made and after.
  return "new:" + (folder / name).string();
}

// Uses the same text form as Destination::Identity, so that the two can be compared.
std::string InputIdentity(const fs::path& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 ? IdText(info) : std::string();
}

std::string Resolve(const fs::path& path, Destination& destination) {
  destination = Destination{};
  if (path.empty()) return "no file name";
  // Must come before Follow, which would resolve the descriptor's link to the file behind it and
  // have that file replaced instead of written through the open descriptor.
  if (const std::optional<int> fd = DescriptorNamed(path)) {
    destination.kind = Destination::Kind::Descriptor;
    destination.descriptor = *fd;
    if (fstat(*fd, &destination.existing) != 0) return SystemReason(errno);
    if (S_ISBLK(destination.existing.st_mode))
      return "is a block device (a disk or a partition), which corvane-sim never writes";
    return {};
  }
  fs::path real;
  int missing = 0;
  if (std::string reason = Follow(path, real, missing); !reason.empty()) return reason;
  const std::string name = real.filename().string();
  if (name.empty() || name == "." || name == "..") return "is a folder";
  if (name.size() > NAME_MAX) {
    return "the file name is " + std::to_string(name.size()) + " bytes long, more than the " +
           std::to_string(NAME_MAX) + " a folder takes";
  }
  // PATH_MAX counts the terminating null, hence >= here but > for NAME_MAX above.
  if (real.string().size() >= PATH_MAX) return "the path is longer than the system takes";
  destination.folder = real.parent_path();
  destination.name = name;
  // Nothing to stat in this case: `existing` stays zeroed, and only the folder is checked.
  if (missing > 0) {
    destination.kind = Destination::Kind::New;
    if (std::string reason = CheckOutputFolder(destination.folder); !reason.empty())
      return "its folder " + destination.folder.string() + ": " + reason;
    return {};
  }
  struct stat& info = destination.existing;
  // Follow has resolved the links, so one found here was put there since; it is refused below as
  // not a regular file.
  if (lstat(real.c_str(), &info) != 0) return SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return "is a folder";
  if (S_ISBLK(info.st_mode))
    return "is a block device (a disk or a partition), which corvane-sim never writes";
  if (S_ISSOCK(info.st_mode)) return "is a socket";
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
    destination.kind = Destination::Kind::InPlace;
    // Written in place, it hands the output to whoever holds its other end: a FIFO another user
    // made in a shared folder would stall the run until its owner reads it, and then get it.
    if (!Trusted(info)) {
      return std::string(S_ISFIFO(info.st_mode) ? "is a named pipe" : "is a character device") +
             " owned by another user (uid " + std::to_string(info.st_uid) +
             "): a pipe or a device is written only when it is your own or root's";
    }
    if (faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) return SystemReason(errno);
    return {};
  }
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  destination.kind = Destination::Kind::Replace;
  return CheckReplaceable(real, info);
}

std::string ResolveFolder(const fs::path& folder, fs::path& real) {
  if (folder.empty()) return "no folder name";
  int missing = 0;
  if (std::string reason = Follow(folder, real, missing); !reason.empty()) return reason;
  // `missing` is not needed here: the folder check is given the resolved path whether or not it
  // exists yet.
  return CheckOutputFolder(real);
}

}  // namespace sim::output
