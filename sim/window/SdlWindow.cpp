// corvane-sim's window, with SDL2: one resizable window with a renderer and a streaming texture of
// the picture's size. Keys are reported by SDL's scancodes, which are the USB HID usages of the
// keys; pointer positions in the picture's pixels, wherever the picture stands in the window.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LostDisplay.h"
#include "sim/live/Window.h"

namespace sim::window {

// The window interface the live flight drives, which this window implements.
using live::Area;
using live::Input;
using live::Picture;
using live::Shift;
using live::Window;
using live::WindowFacts;

namespace {

constexpr Uint8 kMargin[3] = {46, 48, 52};  // round a picture smaller than the window: the bezel's

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

  ~SdlWindow() override {
    if (!X11Lost().empty()) return;  // nothing is left to take down, and SDL would try
    ClosingX11();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void Show(const std::uint32_t* pixels, int width, int height, int stride) override {
    if (!X11Lost().empty()) return;
    if (texture_ == nullptr || width != width_ || height != height_) NewTexture(width, height);
    SDL_UpdateTexture(texture_, nullptr, pixels, stride);
    Copy();
    SDL_RenderPresent(renderer_);
  }

  void Fit(int width, int height) override {
    const SDL_Rect usable = UsableBounds();
    const Area room = Screen();
    const Area size{std::clamp(width, 1, std::max(room.width, 1)),
                    std::clamp(height, 1, std::max(room.height, 1))};
    // The window system may report a size asked for after a later one was asked: each of the
    // last few is the program's, not the user's.
    asked_[askedNext_++ % asked_.size()] = size;
    SDL_SetWindowSize(window_, size.width, size.height);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    int x = 0, y = 0;
    if (!shown_) {
      x = usable.x + left + (room.width - size.width) / 2;
      y = usable.y + top + (room.height - size.height) / 2;
    } else {
      // Grown, it stays where it is as far as the screen allows.
      SDL_GetWindowPosition(window_, &x, &y);
      const int leftmost = usable.x + left, topmost = usable.y + top;
      x = std::clamp(x, leftmost, std::max(leftmost, leftmost + room.width - size.width));
      y = std::clamp(y, topmost, std::max(topmost, topmost + room.height - size.height));
    }
    SDL_SetWindowPosition(window_, x, y);
    if (!shown_) {
      SDL_ShowWindow(window_);
      shown_ = true;
    }
  }

  Area Screen() override {
    const SDL_Rect usable = UsableBounds();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
      top = left = bottom = right = 0;  // not known (yet): the window manager corrects the rest
    return {usable.w - left - right, usable.h - top - bottom};
  }

  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  bool Next(Input& input, int timeoutMs) override {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMs, 0));
    for (;;) {
      if (!X11Lost().empty()) {  // the window is gone: the session ends as Ctrl+Q ends it
        input = Input{};
        input.kind = Input::Kind::Quit;
        return true;
      }
      const Uint64 now = SDL_GetTicks64();
      const int left = now < deadline ? static_cast<int>(deadline - now) : 0;
      SDL_Event event;
      // SDL waits on the X connection itself: no polling while nothing happens.
      if (!SDL_WaitEventTimeout(&event, left)) return false;
      // Events of no interest (a key let go, another mouse button) are passed over, however
      // many stand before the next one that counts: with no time left, until the queue is empty.
      if (Translate(event, input)) return true;
    }
  }

