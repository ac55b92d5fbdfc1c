// The SDL backend's Linux half (sdl_system.h).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/backends/sdl/sdl_system.h"

namespace plat::sdl_system {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

// GDK_SCALE and X11's Xft.dpi are read by the backend itself.
double ReportedDesktopFactor(SDL_Window*) { return 0; }

void* NativeWindow(SDL_Window*) { return nullptr; }

bool NextEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

void WaitForEvent(std::optional<std::uint32_t> timeout_ms) {
  if (timeout_ms) SDL_WaitEventTimeout(nullptr, int(*timeout_ms));
  else SDL_WaitEvent(nullptr);
}

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace plat::sdl_system
