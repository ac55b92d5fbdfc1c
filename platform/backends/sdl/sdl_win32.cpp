// The SDL backend's Windows half (sdl_system.h).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <SDL_syswm.h>
#include <windows.h>

#include <algorithm>

#include "platform/backends/sdl/sdl_system.h"

namespace plat::sdl_system {

namespace {
// The thread's message queue was seen to hold nothing for us at this tick (a
// wait that ran out, or a pump that found nothing), and nothing has woken a
// wait since. See NextEvent. One window, one thread: plain variables.
bool g_queue_seen_empty = false;
std::uint32_t g_queue_seen_empty_at = 0;
// How often SDL is asked for a connected controller's state while the game waits.
constexpr DWORD kControllerPollMs = 10;
}  // namespace

// SDL's Windows drivers print nothing while probing.
QuietStderr::QuietStderr() {}
QuietStderr::~QuietStderr() {}

void* NativeWindow(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

double ReportedDesktopFactor(SDL_Window* window) {
  // The program is per-monitor DPI aware (its manifest), so Windows reports
  // each monitor's setting: 144 dots per inch at a scale of 150 %.
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), nullptr, &dpi, nullptr) == 0 && dpi > 0) return dpi / 96.0;
  return 0;
}

bool NextEvent(SDL_Event& event) {
  // Every pump of the message queue is a trip to the window system (under
  // Wine a request to the wineserver), and a tick would pump three times
  // within a fraction of a millisecond: after its wait, at the next step,
  // and before the next wait. Any message wakes the wait, so when the wait
  // ran out, or a pump found nothing, and this is the same millisecond or
  // the next, only the events SDL already holds are taken.
  const bool pump = !g_queue_seen_empty || SDL_GetTicks() - g_queue_seen_empty_at > 1;
  const bool got =
      pump ? SDL_PollEvent(&event) != 0 : SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  if (pump && !got) {
    g_queue_seen_empty = true;
    g_queue_seen_empty_at = SDL_GetTicks();
  }
  return got;
}

void WaitForEvent(std::optional<std::uint32_t> timeout_ms) {
  // SDL's wait on Windows pumps the message queue twice, then arms a window
  // timer, takes the message that woke it and kills the timer: half a dozen
  // trips to the window system for every tick (under Wine each is a request
  // to the wineserver, and the figures showed them). The thread's message
  // queue can be slept on directly; the poll that follows the wait pumps
  // whatever woke it. Events SDL already holds come first.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  const DWORD ms = timeout_ms ? std::min<DWORD>(*timeout_ms, INFINITE - 1) : INFINITE;
  if (SDL_NumJoysticks() > 0) {
    // A controller's buttons and stick send no message: SDL reads them when
    // it pumps. While one is connected the wait pumps every few milliseconds
    // (as SDL's own wait does then), else a press on the end picture, which
    // waits without a timeout, would wait for the mouse to move.
    const std::uint32_t start = SDL_GetTicks();
    for (;;) {
      const std::uint32_t spent = SDL_GetTicks() - start;
      const DWORD left = ms == INFINITE ? INFINITE : spent >= ms ? 0 : ms - spent;
      if (MsgWaitForMultipleObjectsEx(0, nullptr, std::min(left, kControllerPollMs), QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT) {
        g_queue_seen_empty = false;  // a message: the poll that follows pumps it
        return;
      }
      SDL_PumpEvents();
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || left <= kControllerPollMs) break;
    }
    g_queue_seen_empty = true;  // just pumped
    g_queue_seen_empty_at = SDL_GetTicks();
    return;
  }
  const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  g_queue_seen_empty = woke == WAIT_TIMEOUT;
  g_queue_seen_empty_at = SDL_GetTicks();
}

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_s(&local, &t);
  return local;
}

}  // namespace plat::sdl_system
