// The host's text input box: at most one open at a time. A test or program answers it, which
// calls the module's callback, or cancels it, which calls nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../module/host/OrbiterApi.h"

namespace simhost {

struct InputBoxRequest {
  std::string title;
  InputCallback callback = nullptr;
  std::optional<std::string> initialText;  // none when opened without one
  int visibleWidth = 0;
  void* userData = nullptr;
};

class InputBox {
 public:
  void Open(InputBoxRequest request) { open_ = std::move(request); }
  const std::optional<InputBoxRequest>& Current() const { return open_; }
  bool IsOpen() const { return open_.has_value(); }

  // Confirms the box with `text` (any bytes; a NUL is added after them). Returns the callback's
  // result, or nothing when no box was open.
  std::optional<bool> Answer(std::string_view text);
  void Cancel() { open_.reset(); }

 private:
  std::optional<InputBoxRequest> open_;
};

}  // namespace simhost
