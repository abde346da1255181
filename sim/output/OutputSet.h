// All the outputs of one run, written the one way docs/outputs.md describes: each is checked when
// it is reserved (before anything is written), prepared beside its destination or in memory, and
// only when the whole run is done are they committed together: first what goes in place (a
// device, a named pipe, standard output), which can still fail, then every temporary file renamed
// onto its name, with the signals held off. A set destroyed before its commit (a failed run, an
// exception) removes its temporary files and the empty folders it made; a signal does the same
// (SignalCleanup.h). No output may be an input of the run or another of its outputs: files are
// compared by device and inode, or by their real path (every link resolved) while they do not
// exist.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Destination.h"
#include "OutputError.h"
#include "OutputFile.h"
#include "OutputFolder.h"

namespace sim::output {

class OutputSet {
 public:
  OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;
  ~OutputSet();

  // A file the run reads (the scenario, the module): no output may be it. `what` names it in
  // messages ("the scenario").
  void AddInput(const std::filesystem::path& path, const std::string& what);

  // Checks that `path` can take the output `what` ("the transcript", "the picture") and holds its
  // place against other outputs; reserving one path twice for the same `what` is one reservation.
  // Throws OutputError ("PATH: cannot write WHAT: REASON"). Creates nothing.
  void Reserve(const std::filesystem::path& path, const std::string& what);
  // Checks `folder` as a folder for the outputs `what` ("the pictures"): throws OutputError
  // ("FOLDER: cannot hold WHAT: REASON").
  void CheckFolder(const std::filesystem::path& folder, const std::string& what);
  // Makes `folder` where it is missing (removed again unless the set commits).
  void MakeFolder(const std::filesystem::path& folder, const std::string& what);

  // Reserves `path` and opens it for writing. Throws OutputError.
  OutputFile& Open(const std::filesystem::path& path, const std::string& what);

  // Commits every output opened. Throws OutputError naming the first that failed; what was
  // committed before it stays (only a rename can fail there, after every write has succeeded).
  void Commit();

  // A live session's outputs, which keep what can be written rather than all or nothing.
  // Gives `file` up now: its temporary file is removed at once (a full disk gets its room back),
  // and it is never committed; `reason` says why, unless a write of its own failed first.
  void Abandon(OutputFile& file, const std::string& reason);
  // Starts `file` again from nothing, in a new temporary file: false with its Failure() when that
  // cannot be had.
  bool Restart(OutputFile& file);
  // Gives up the last output opened that has not failed or been given up, other than `keep`, to
  // make room for it; false when there is none.
  bool GiveUpOneFor(const OutputFile& keep);
  // Commits every output that can be committed, each on its own: one that fails, or has failed or
  // been given up before, is taken back and named in the lines returned ("PATH: cannot write
  // WHAT: REASON"); the others stay. Never throws for an output.
  std::vector<std::string> CommitWhatCan();

 private:
  struct Reservation {
    std::string what;
    std::filesystem::path given;
    bool shareable;  // a character device: /dev/null may take two outputs
  };
  // `resolved` is where `path` is looked up (the same, or through a held folder's descriptor).
  Destination Check(const std::filesystem::path& path, const std::string& what,
                    const std::filesystem::path& resolved);
  int FolderFd(const std::filesystem::path& folder, const OutputFile& file);
  // `path` through the descriptor of the folder MakeFolder made or found for it, when its folder
  // is one of those: the outputs go into the folder the run opened, whatever the path names now.
  std::filesystem::path ThroughHeldFolder(const std::filesystem::path& path) const;

  std::map<std::string, std::pair<std::string, std::filesystem::path>> inputs_;  // by identity
  std::map<std::string, Reservation> reserved_;                                  // by identity
  std::deque<std::unique_ptr<OutputFile>> files_;                                // opened, in order
  std::map<std::filesystem::path, int> folderFds_;
  std::map<std::filesystem::path, int> heldFolders_;  // by the path given, made absolute
  MadeFolders made_;
  bool committed_ = false;
};

}  // namespace sim::output
