#include "InputBox.h"

namespace simhost {

std::optional<bool> InputBox::Answer(std::string_view text) {
  if (!open_) return std::nullopt;
  InputBoxRequest request = std::move(*open_);
  open_.reset();  // the callback may open a new box
  const std::string typed(text);
  const int id = 1;  // the box's id: any pointer the callback may ignore
  return request.callback(const_cast<int*>(&id), typed.c_str(), request.userData);
}

}  // namespace simhost
