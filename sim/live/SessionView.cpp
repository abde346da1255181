/*
 * Keeps the last frame and rendered panel of each open display, and composes the window from them
 * when something has changed. SetDisplays comes before LayOut, which works from the sizes it
 * stored, and a size passed to Resized takes effect only at the next LayOut. TakeFrame renders a
 * single panel at the current scale; Draw then puts the stored panels together with the status,
 * marks, box and help. dirty_ links the two sides: whatever alters the picture sets it, and Draw
 * clears it after showing the result.
 */
#include "SessionView.h"

#include <algorithm>

#include "FrameChange.h"
#include "SessionText.h"
#include "sim/render/Panel.h"
#include "sim/render/PictureScale.h"
#include "simhost/Host.h"

namespace sim::live {

using simhost::Host;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  // The newline after each line keeps different splits apart: "a", "b" gives "a\nb\n", while "ab"
  // gives "ab\n".
  for (const std::string& line : lines) joined += line + '\n';
  return joined;
}

}  // namespace

SessionView::SessionView(Window& window, FrameTimer& frames, int scale)
    : window_(window), frames_(frames), scale_(scale), room_(window.Screen()) {}

void SessionView::SetDisplays(std::vector<DisplaySize> displays) {
  sizes_ = std::move(displays);
  // Dropping the entry also drops its frame and picture, so a display opened later under the same
  // id starts empty.
  std::erase_if(shown_, [&](const auto& each) {
    return std::none_of(sizes_.begin(), sizes_.end(),
                        [&](const DisplaySize& d) { return d.id == each.first; });
  });
  // Adds an entry without a frame for a new display; one already open keeps its frame and picture.
  for (const DisplaySize& size : sizes_) shown_[size.id].display = size.display;
}

void SessionView::LayOut(const std::vector<StatusPart>& longestState, int withKeys) {
  // The status lines first: how many the width needs is the same at every scale.
  statusColumns_ = live::StatusColumns(LayOutWindow(sizes_, 1, 0).width);
  stateLines_ = WrapParts(longestState, statusColumns_).size();
  keyLines_ = WrapParts(KeyParts(), statusColumns_);
  const int lines = static_cast<int>(stateLines_ + keyLines_.size());
  // The scale given at construction is a limit only until the user resizes the window; after that
  // the panels may grow to the largest scale there is.
  const int largest = userSized_ ? render::kLargestScale : scale_;
  const int scale = FittingScale(sizes_, lines, largest, room_);
  // Panel pictures are rendered at the layout's scale, so they stay usable while it is unchanged.
  // The first layout has no panels yet and counts as rescaled.
  const bool rescaled = scale != layout_.scale || layout_.panels.empty();
  layout_ = LayOutWindow(sizes_, scale, lines);
  // The old raster has the old layout's size; Draw makes a new one when it finds none.
  picture_.reset();
  dirty_ = true;
  // Must follow the assignment of layout_, whose scale RenderPicture reads.
  if (rescaled) Recaption(withKeys);
  // Until the user gives it a size, the window takes the picture's, as far as the screen allows.
  if (!userSized_) window_.Fit(layout_.width, layout_.height);
}

void SessionView::Resized(Area room) {
  userSized_ = true;
  room_ = room;
}

bool SessionView::Shown() {
  if (visible_) return false;
  visible_ = true;
  dirty_ = true;
  return true;
}

void SessionView::TakeFrame(int id, const std::string& display, frame::Frame frame, int withKeys) {
  PanelShown& shown = shown_[id];
  shown.display = display;
  // A repaint that draws what the window shows already (a paused flight) is not drawn again.
  const bool same = shown.frame && SameFrame(*shown.frame, frame);
  // Stored after the comparison, which needs the old frame, and even when equal.
  shown.frame = std::move(frame);
  if (!same) RenderPicture(id, shown, withKeys);
}

void SessionView::Recaption(int withKeys) {
  for (const DisplaySize& size : sizes_) RenderPicture(size.id, shown_[size.id], withKeys);
}

