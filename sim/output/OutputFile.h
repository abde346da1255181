// One output of a run, being written: to a file without a name in its destination's folder (a new
// or a regular file; O_TMPFILE, named with linkat only at the commit, or a hidden temporary name
// where the file system has no nameless files), or, for a device, a named pipe or a descriptor of
// this program's, to a file without a name in the temporary folder (O_TMPFILE; memory where that
// cannot be had), copied to its destination at the commit. So nothing reaches its destination
// before the whole run is done, and nothing of an unfinished run can be left: the nameless copy
// goes with the program. Made and committed by its OutputSet.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "Destination.h"

namespace sim::output {

class OutputFile {
 public:
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Abandon(); }

  // False once any write has failed; Reason() says why.
  bool Write(const void* data, std::size_t size);
  // Done writing: the temporary file is closed (its name taken only at the commit). False with
  // Reason() when a write or the close failed.
  bool Close();
  // Marks the output failed for a reason of the writer's own (an encoder out of memory): it is
  // then never committed.
  void Fail(const std::string& reason) {
    if (reason_.empty()) reason_ = reason;
  }

  // Written in place at the commit (a device, a named pipe, a descriptor), not made as a file.
  bool InPlace() const { return !Temporary(); }
  const std::filesystem::path& Path() const { return given_; }  // as the user gave it
  const std::string& What() const { return what_; }             // "the transcript" ...
  const std::string& Reason() const { return reason_; }
  // "PATH: cannot write WHAT: REASON", for the one line of a failure.
  std::string Failure() const;

 private:
  friend class OutputSet;
  OutputFile(std::filesystem::path given, std::string what, Destination destination)
      : given_(std::move(given)), what_(std::move(what)), destination_(std::move(destination)) {}

  // Opens the temporary file in the folder open as `folderFd`, or the nameless copy of an
  // output written in place; false with Reason().
  bool Open(int folderFd);
  bool OpenNamelessCopy();
  // The file without a name in its folder (O_TMPFILE); false where that cannot be had.
  bool OpenNameless(mode_t mode);
  // The file under a hidden name beside its destination, where it cannot be nameless.
  void OpenHidden(bool replacing);
  // Gives the nameless file a hidden name beside its destination; false with Reason().
  bool LinkNameless();
  bool CloseNameless();
  // Writes what was kept to its device, pipe or descriptor; false with Reason().
  bool WriteInPlace();
  bool CopyKept(int to);
  // Gives the temporary file its name; false with Reason().
  bool Rename();
  // Removes the temporary file, if there is one.
  void Abandon();
  bool Temporary() const {
    return destination_.kind == Destination::Kind::New ||
           destination_.kind == Destination::Kind::Replace;
  }

  std::filesystem::path given_;
  std::string what_;
  Destination destination_;
  int folderFd_ = -1;      // the set's, not closed here
  std::string temporary_;  // its name in the folder; empty when none exists
  int entry_ = -1;         // its signal cleanup entry
  int fd_ = -1;            // the temporary file while open
  bool nameless_ = false;  // fd_ is a file without a name, kept open until the commit
  int keptFd_ = -1;        // what goes in place at the commit, until then
  std::string reason_;
};

}  // namespace sim::output
