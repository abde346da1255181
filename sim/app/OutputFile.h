// One output of a run (a picture, the transcript), written so that nothing already there is lost:
//
// - a new file, or a regular file there now, is written under a temporary name beside it and
//   takes its name only when the run commits it, so a failed run leaves the old one as it was;
// - a device, a FIFO or a socket (/dev/null, /dev/full, a named pipe) is written in place and
//   kept: it is never replaced by a file;
// - /dev/stdout, /dev/stderr and /dev/fd/N write to the descriptor this program already has, so
//   that `>>` appends and a pipe stays a pipe;
// - a link is followed: the file it leads to is written, and the link stays.
// A folder is refused. Write failures keep the system's reason (`No space left on device`).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace simhost::app {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile() { Abandon(); }

  // Empty when `path` can take an output; otherwise what is wrong with it, without the path.
  // Creates nothing.
  static std::string Check(const std::filesystem::path& path);

  // False with the reason (without the path) when the output cannot be opened.
  bool Open(const std::filesystem::path& path, std::string& reason);
  // False once any write has failed; Reason() says why.
  bool Write(const void* data, std::size_t size);
  // Closes the file; false with the reason when a write or the close failed.
  bool Close(std::string& reason);
  // Gives a closed temporary file its name; nothing to do for one written in place.
  bool Commit(std::string& reason);
  // Removes the temporary file, if there is one; what was written in place stays.
  void Abandon();

  const std::filesystem::path& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path path_;       // the name the user gave
  std::filesystem::path target_;     // where it ends up: the link followed
  std::filesystem::path temporary_;  // empty when written in place
  int fd_ = -1;
  bool ownsFd_ = false;  // false for a descriptor this program had already (stdout)
  std::string reason_;
};

}  // namespace simhost::app
