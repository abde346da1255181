#include "InputBox.h"

namespace simhost {

std::optional<bool> InputBox::Answer(std::string_view text) {
  if (!open_) return std::nullopt;
  InputBoxRequest request = std::move(*open_);
  open_.reset();  // the callback may open a new box
  std::string typed(text);
  int id = 1;  // the box's id: any pointer the callback may ignore
  return request.callback(&id, typed.data(), request.userData);
}

}  // namespace simhost
