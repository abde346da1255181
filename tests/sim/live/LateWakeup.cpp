// Preloaded into corvane-sim --live by the live endings' test: the X server reads SDL's wakeups
// late, as it may under load. SDL wakes its own wait for events by sending an event to the
// window over a second X connection, and flushes it at once; here that connection's flushes are
// held back, so what it sent reaches the server only when SDL closes the connection at its
// shutdown, after the window is destroyed, and the server refuses it (BadWindow on X_SendEvent).
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

Display* wakeups = nullptr;  // the connection SDL sends its wakeups on

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) Status XSendEvent(Display* display, Window window,
                                                                    Bool propagate, long mask,
                                                                    XEvent* event) {
  static const auto next = Next<Status (*)(Display*, Window, Bool, long, XEvent*)>("XSendEvent");
  // Sent to the program's own window rather than to the root (which the window manager
  // protocol's messages go to): a wakeup.
  if (window != DefaultRootWindow(display)) wakeups = display;
  return next(display, window, propagate, mask, event);
}

extern "C" __attribute__((visibility("default"))) int XFlush(Display* display) {
  static const auto next = Next<int (*)(Display*)>("XFlush");
  if (display == wakeups) return 1;
  return next(display);
}