  void TypeText(bool on) override {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  int FramesPerSecond() override {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
  }

  std::string Lost() override { return X11Lost(); }

  std::string Renderer() override {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return "unknown";
    return info.name;
  }

  void Inject(const Input& input) override {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    const Uint32 windowId = SDL_GetWindowID(window_);
    const SDL_Rect at = Placement();
    // The event comes in window pixels, as the system gives it.
    const auto windowX = [&](int x) { return at.x + (width_ > 0 ? x * at.w / width_ : x); };
    const auto windowY = [&](int y) { return at.y + (height_ > 0 ? y * at.h / height_ : y); };
    switch (input.kind) {
      case Input::Kind::Quit:
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        break;
      case Input::Kind::Press:
      case Input::Kind::Release:
        event.type = input.kind == Input::Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId;
        event.button.button = input.right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.state = input.kind == Input::Kind::Press ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = windowX(input.x);
        event.button.y = windowY(input.y);
        SDL_PushEvent(&event);
        break;
      case Input::Kind::Motion:
        if (input.x < 0) {
          event.type = SDL_WINDOWEVENT;
          event.window.windowID = windowId;
          event.window.event = SDL_WINDOWEVENT_LEAVE;
        } else {
          event.type = SDL_MOUSEMOTION;
          event.motion.windowID = windowId;
          event.motion.x = windowX(input.x);
          event.motion.y = windowY(input.y);
        }
        SDL_PushEvent(&event);
        break;
      case Input::Kind::Key: {
        event.key.windowID = windowId;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(input.usage);
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        Uint16 mod = input.ctrl ? KMOD_LCTRL : KMOD_NONE;
        if (input.alt) mod |= KMOD_LALT;
        if (input.shift == Shift::Left) mod |= KMOD_LSHIFT;
        if (input.shift == Shift::Right) mod |= KMOD_RSHIFT;
        event.key.keysym.mod = mod;
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        break;
      }
      case Input::Kind::Text:
        // SDL carries typed text in pieces of at most 31 bytes.
        for (std::size_t start = 0; start < input.text.size(); start += 31) {
          std::memset(&event, 0, sizeof event);
          event.type = SDL_TEXTINPUT;
          event.text.windowID = windowId;
          const std::string piece = input.text.substr(start, 31);
          std::memcpy(event.text.text, piece.data(), piece.size());
          SDL_PushEvent(&event);
        }
        break;
      case Input::Kind::Resized:
        // As a user's drag would: a size the program did not ask for.
        SDL_SetWindowSize(window_, input.width, input.height);
        break;
      case Input::Kind::Hidden:
      case Input::Kind::Shown:
      case Input::Kind::Exposed:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = input.kind == Input::Kind::Hidden  ? SDL_WINDOWEVENT_MINIMIZED
                             : input.kind == Input::Kind::Shown ? SDL_WINDOWEVENT_RESTORED
                                                                : SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&event);
        break;
    }
  }

  Picture ReadBack() override {
    Picture picture;
    if (texture_ == nullptr) return picture;
    Copy();  // what the last Show presented, back into the frame being drawn
    SDL_GetRendererOutputSize(renderer_, &picture.width, &picture.height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, picture.pixels.data(),
                             picture.width * 4) != 0) {
      return Picture{};
    }
    for (std::uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
    return picture;
  }

  WindowFacts Facts() override {
    WindowFacts facts;
    SDL_GetWindowPosition(window_, &facts.x, &facts.y);
    SDL_GetRendererOutputSize(renderer_, &facts.size.width, &facts.size.height);
    const SDL_Rect usable = UsableBounds();
    facts.screenX = usable.x;
    facts.screenY = usable.y;
    facts.screen = {usable.w, usable.h};
    const SDL_Rect at = Placement();
    facts.pictureX = at.x;
    facts.pictureY = at.y;
    facts.picture = {at.w, at.h};
    facts.title = SDL_GetWindowTitle(window_);
    return facts;
  }

 private:
  void NewTexture(int width, int height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    width_ = width;
    height_ = height;
  }

