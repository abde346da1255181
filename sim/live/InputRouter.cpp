#include "InputRouter.h"

#include <algorithm>

#include "KeyCodes.h"

namespace sim::live {

using scenario::Event;
using scenario::EventKind;
using simhost::InputBox;

namespace {

constexpr int kSpeeds[] = {1, 10, 100, 1000};

Event EventOf(EventKind kind, const std::string& display) {
  Event event;
  event.kind = kind;
  event.display = display;
  return event;
}

// Keys the host keeps for itself: it gives them to no display, with Shift or without.
bool HostsOwnKey(std::uint32_t key) {
  return key == usage::kEscape || key == usage::kF1 || key == usage::kF2 || key == usage::kGrave;
}

bool SameMark(const std::optional<ButtonMark>& a, const std::optional<ButtonMark>& b) {
  return a.has_value() == b.has_value() && (!a || (a->panel == b->panel && a->button == b->button));
}

// The key to the display of the panel at `panel`, as the host's key code; nothing for a key the
// host has no code for, or a panel that is not there.
void KeyTo(const LiveLayout& layout, std::size_t panel, std::uint32_t key, Routed& routed) {
  const std::optional<std::uint32_t> code = HostKeyCode(key);
  if (!code || panel >= layout.panels.size()) return;
  Event event = EventOf(EventKind::Key, layout.panels[panel].display);
  event.key = *code;
  routed.asked.push_back(std::move(event));
}

}  // namespace

Routed InputRouter::Route(const Input& input, const LiveLayout& layout, InputBox& box) {
  Routed routed;
  switch (input.kind) {
    case Input::Kind::Quit:
      routed.command = PilotCommand::Close;
      break;
    case Input::Kind::Press:
      Press(input, layout, routed);
      break;
    case Input::Kind::Release:
      if (pressed_) routed.redraw = true;
      pressed_.reset();
      break;
    case Input::Kind::Motion:
      routed.redraw = Point(input.x, input.y, layout);
      break;
    case Input::Kind::Key:
      Key(input, layout, box, routed);
      break;
    case Input::Kind::Text:
      if (boxShown_) Type(input.text, box, routed);
      break;
    case Input::Kind::Exposed:
    case Input::Kind::Resized:
    case Input::Kind::Hidden:
    case Input::Kind::Shown:
      break;  // the window's own, not the pilot's
  }
  return routed;
}

void InputRouter::Press(const Input& input, const LiveLayout& layout, Routed& routed) {
  if (boxShown_) {
    // As in the host, a click anywhere, with either button, closes the box and calls nothing:
    // recorded as the box cancelled.
    routed.asked.push_back(EventOf(EventKind::Answer, {}));
    return;
  }
  if (input.right) return;  // the display's buttons are the left button's
  const std::optional<Hit> hit = HitAt(layout, input.x, input.y);
  if (!hit) return;
  const PanelPlace& place = layout.panels[hit->panel];
  Select(place.id, routed);
  if (!hit->button) return;
  pressed_ = ButtonMark{hit->panel, *hit->button};
  routed.redraw = true;
  Event press = EventOf(EventKind::Button, place.display);
  press.button = *hit->button;
  press.flags = 1;  // the host's press event
  routed.asked.push_back(std::move(press));
}

bool InputRouter::Point(int x, int y, const LiveLayout& layout) {
  pointer_.reset();
  if (x >= 0 && y >= 0) pointer_ = {x, y};
  std::optional<ButtonMark> over;
  if (pointer_ && !boxShown_) {
    const std::optional<Hit> hit = HitAt(layout, x, y);
    if (hit && hit->button) over = ButtonMark{hit->panel, *hit->button};
  }
  if (SameMark(over, hovered_)) return false;
  hovered_ = over;
  return true;
}

bool InputRouter::Repoint(const LiveLayout& layout) {
  return pointer_ && Point(pointer_->first, pointer_->second, layout);
}

void InputRouter::Key(const Input& input, const LiveLayout& layout, InputBox& box, Routed& routed) {
  if (input.ctrl) {
    if (input.usage == usage::kQ) routed.command = PilotCommand::Quit;
    return;  // the host keeps the Ctrl keys for itself
  }
  if (boxShown_) {
    BoxKey(input, box, routed);
    return;
  }
  if (input.usage == usage::kEscape && help_) {
    help_ = false;
    routed.redraw = true;
    return;
  }
  if (HostsOwnKey(input.usage)) return;
  if (input.shift != Shift::None) {
    // As the host gives keys: left Shift to its first display, right Shift to its second.
    KeyTo(layout, input.shift == Shift::Left ? 0 : 1, input.usage, routed);
    return;
  }
  switch (input.usage) {
    case usage::k1:
    case usage::k2:
    case usage::k3:
    case usage::k4:
      routed.command = PilotCommand::Speed;
      routed.speed = kSpeeds[input.usage - usage::k1];
      return;
    case usage::kSpace:
    case usage::kPause:
      routed.command = PilotCommand::TogglePause;
      return;
    case usage::kTab:
      if (!layout.panels.empty()) {
        const std::optional<std::size_t> at = SelectedIndex(layout);
        Select(layout.panels[at ? (*at + 1) % layout.panels.size() : 0].id, routed);
      }
      return;
    case usage::kF12:
      // A picture of every display, as a scenario's paint makes one.
      for (const PanelPlace& place : layout.panels)
        routed.asked.push_back(EventOf(EventKind::Paint, place.display));
      return;
    case usage::kH:
      help_ = !help_;
      routed.redraw = true;
      return;
    default:
      break;
  }
  if (const std::optional<std::size_t> at = SelectedIndex(layout))
    KeyTo(layout, *at, input.usage, routed);
}

// The open box takes every key, as the host's does; no key reaches a display meanwhile.
void InputRouter::BoxKey(const Input& input, InputBox& box, Routed& routed) {
  if (!box.IsOpen()) return;
  const std::uint32_t key = input.usage;
  // Enter and Esc act only without Shift, Ctrl or Alt (the Ctrl keys never come here).
  const bool plain = input.shift == Shift::None && !input.alt && !input.ctrl;
  if (key == usage::kReturn || key == usage::kKeypadEnter || key == usage::kEscape) {
    if (!plain) return;
    Event answer = EventOf(EventKind::Answer, {});
    if (key != usage::kEscape) answer.text = box.Current()->text;
    routed.asked.push_back(std::move(answer));
    return;
  }
  static constexpr std::pair<std::uint32_t, InputBox::Key> kEditKeys[] = {
      {usage::kLeft, InputBox::Key::Left},           {usage::kRight, InputBox::Key::Right},
      {usage::kHome, InputBox::Key::Home},           {usage::kEnd, InputBox::Key::End},
      {usage::kBackspace, InputBox::Key::Backspace}, {usage::kDelete, InputBox::Key::Delete},
  };
  for (const auto& [code, edit] : kEditKeys) {
    if (code != key) continue;
    const std::string before = box.Current()->text;
    box.Press(edit);
    if (box.Current()->text != before) boxRefused_ = false;  // edited: a new answer to give
    routed.redraw = true;
  }
}

void InputRouter::Type(const std::string& text, InputBox& box, Routed& routed) {
  const std::string before = box.IsOpen() ? box.Current()->text : std::string();
  box.Type(text);  // the host's box: what it does not take is ignored
  if (box.IsOpen() && box.Current()->text != before) boxRefused_ = false;
  routed.redraw = true;
}

void InputRouter::Select(int id, Routed& routed) {
  if (id == selected_) return;
  selected_ = id;
  routed.reselected = true;
}

std::optional<std::size_t> InputRouter::SelectedIndex(const LiveLayout& layout) const {
  for (std::size_t i = 0; i < layout.panels.size(); ++i) {
    if (layout.panels[i].id == selected_) return i;
  }
  return std::nullopt;
}

void InputRouter::DisplaysChanged(const std::vector<DisplaySize>& displays) {
  hovered_.reset();
  pressed_.reset();
  const bool open = std::any_of(displays.begin(), displays.end(),
                                [&](const DisplaySize& d) { return d.id == selected_; });
  if (!open && !displays.empty()) selected_ = displays.front().id;
}

BoxChange InputRouter::SyncBox(const InputBox& box) {
  BoxChange change;
  if (!box.IsOpen()) {
    if (boxShown_) {
      boxShown_ = false;
      boxRefused_ = false;
      change.typing = false;
      change.redraw = true;
    }
    return change;
  }
  const simhost::InputBoxRequest& open = *box.Current();
  if (!boxShown_ || box.OpenedCount() != boxOpened_) {
    // A box of its own: the host closed any other without calling it.
    if (!boxShown_) change.typing = true;
    boxShown_ = true;
    boxOpened_ = box.OpenedCount();
    boxRefusals_ = open.refusals;
    boxRefused_ = false;
    hovered_.reset();
    pressed_.reset();
    change.redraw = true;
  } else if (open.refusals != boxRefusals_) {
    // Refused: the host keeps the box open with the text as typed, for the pilot to edit.
    boxRefusals_ = open.refusals;
    boxRefused_ = true;
    change.redraw = true;
  }
  return change;
}

InputMarks InputRouter::Marks(const LiveLayout& layout) const {
  return {SelectedIndex(layout), hovered_, pressed_, boxShown_, boxRefused_, help_};
}

}  // namespace sim::live