void SessionView::RenderPicture(int id, PanelShown& shown, int withKeys) {
  // A display that has not painted yet has nothing to render; its picture stays empty and Draw
  // passes a null panel for it.
  if (!shown.frame) return;
  const Clock::time_point start = Clock::now();
  const std::string caption = shown.display + (id == withKeys ? "   < keys" : "");
  shown.picture = render::RenderPanel(*shown.frame, caption, layout_.scale);
  frames_.PanelDrawn(Clock::now() - start);
  dirty_ = true;
}

bool SessionView::Showing(const std::vector<std::string>& status, const std::string& title) const {
  return Joined(status) == shownStatus_ && title == shownTitle_;
}

HelpView SessionView::Help(const std::optional<std::size_t>& withKeys) const {
  std::optional<HelpSubject> subject;
  // The index may point past the panels of the current layout, in which case the help is given
  // without a subject.
  if (withKeys && *withKeys < layout_.panels.size()) {
    const PanelPlace& place = layout_.panels[*withKeys];
    const auto shown = shown_.find(place.id);
    const frame::Frame* frame =
        shown != shown_.end() && shown->second.frame ? &*shown->second.frame : nullptr;
    subject = HelpSubject{*withKeys, place.display, place.id, frame};
  }
  return DisplayHelp(Host::Get(), subject);
}

// The host's box over the display whose module opened it, or in the middle where none did.
std::optional<InputBoxView> SessionView::Box() const {
  Host& host = Host::Get();
  if (!host.inputBox.IsOpen()) return std::nullopt;
  const simhost::InputBoxRequest& open = *host.inputBox.Current();
  // Keeps the box between 1 and 80 characters wide whatever was asked for: 0 becomes 1 and 200
  // becomes 80.
  const auto characters = static_cast<std::size_t>(std::clamp(open.visibleWidth, 1, 80));
  BoxLine line = VisibleBoxLine(open.text, open.cursor, characters);
  InputBoxView box{open.title, std::move(line.text), line.cursor, characters, std::nullopt, false};
  for (std::size_t i = 0; i < layout_.panels.size(); ++i) {
    const HostDisplay* display = host.displays.Find(layout_.panels[i].id);
    // The box's userData is matched against each display's object; should several share it, the
    // last panel wins.
    if (display != nullptr && display->object == open.userData) box.over = i;
  }
  return box;
}

void SessionView::Draw(Clock::time_point now, const std::string& title,
                       const std::vector<std::string>& status, const InputMarks& marks) {
  frames_.Begin(now);
  // Comes before the visibility test, so the title stays current while the window is hidden.
  if (title != shownTitle_) {
    window_.SetTitle(title);
    shownTitle_ = title;
  }
  if (!visible_) return;  // drawn once it can be seen again
  const std::string statusKey = Joined(status);
  if (!dirty_ && statusKey == shownStatus_) return;
  const Clock::time_point start = Clock::now();
  if (!picture_) picture_ = render::MakeRaster(layout_.width, layout_.height);
  WindowView view;
  for (const PanelPlace& place : layout_.panels) {
    const auto shown = shown_.find(place.id);
    // These point into shown_, which must not change until ComposeWindow has returned.
    view.panels.push_back(shown != shown_.end() && shown->second.picture ? &*shown->second.picture
                                                                         : nullptr);
  }
  view.withKeys = marks.withKeys;
  view.hovered = marks.hovered;
  view.pressed = marks.pressed;
  if (marks.box) {
    // Box() can still be empty here, when the host has no box open, hence the test before refused
    // is set.
    view.box = Box();
    if (view.box) view.box->refused = marks.refused;
  }
  view.status = {status, keyLines_};
  if (marks.help) view.help = Help(marks.withKeys);
  ComposeWindow(picture_->get(), layout_, view);
  const Clock::time_point drawn = Clock::now();
  cairo_surface_t* surface = picture_->get();
  window_.Show(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)),
               layout_.width, layout_.height, cairo_image_surface_get_stride(surface));
  frames_.Shown(drawn - start, Clock::now() - drawn);
  // Recorded only after Show. A call that returned early while hidden leaves both as they were, so
  // the change is still seen as pending later.
  dirty_ = false;
  shownStatus_ = statusKey;
}

}  // namespace sim::live
