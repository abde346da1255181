// Where an output goes, found from the path the user gave before anything is written, under the
// rules of docs/outputs.md:
//
// - /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name a descriptor this program has
//   already: written there, so that `>>` appends and a pipe stays a pipe;
// - every link on the way is followed only when it is the user's own or root's: a link another
//   user planted (in /tmp, or a shared folder) is refused, never written through;
// - a regular file there now is replaced (written beside it, renamed onto it) only where the user
//   could write to it, with one name only (hard links are not parted), and when its owner and
//   group can be kept;
// - a character device or a named pipe is written in place; a block device, a socket and a folder
//   are refused.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace sim::output {

// A file as the system knows it, whatever its names.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};
FileId IdOf(const struct stat& info);

struct Destination {
  enum class Kind {
    New,         // nothing there yet: made under a temporary name, renamed into place
    Replace,     // a regular file: replaced the same way, keeping its mode, owner and group
    InPlace,     // a character device or a named pipe, opened and written when committed
    Descriptor,  // a descriptor of this program's (/dev/stdout ...)
  };
  Kind kind = Kind::New;
  std::filesystem::path folder;  // every link resolved; parts of it may not exist yet (New)
  std::string name;              // the file's name in `folder`
  int descriptor = -1;           // Kind::Descriptor
  struct stat existing {};       // what is there now, unless New

  std::filesystem::path Target() const { return folder / name; }
  // Two outputs, or an output and an input, are one file when this is equal.
  std::string Identity() const;
  bool CharacterDevice() const { return kind != Kind::New && S_ISCHR(existing.st_mode); }
};

// Empty, with `destination` filled, when `path` can take an output; otherwise what is wrong with
// it, without the path. Creates nothing.
std::string Resolve(const std::filesystem::path& path, Destination& destination);

// Empty, with `real` the folder with every link resolved, when `folder` is a folder that takes
// new files or can be made (the nearest folder that exists takes new entries); otherwise what is
// wrong, without the path. Creates nothing.
std::string ResolveFolder(const std::filesystem::path& folder, std::filesystem::path& real);

// The identity of an input file (links followed, as it is read); empty when it does not exist.
std::string InputIdentity(const std::filesystem::path& path);

std::string SystemReason(int error);

}  // namespace sim::output
