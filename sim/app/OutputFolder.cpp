#include "OutputFolder.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace simhost::app {

namespace fs = std::filesystem;

std::string CheckOutputFolder(const fs::path& folder) {
  // A folder not made yet will be: the nearest one that exists must take a new entry.
  std::error_code error;
  fs::path existing = folder.empty() ? fs::path(".") : folder;
  while (!fs::exists(existing, error)) {
    if (!existing.has_parent_path() || existing == existing.parent_path()) {
      existing = ".";  // the first folder of a relative path goes into the current one
      break;
    }
    existing = existing.parent_path();
  }
  if (!fs::is_directory(existing, error)) {
    return existing == folder ? "not a folder" : existing.string() + " is not a folder";
  }
  if (access(existing.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = std::generic_category().message(errno);
    return existing == folder ? reason : existing.string() + ": " + reason;
  }
  return {};
}

bool MadeFolders::Make(const fs::path& folder, std::string& reason) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, error) && error) {
      reason = error.message();
      return false;
    }
    made_.push_back(*it);
  }
  return true;
}

void MadeFolders::RemoveEmpty() {
  std::error_code error;
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    if (fs::is_empty(*it, error)) fs::remove(*it, error);
  }
  made_.clear();
}

}  // namespace simhost::app
