// The folders a run writes into: checked before anything is written, made when missing, and
// removed again, when the run fails, if this run made them and they are empty.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace simhost::app {

// Empty when `folder` is a folder that takes new files, or can be made; otherwise what is wrong,
// without the path. Creates nothing.
std::string CheckOutputFolder(const std::filesystem::path& folder);

class MadeFolders {
 public:
  // Makes `folder` and any missing parents; false with the reason when that fails.
  bool Make(const std::filesystem::path& folder, std::string& reason);
  // Removes the folders made, the deepest first, each only while it is empty.
  void RemoveEmpty();

 private:
  std::vector<std::filesystem::path> made_;  // parents first
};

}  // namespace simhost::app
