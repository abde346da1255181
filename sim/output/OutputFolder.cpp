#include "OutputFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "SignalCleanup.h"

namespace sim::output {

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
  if (faccessat(AT_FDCWD, existing.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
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
    if (mkdir(it->c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;  // made by someone else meanwhile: not ours to remove
      reason = std::generic_category().message(errno);
      return false;
    }
    const fs::path absolute = fs::absolute(*it, error);
    made_.push_back({*it, RegisterFolder(error ? it->string() : absolute.string())});
  }
  return true;
}

void MadeFolders::RemoveEmpty() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    rmdir(it->path.c_str());  // fails, as it should, on a folder that is not empty
    Release(it->entry);
  }
  made_.clear();
}

void MadeFolders::Keep() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) Release(it->entry);
  made_.clear();
}

}  // namespace sim::output
