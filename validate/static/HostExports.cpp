/*
 * Looks a decorated name up by binary search, which relies on HostExportNames being sorted.
 */
#include "HostExports.h"

#include <algorithm>

namespace validate::static_check {

bool HostExports(Arch arch, std::string_view decoratedName) {
  const auto names = HostExportNames(arch);
  return std::binary_search(names.begin(), names.end(), decoratedName);
}

}  // namespace validate::static_check
