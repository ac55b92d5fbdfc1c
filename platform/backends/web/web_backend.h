// The browser: the game runs as WebAssembly in one page (web/index.html).
//
// The page's canvas holds the game's picture, one pixel a game pixel; the page scales it.
// Presses on the canvas arrive already in game pixels; a present copies only
// the changed rectangles into the canvas. The blocking wait yields to the
// browser through emscripten's ASYNCIFY and wakes at its time or at the next
// press, whichever comes first, so a waiting game costs the browser nothing.
// Sound goes through SDL2's audio, opened at the first clip after the page's
// first press (browsers start sound only after a gesture; clips before it are
// silent), and the page's mute switch silences it.
//
// The JavaScript half of this backend is web_backend.js, linked as a library.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace plat {

class SdlAudio;

class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  bool OpenWindow(const WindowSpec& spec) override;
  void SetTitle(const std::string& title) override;
  std::uint32_t GetTickCount() override;
  std::uint32_t TimeOfDayMs() override;
  bool PollEvent(InputEvent& e) override;
  bool WaitEvent(std::optional<std::uint32_t> timeout_ms) override;
  void Present(const std::uint32_t* fb, int width, int height, const std::vector<TRect>& rects) override;
  void PlaySound(const std::uint8_t* data, std::size_t size) override;
  void ForgetSound(const std::uint8_t* data) override;
  // The ring is drawn on the canvas over the picture (web_backend.js).
  void ShowFocus(const std::optional<TRect>& box) override;

  // The page switched its mute on or off: a clip that sounds stops at once.
  void MuteChanged(bool muted);

  // The page address's query parameter `name`, or nothing without it. Throws
  // std::invalid_argument when it is too long to be meant.
  static std::optional<std::string> QueryParameter(const std::string& name);
  // The browser's preferred language tag ("ja", "en-GB", ...), or "".
  static std::string BrowserLanguage();

  // Shows one line on the page where the game would be (a fault at start-up).
  static void ShowError(const std::string& line);
  // Says a line of the narration through the page's live region.
  static void Narrate(const std::string& line);
  // The deck the page's switch asks for at start (the player's last choice):
  // true for the four-colour one.
  static bool FourColourAsked();
  // Tells the page's deck switch which deck the table now shows.
  static void DeckShown(bool four_colour);

 private:
  bool AudioReady();

  std::unique_ptr<SdlAudio> audio_;
  bool audio_failed_ = false;
  bool sdl_started_ = false;
  // The audio context runs only while clips sound (and a little after).
  static constexpr std::uint32_t kAudioRestMs = 500;
  bool audio_running_ = false;
  std::optional<std::uint32_t> silent_since_;
  int width_ = 0, height_ = 0;
  // The focus ring, the framebuffer last shown, and whether a copy covered the ring.
  std::optional<TRect> ring_;
  const std::uint32_t* last_fb_ = nullptr;
  bool ring_covered_ = false;
};

}  // namespace plat
