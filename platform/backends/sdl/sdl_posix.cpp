// The SDL backend's Linux half (sdl_system.h).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/backends/sdl/sdl_system.h"

namespace plat::sdl_system {

namespace {
// SDL's wait has just seen the queue empty (it pumps right before it runs
// out), and nothing has woken a wait since. See NextEvent. One window, one
// thread: plain variables.
bool g_queue_seen_empty = false;
std::uint32_t g_queue_seen_empty_at = 0;
}  // namespace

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

bool NextEvent(SDL_Event& event) {
  // Every pump reads the X connection and looks for controllers plugged in
  // (a handful of system calls), and a tick pumped several times within a
  // fraction of a millisecond: right after its wait, which pumped as it ran
  // out, and at each look of the frame loop before the next wait, which
  // pumps again first. Anything that arrives wakes the wait, so when the wait
  // ran out and this is the same millisecond or the next, only the events SDL
  // already holds are taken.
  const bool pump = !g_queue_seen_empty || SDL_GetTicks() - g_queue_seen_empty_at > 1;
  if (pump) {
    g_queue_seen_empty = false;
    return SDL_PollEvent(&event) != 0;
  }
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void WaitForEvent(std::optional<std::uint32_t> timeout_ms) {
  const int got = timeout_ms ? SDL_WaitEventTimeout(nullptr, int(*timeout_ms)) : SDL_WaitEvent(nullptr);
  g_queue_seen_empty = got == 0;
  g_queue_seen_empty_at = SDL_GetTicks();
}

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace plat::sdl_system
