// The SDL window's X11 side that SDL leaves to Xlib's defaults: a window
// destroyed by another program and an X server that goes away. Kept apart so
// that Xlib's macros (Expose, None, Status...) never meet the backend's names.
// On a build or a session without X11 every call does nothing.
#pragma once

#include <SDL.h>

namespace plat {

// Installs our X error handlers. Call before SDL starts its video: SDL keeps
// the handlers it finds and puts them back when it ends, and only then do
// errors that surface while SDL closes its connections reach ours.
void X11CatchErrors();
// Watches `window` if SDL shows it through X11: errors naming it mean it is
// gone, and SDL is asked for the raw X events that carry its destruction.
void WatchX11Window(SDL_Window* window);
// The watched window is about to be destroyed: SDL is no longer asked about
// it. Errors naming its X window (SDL's own clean-up, after another program
// destroyed it) stay quiet.
void ForgetX11Window();
// The density the desktop announces to programs on X11 (the Xft.dpi resource
// that GNOME, KDE and Xfce set from their scale settings), or 0 when none is
// announced or the window is not an X11 one.
double X11AnnouncedDpi(SDL_Window* window);
// True when `ev` is the X event saying the watched window was destroyed.
// SDL replacing the window's X window by a new one (for an OpenGL window
// surface) is no destruction: the new one is watched from then on.
bool X11WindowDestroyed(const SDL_Event& ev);
// True once an X request failed because the watched window no longer exists
// (and SDL did not replace it).
bool X11WindowGone();

// While one lives, an X error is a picture that could not be shown (said once
// on standard error), never the end of the game: Xlib's own handler ends the
// program on any error.
class X11Presenting {
 public:
  X11Presenting();
  ~X11Presenting();
  X11Presenting(const X11Presenting&) = delete;
  X11Presenting& operator=(const X11Presenting&) = delete;
};

}  // namespace plat
