// The folders a run writes into: checked before anything is written, made when missing, and
// removed again, when the run fails or is stopped by a signal, if this run made them and they are
// empty.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sim::output {

// Empty when `folder` is a folder that takes new files, or can be made; otherwise what is wrong,
// without the path. Creates nothing.
std::string CheckOutputFolder(const std::filesystem::path& folder);

class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() { RemoveEmpty(); }

  // Makes `folder` and any missing parents; false with the reason when that fails.
  bool Make(const std::filesystem::path& folder, std::string& reason);
  // Removes the folders made, the deepest first, each only while it is empty.
  void RemoveEmpty();
  // The folders made hold the run's outputs now: they stay.
  void Keep();

 private:
  struct Made {
    std::filesystem::path path;
    int entry;  // its signal cleanup entry
  };
  std::vector<Made> made_;  // parents first
};

}  // namespace sim::output
