// corvane-sim's window, with SDL2: one window with a renderer and a streaming texture of the
// picture's size. Keys are reported by SDL's scancodes, which are the USB HID usages of the keys.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LostDisplay.h"
#include "sim/live/Window.h"

namespace simhost::live {

namespace {

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

  ~SdlWindow() override {
    if (!X11Lost().empty()) return;  // nothing is left to take down, and SDL would try
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void Show(const std::uint32_t* pixels, int width, int height, int stride) override {
    if (!X11Lost().empty()) return;
    if (texture_ == nullptr || width != width_ || height != height_) Resize(width, height);
    SDL_UpdateTexture(texture_, nullptr, pixels, stride);
    Copy();
    SDL_RenderPresent(renderer_);
    if (!shown_) {
      // Centred at its own size, which it has only now.
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      SDL_ShowWindow(window_);
      shown_ = true;
    }
  }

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
      if (!SDL_WaitEventTimeout(&event, left)) return false;
      // Events of no interest (a key let go, the pointer moving) are passed over, however many
      // stand before the next one that counts: with no time left, until the queue is empty.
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
    switch (input.kind) {
      case Input::Kind::Quit:
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        break;
      case Input::Kind::Press:
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = input.x;
        event.button.y = input.y;
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        break;
      case Input::Kind::Key: {
        event.key.windowID = windowId;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(input.usage);
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        event.key.keysym.mod = input.ctrl ? KMOD_LCTRL : KMOD_NONE;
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
        for (std::size_t at = 0; at < input.text.size(); at += 31) {
          std::memset(&event, 0, sizeof event);
          event.type = SDL_TEXTINPUT;
          event.text.windowID = windowId;
          const std::string piece = input.text.substr(at, 31);
          std::memcpy(event.text.text, piece.data(), piece.size());
          SDL_PushEvent(&event);
        }
        break;
      case Input::Kind::Exposed:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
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

 private:
  void Resize(int width, int height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_SetWindowSize(window_, width, height);
    // Input and drawing stay in the picture's pixels even where the window gets another size.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    width_ = width;
    height_ = height;
  }

  void Copy() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }

  static bool Translate(const SDL_Event& event, Input& input) {
    input = Input{};
    switch (event.type) {
      case SDL_QUIT:
        input.kind = Input::Kind::Quit;
        return true;
      case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_EXPOSED &&
            event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
          return false;
        input.kind = Input::Kind::Exposed;
        return true;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        input.kind = Input::Kind::Press;
        input.x = event.button.x;
        input.y = event.button.y;
        return true;
      case SDL_KEYDOWN:
        if (event.key.repeat != 0) return false;
        input.kind = Input::Kind::Key;
        input.usage = static_cast<std::uint32_t>(event.key.keysym.scancode);
        input.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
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
  int width_ = 0;
  int height_ = 0;
  bool shown_ = false;
};

// Starts SDL's video on the desktop the environment names: Wayland's when WAYLAND_DISPLAY is set,
// X's when DISPLAY is. Left to itself, SDL would fall back to its offscreen driver, a window that
// nobody sees, and the Wayland client library would complain on stderr when there is none. A
// driver named in SDL_VIDEODRIVER is SDL's own choice and is left to it.
bool StartVideo(std::string& error) {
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

}  // namespace simhost::live

extern "C" __attribute__((visibility("default"))) simhost::live::Window* corvane_open_window(
    const char* title, std::string* error) {
  // The picture is copied pixel for pixel: no smoothing where SDL has to scale it.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!simhost::live::StartVideo(*error)) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 64,
                                        64, SDL_WINDOW_HIDDEN);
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
  SDL_StopTextInput();  // keys are keys until a text box opens
  simhost::live::WatchX11(window);
  return new simhost::live::SdlWindow(window, renderer);
}
