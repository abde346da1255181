// The host's text input box, as the released hosts have it: one box for the whole host, with a
// buffer of 256 characters and their terminator. While it is open it takes every key: no key
// reaches a display. It takes printable characters and the space, up to 256 of them, and ignores
// every other; Left, Right, Home, End, Backspace and Delete edit, and Enter and Esc act only
// without Shift, Ctrl or Alt. Enter calls the module's callback with the box itself as the first
// argument and the host's own buffer; a callback that answers false keeps the box open with the
// text as typed, for the pilot to edit or cancel. Esc, a mouse click anywhere, and opening another
// box close it without calling anything.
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
  std::size_t cursor = 0;  // where the next character goes, 0 ... text.size()
  int refusals = 0;        // answers the callback refused while this box stayed open
};

// The modifier keys held with a key.
struct InputBoxModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class InputBox {
 public:
  static constexpr std::size_t kMaxCharacters = 256;
  static constexpr std::size_t kBufferSize = kMaxCharacters + 1;  // with the terminator

  enum class Key { Enter, Escape, Left, Right, Home, End, Backspace, Delete };
  using Modifiers = InputBoxModifiers;

  // The initial text is copied as given, the cursor after it; one longer than the buffer holds is
  // a fault its caller reports, and only the part that fits is kept here.
  void Open(InputBoxRequest request);
  const std::optional<InputBoxRequest>& Current() const { return open_; }
  bool IsOpen() const { return open_.has_value(); }
  unsigned OpenedCount() const { return opened_; }  // boxes opened so far, each new one counted

  // Typed characters, each put in at the cursor when it is printable or a space and the box holds
  // fewer than 256; the others are ignored. Nothing without an open box.
  void Type(std::string_view characters);
  // An editing key, Enter or Esc. Enter returns the callback's result: accepted, the box closes;
  // refused, it stays open holding its text. Nothing is returned when no callback was called (no
  // box, another key, or Enter or Esc with a modifier held, which the box ignores).
  std::optional<bool> Press(Key key, Modifiers modifiers = {});
  // The pilot empties the box, types `text` and presses Enter.
  std::optional<bool> Answer(std::string_view text);
  // Esc: the box closes and nothing is called.
  void Cancel() { open_.reset(); }
  // A mouse click anywhere, with either button: the box closes and nothing is called.
  void Click() { open_.reset(); }

  // What the box takes of a typing: printable characters and spaces, at most 256 of them.
  static bool Takes(char c);

 private:
  std::optional<bool> Confirm();

  std::optional<InputBoxRequest> open_;
  unsigned opened_ = 0;  // boxes opened so far: tells whether a callback opened a new one
  char buffer_[kBufferSize] = {};
};

}  // namespace simhost
