// Writing one of the validator's files (the JSON report, a picture) whole or not at all.
#pragma once

#include <functional>
#include <string>

namespace validate {

// `write` fills a temporary file made anew beside `path` (a unique name, so nothing there is
// overwritten) and answers whether it wrote it all; the file is then renamed over `path`. False,
// with `error` and nothing left behind, when either step fails.
bool WriteWhole(const std::string& path, const std::function<bool(const std::string&)>& write,
                std::string& error);

}  // namespace validate
