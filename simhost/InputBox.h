// The host's text input box, as the released hosts have it: one box for the whole host, with a
// 256-character buffer. Confirming it (Enter) calls the module's callback with the box itself as
// the first argument; a callback that answers false keeps the box open with the text as typed,
// for the pilot to edit or cancel. Cancelling (Esc) calls nothing. Opening a box while one is open
// closes the first without calling it.
#pragma once

#include <cstddef>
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
  // What the box holds now: the initial text when it opens, the text as typed after a refusal.
  std::string text;
  int refusals = 0;  // answers the callback refused while this box stayed open
};

class InputBox {
 public:
  // The host's buffer, terminator included: at most 255 characters can be typed.
  static constexpr std::size_t kBufferSize = 256;

  void Open(InputBoxRequest request);
  const std::optional<InputBoxRequest>& Current() const { return open_; }
  bool IsOpen() const { return open_.has_value(); }
  unsigned OpenedCount() const { return opened_; }  // boxes opened so far, each new one counted

  // Confirms the box with `text` (any bytes, cut to what the buffer holds; a NUL follows them).
  // Returns the callback's result, or nothing when no box was open. Accepted, the box closes;
  // refused, it stays open holding `text`.
  std::optional<bool> Answer(std::string_view text);
  // Esc: the box closes and nothing is called.
  void Cancel() { open_.reset(); }

 private:
  std::optional<InputBoxRequest> open_;
  unsigned opened_ = 0;  // boxes opened so far: tells whether a callback opened a new one
  char buffer_[kBufferSize] = {};
};

}  // namespace simhost
