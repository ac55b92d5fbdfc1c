// What the application layer needs from a window system. Three
// implementations, each in platform/backends/: the SDL2 window on Linux and
// Windows (sdl/), the browser's page (web/), and the headless one with a
// virtual clock and scripted input (headless/), which every game test and
// tamoril-replay drive.
//
// All calls come from the one thread that runs the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace plat {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct InputEvent {
  enum class Kind { MouseDown, Expose, Close };
  Kind kind = Kind::MouseDown;
  int x = 0, y = 0;                      // MouseDown: client pixels
  TMouseButton button = TMouseButton::mbLeft;
  TRect area;                            // Expose: the part uncovered
};

struct WindowSpec {
  std::string caption;
  int left = 0, top = 0;
  int client_width = 0, client_height = 0;
  TColor color = 0;
  std::vector<std::uint8_t> icon;        // an ICO file image, may be empty
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once, when the application shows its main window. Returns false
  // (after saying why on standard error) when no window can be opened.
  virtual bool OpenWindow(const WindowSpec& spec) = 0;
  virtual void SetTitle(const std::string& title) { (void)title; }

  // The millisecond counter: unsigned 32-bit, wraps to 0 after 2^32 ms.
  virtual std::uint32_t GetTickCount() = 0;
  // Milliseconds since midnight, for seeding the random generator.
  virtual std::uint32_t TimeOfDayMs() = 0;

  // Takes the next waiting input event without blocking. False: none waits.
  virtual bool PollEvent(InputEvent& e) = 0;
  // Blocks until an input event waits or `timeout_ms` have passed; with no
  // timeout it blocks until an event arrives. Returns false when it knows no
  // event can ever arrive (a finished script), so the caller may stop.
  virtual bool WaitEvent(std::optional<std::uint32_t> timeout_ms) = 0;

  // The framebuffer (0x00RRGGBB, width x height) changed inside `dirty`; show it.
  virtual void Present(const std::uint32_t* fb, int width, int height, const TRect& dirty) = 0;

  // Starts a complete in-memory WAV file image at once, cutting off the clip that
  // sounds; null or empty stops what sounds. Never blocks; failures are silent.
  // The bytes stay alive and unchanged until ForgetSound(data) or the next PlaySound.
  virtual void PlaySound(const std::uint8_t* data, std::size_t size) = 0;
  // The bytes at `data` are about to change or be freed: stop using them.
  virtual void ForgetSound(const std::uint8_t* data) { (void)data; }

  // The application is about to call / has returned from its n-th idle call
  // (n from 1). Scripted backends time their actions by it.
  virtual void IdleCall(unsigned n, bool begin) { (void)n; (void)begin; }
};

}  // namespace plat
