/*
 * Has the caller fill a temporary file, then renames it over the target, so the target is never
 * seen half written.
 */
#include "WholeFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace validate {

bool WriteWhole(const std::string& path, const std::function<bool(const std::string&)>& write,
                std::string& error) {
  // The temporary file lies beside the target because a rename cannot cross file systems.
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write " + path;
    return false;
  }
  ::close(fd);
  const std::string temporary = name.data();
  // A failed write skips the rename, leaving an existing target untouched.
  if (!write(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace validate
