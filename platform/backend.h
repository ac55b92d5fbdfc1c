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

// The keys a Key event names: a character key by its lower-case character on
// the player's layout ('m', '1', ' '), the others by these codes, beyond any
// character. A controller's buttons arrive as keys too.
namespace keys {
constexpr std::uint32_t kLeft = 0x110000, kRight = 0x110001, kUp = 0x110002, kDown = 0x110003;
constexpr std::uint32_t kTab = 0x110004, kEnter = 0x110005, kEscape = 0x110006;
constexpr std::uint32_t kF8 = 0x110007, kF9 = 0x110008;
constexpr std::uint32_t kPadA = 0x110010, kPadStart = 0x110011;  // a controller's A and Start
}  // namespace keys

struct InputEvent {
  // Key: a key went down (never repeated while it is held). PointerMoved: the
  // mouse moved over the window (sent only while a focus ring is shown).
  enum class Kind { MouseDown, Expose, Close, Key, PointerMoved };
  Kind kind = Kind::MouseDown;
  int x = 0, y = 0;                      // MouseDown: client pixels
  TMouseButton button = TMouseButton::mbLeft;
  TRect area;                            // Expose: the part uncovered
  std::uint32_t key = 0;                 // Key: a character or a keys:: code
  bool shift = false;                    // Key: Shift was held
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

  // Shows the framebuffer (0x00RRGGBB, width x height) inside `rects`: the
  // parts that changed or that the system asked for, at most
  // DamageList::kMaxRects of them, none overlapping another, all inside the
  // picture, never empty. Outside them the screen already shows the picture.
  virtual void Present(const std::uint32_t* fb, int width, int height, const std::vector<TRect>& rects) = 0;

  // Starts a complete in-memory WAV file image at once, cutting off the clip that
  // sounds; null or empty stops what sounds. Never blocks; failures are silent.
  // The bytes stay alive and unchanged until ForgetSound(data) or the next PlaySound.
  virtual void PlaySound(const std::uint8_t* data, std::size_t size) = 0;
  // The bytes at `data` are about to change or be freed: stop using them.
  virtual void ForgetSound(const std::uint8_t* data) { (void)data; }

  // Shows the keyboard's focus ring round `box` (client pixels) over the
  // picture, not in the framebuffer; nothing hides it.
  virtual void ShowFocus(const std::optional<TRect>& box) { (void)box; }

  // The application is about to call / has returned from its n-th idle call
  // (n from 1). Scripted backends time their actions by it.
  virtual void IdleCall(unsigned n, bool begin) { (void)n; (void)begin; }
};

}  // namespace plat
