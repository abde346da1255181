#include "InputBox.h"

#include <algorithm>
#include <cstring>

#include "CallGuard.h"

namespace simhost {

void InputBox::Open(InputBoxRequest request) {
  // The host copies the initial text into its buffer; a longer one is checked by its caller.
  if (request.initialText) request.text = request.initialText->substr(0, kBufferSize - 1);
  open_ = std::move(request);
  ++opened_;
}

std::optional<bool> InputBox::Answer(std::string_view text) {
  if (!open_) return std::nullopt;
  const std::size_t length = std::min(text.size(), kBufferSize - 1);
  std::memcpy(buffer_, text.data(), length);
  buffer_[length] = '\0';
  const unsigned before = opened_;
  const InputCallback callback = open_->callback;
  bool accepted = false;
  {
    const ModuleCall call("the input box's callback");
    accepted = callback(this, buffer_, open_->userData);
  }
  if (opened_ != before) return accepted;  // the callback opened another box: that one stays
  if (accepted) {
    open_.reset();
  } else {
    open_->text.assign(text.substr(0, length));
    ++open_->refusals;
  }
  return accepted;
}

}  // namespace simhost