  SDL_Rect UsableBounds() const {
    SDL_Rect usable{0, 0, 0, 0};
    const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) SDL_GetDisplayBounds(index, &usable);
    return usable;
  }

  // The picture in the window: its own size in the middle where the window is large enough,
  // which keeps every pixel as drawn; otherwise as large as fits, in the same proportions.
  SDL_Rect Placement() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (width_ <= 0 || height_ <= 0) return {0, 0, w, h};
    if (width_ <= w && height_ <= h) return {(w - width_) / 2, (h - height_) / 2, width_, height_};
    const double scale =
        std::min(static_cast<double>(w) / width_, static_cast<double>(h) / height_);
    const int shownW = std::max(1, static_cast<int>(width_ * scale));
    const int shownH = std::max(1, static_cast<int>(height_ * scale));
    return {(w - shownW) / 2, (h - shownH) / 2, shownW, shownH};
  }

  void Copy() {
    SDL_SetRenderDrawColor(renderer_, kMargin[0], kMargin[1], kMargin[2], 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect at = Placement();
    // Pixel for pixel at its own size; smoothed where scaled down, which keeps its text readable
    // longer than dropping pixels would.
    SDL_SetTextureScaleMode(
        texture_, at.w == width_ && at.h == height_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, texture_, nullptr, &at);
  }

  bool Asked(int width, int height) const {
    return std::any_of(asked_.begin(), asked_.end(), [&](const Area& size) {
      return size.width == width && size.height == height;
    });
  }

  // A window point in the picture's pixels.
  void ToPicture(int x, int y, Input& input) const {
    const SDL_Rect at = Placement();
    input.x = at.w > 0 ? (x - at.x) * std::max(width_, 1) / at.w : x;
    input.y = at.h > 0 ? (y - at.y) * std::max(height_, 1) / at.h : y;
    if (x < at.x) input.x = -1;  // left of the picture: no pixel of it
    if (y < at.y) input.y = -1;
  }

  bool Translate(const SDL_Event& event, Input& input) const {
    input = Input{};
    switch (event.type) {
      case SDL_QUIT:
        input.kind = Input::Kind::Quit;
        return true;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
            input.kind = Input::Kind::Exposed;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (Asked(event.window.data1, event.window.data2)) {
              input.kind = Input::Kind::Exposed;  // the size the program asked for
            } else {
              input.kind = Input::Kind::Resized;
              input.width = event.window.data1;
              input.height = event.window.data2;
            }
            return true;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            input.kind = Input::Kind::Hidden;
            return true;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            input.kind = Input::Kind::Shown;
            return true;
          case SDL_WINDOWEVENT_LEAVE:
            input.kind = Input::Kind::Motion;
            input.x = input.y = -1;
            return true;
          default:
            return false;
        }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
          return false;
        input.kind = event.type == SDL_MOUSEBUTTONDOWN ? Input::Kind::Press : Input::Kind::Release;
        input.right = event.button.button == SDL_BUTTON_RIGHT;
        ToPicture(event.button.x, event.button.y, input);
        return true;
      case SDL_MOUSEMOTION:
        input.kind = Input::Kind::Motion;
        ToPicture(event.motion.x, event.motion.y, input);
        return true;
      case SDL_KEYDOWN:
        if (event.key.repeat != 0) return false;
        input.kind = Input::Kind::Key;
        input.usage = static_cast<std::uint32_t>(event.key.keysym.scancode);
        input.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        input.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        input.shift = (event.key.keysym.mod & KMOD_LSHIFT) != 0   ? Shift::Left
                      : (event.key.keysym.mod & KMOD_RSHIFT) != 0 ? Shift::Right
                                                                  : Shift::None;
        return true;
      case SDL_TEXTINPUT:
        input.kind = Input::Kind::Text;
        input.text = event.text.text;
        return true;
      default:
        return false;
    }
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;  // the picture's
  int height_ = 0;
  std::array<Area, 4> asked_{};  // the sizes the program asked for last: any other is the user's
  std::size_t askedNext_ = 0;
  bool shown_ = false;
};

// Starts SDL's video on the desktop the environment names: Wayland's when WAYLAND_DISPLAY is set,
// X's when DISPLAY is. Left to itself, SDL would fall back to its offscreen driver, a window that
// nobody sees, and the Wayland client library would complain on stderr when there is none. A
// driver named in SDL_VIDEODRIVER is SDL's own choice and is left to it.
bool StartVideo(std::string& error) {
  HoldX11Handlers();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && *chosen != '\0') {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  std::vector<std::pair<const char*, const char*>> desktops;  // driver, the variable naming it
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  if (wayland != nullptr && *wayland != '\0') desktops.emplace_back("wayland", "WAYLAND_DISPLAY");
  if (x != nullptr && *x != '\0') desktops.emplace_back("x11", "DISPLAY");
  error.clear();
  for (const auto& [driver, variable] : desktops) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    if (!error.empty()) error += "; ";
    error += std::string(variable) + "=" + std::getenv(variable) + ": " + SDL_GetError();
    SDL_Quit();
  }
  if (error.empty()) error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

}  // namespace

}  // namespace sim::window

extern "C" __attribute__((visibility("default"))) sim::live::Window* corvane_open_window(
    const char* title, std::string* error) {
  if (!sim::window::StartVideo(*error)) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 64,
                                        64, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    *error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // No vsync: the program paces its frames itself, so a present returns when it is done.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    *error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 160, 120);
  SDL_StopTextInput();  // keys are keys until a text box opens
  sim::window::WatchX11(window);
  return new sim::window::SdlWindow(window, renderer);
}
