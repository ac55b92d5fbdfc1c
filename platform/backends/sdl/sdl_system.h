// What the SDL backend does differently on each desktop system, one file per
// system, chosen by the build (platform/backends/sdl/CMakeLists.txt):
//   sdl_posix.cpp  Linux: SDL's own wait; the libraries under SDL kept quiet
//   sdl_win32.cpp  Windows: a wait on the thread's message queue, fewer pumps
//                  of it, and the monitor's scale setting
// The X11 specifics are in sdl_x11.* (they compile to nothing elsewhere).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <optional>

namespace plat::sdl_system {

// While probing for a display or a sound device, the libraries below SDL
// (Wayland, ALSA) print their own complaints to standard error; the player
// should see only our one line. Holds standard error shut while it lives.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The desktop's scale as the system reports it for the window's display
// (1.5 at 150 %), or 0 when the system says nothing beyond what SDL's own
// hints and X11 say.
double ReportedDesktopFactor(SDL_Window* window);

// The window's handle where the system's accessibility calls need one
// (Windows: its HWND); null elsewhere or without a window.
void* NativeWindow(SDL_Window* window);

// Takes the next event SDL holds or the system's queue brings, without
// blocking. False: none waits.
bool NextEvent(SDL_Event& event);

// Blocks until an event waits or `timeout_ms` pass (without a timeout, until
// an event arrives).
void WaitForEvent(std::optional<std::uint32_t> timeout_ms);

// The local time of day of `t`.
std::tm LocalTime(std::time_t t);

}  // namespace plat::sdl_system
