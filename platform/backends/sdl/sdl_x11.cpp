#include "platform/backends/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace plat {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A window destroyed by another program (xdotool windowclose, a window
// manager's clean-up) or an X server that goes away would otherwise end the
// game in Xlib's own handlers: a dump of the failed request and exit(1), or,
// when no drawing happens (the end picture waits for a click), a game that
// waits for ever on a window nobody can see. Our handlers turn the first into
// a close with a one-line message and the second into one line and status 1.
// Xlib is reached through the dynamic loader, as SDL reaches it, so the game
// does not link it and runs where there is none.
void* g_xlib = nullptr;
SDL_Window* g_window = nullptr;
std::atomic<unsigned long> g_xwindow{0};
std::atomic<bool> g_xwindow_gone{false};
int (*g_xlib_error_handler)(Display*, XErrorEvent*) = nullptr;
bool g_presenting = false;     // a picture is being shown (X11Presenting)
bool g_present_failed = false;  // a present's error has been said

int OnXError(Display* display, XErrorEvent* e) {
  if (g_xwindow != 0 && e->resourceid == g_xwindow) {
    // Requests that still name the window after it is gone (SDL's own clean-up
    // included) fail harmlessly.
    g_xwindow_gone = true;
    return 0;
  }
  if (g_xwindow_gone) return 0;
  if (g_presenting) {
    // Only writing here: the handler must not call Xlib.
    if (!g_present_failed) {
      char line[120];
      std::snprintf(line, sizeof line, "tamoril: the window could not show a picture (X error %d, request %d); playing on\n",
                    int(e->error_code), int(e->request_code));
      std::fputs(line, stderr);
      g_present_failed = true;
    }
    return 0;
  }
  return g_xlib_error_handler ? g_xlib_error_handler(display, e) : 0;
}

int OnXIOError(Display*) {
  std::fputs("tamoril: the display has gone away; ending\n", stderr);
  std::_Exit(1);
}

template <typename F>
F XlibFunction(const char* name) {
  return g_xlib ? reinterpret_cast<F>(dlsym(g_xlib, name)) : nullptr;
}

// The X window that shows `window` now, or 0 if it has none.
unsigned long CurrentXWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

// SDL itself destroys the watched X window when it replaces it by a new one
// (to give it an OpenGL context, when the window surface is an OpenGL
// texture). Then the game's window lives on in the new X window, which is
// watched from here on; true when that is what happened.
bool Replaced() {
  const unsigned long now = CurrentXWindow(g_window);
  if (now == 0 || now == g_xwindow) return false;
  g_xwindow = now;
  g_xwindow_gone = false;
  return true;
}

}  // namespace

void X11CatchErrors() {
  if (g_xlib) return;
  // Kept loaded for the whole run: the handlers live in its tables.
  g_xlib = dlopen("libX11.so.6", RTLD_LAZY);
  if (!g_xlib) return;
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  using IOErrorHandler = int (*)(Display*);
  auto set_error = XlibFunction<ErrorHandler (*)(ErrorHandler)>("XSetErrorHandler");
  auto set_io_error = XlibFunction<IOErrorHandler (*)(IOErrorHandler)>("XSetIOErrorHandler");
  if (!set_error || !set_io_error) return;
  g_xlib_error_handler = set_error(OnXError);
  set_io_error(OnXIOError);
}

void WatchX11Window(SDL_Window* window) {
  const unsigned long xwindow = g_xlib ? CurrentXWindow(window) : 0;
  if (xwindow == 0) return;
  g_window = window;
  g_xwindow = xwindow;
  g_xwindow_gone = false;
  // The destruction itself arrives as an X event that SDL does not translate.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void ForgetX11Window() { g_window = nullptr; }

double X11AnnouncedDpi(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!g_xlib || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  auto resources = XlibFunction<char* (*)(Display*)>("XResourceManagerString");
  if (!resources) return 0;
  // The resource database as the server held it when SDL connected: lines of
  // "name:<tab>value".
  const char* line = resources(info.info.x11.display);
  while (line && *line) {
    if (std::strncmp(line, "Xft.dpi:", 8) == 0) {
      const double dpi = std::strtod(line + 8, nullptr);
      return dpi > 0 ? dpi : 0;
    }
    line = std::strchr(line, '\n');
    if (line) ++line;
  }
  return 0;
}

bool X11WindowDestroyed(const SDL_Event& ev) {
  const SDL_SysWMmsg* m = ev.syswm.msg;
  return g_xwindow != 0 && m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify &&
         m->msg.x11.event.xdestroywindow.window == g_xwindow && !Replaced();
}

bool X11WindowGone() { return g_xwindow_gone && !Replaced(); }

X11Presenting::X11Presenting() { g_presenting = true; }
X11Presenting::~X11Presenting() { g_presenting = false; }
#else
void X11CatchErrors() {}
void WatchX11Window(SDL_Window*) {}
void ForgetX11Window() {}
double X11AnnouncedDpi(SDL_Window*) { return 0; }
bool X11WindowDestroyed(const SDL_Event&) { return false; }
bool X11WindowGone() { return false; }
X11Presenting::X11Presenting() {}
X11Presenting::~X11Presenting() {}
#endif

}  // namespace plat
