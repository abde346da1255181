/*
 * Keeps the one open box's text and cursor and hands the text to the module's callback on Enter.
 * Open prepares the request, which Type and the editing keys of Press then change in place; Answer
 * takes the same path as typed input. Open's cut of the initial text and the limit in Type keep
 * the text short enough for Confirm to copy it into buffer_.
 */
#include "InputBox.h"

#include <cctype>
#include <cstring>

#include "CallGuard.h"

namespace simhost {

bool InputBox::Takes(char c) {
  // isgraph is undefined for a negative value, which a plain char above 0x7F can be.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 && (std::isgraph(byte) != 0 || c == ' ');
}

void InputBox::Open(InputBoxRequest request) {
  if (request.initialText) request.text = request.initialText->substr(0, kMaxCharacters);
  request.cursor = request.text.size();
  open_ = std::move(request);
  ++opened_;
}

void InputBox::Type(std::string_view characters) {
  if (!open_) return;
  for (char c : characters) {
    // Only this character is skipped: with 255 held, typing "ab" inserts a and drops b.
    if (!Takes(c) || open_->text.size() >= kMaxCharacters) continue;
    open_->text.insert(open_->cursor, 1, c);
    ++open_->cursor;
  }
}

std::optional<bool> InputBox::Press(Key key, Modifiers modifiers) {
  if (!open_) return std::nullopt;
  std::string& text = open_->text;
  std::size_t& cursor = open_->cursor;
  const bool plain = !modifiers.shift && !modifiers.ctrl && !modifiers.alt;
  switch (key) {
    case Key::Enter:
      if (plain) return Confirm();
      break;
    case Key::Escape:
      if (plain) Cancel();
      break;
    case Key::Left:
      if (cursor > 0) --cursor;
      break;
    case Key::Right:
      if (cursor < text.size()) ++cursor;
      break;
    case Key::Home:
      cursor = 0;
      break;
    case Key::End:
      cursor = text.size();
      break;
    case Key::Backspace:
      // The cursor moves first: at 3 it erases index 2 and stays at 2.
      if (cursor > 0) text.erase(--cursor, 1);
      break;
    case Key::Delete:
      if (cursor < text.size()) text.erase(cursor, 1);
      break;
  }
  return std::nullopt;
}

std::optional<bool> InputBox::Answer(std::string_view text) {
  if (!open_) return std::nullopt;
  open_->text.clear();
  open_->cursor = 0;
  Type(text);
  return Press(Key::Enter);
}

std::optional<bool> InputBox::Confirm() {
  std::memcpy(buffer_, open_->text.data(), open_->text.size());
  buffer_[open_->text.size()] = '\0';
  // The callback can call Open, which replaces open_, so a changed count marks the box there
  // afterwards as a new one.
  const unsigned before = opened_;
  const InputCallback callback = open_->callback;
  bool accepted = false;
  {
    const ModuleCall call("the input box's callback");
    accepted = callback(this, buffer_, open_->userData);
  }
  if (opened_ != before) {
    // The callback opened a new box: the host closes it when the answer was accepted, and keeps
    // it open, as it stands, when refused.
    if (accepted) open_.reset();
    return accepted;
  }
  if (accepted) {
    open_.reset();
  } else {
    ++open_->refusals;
  }
  return accepted;
}

}  // namespace simhost
