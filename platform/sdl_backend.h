// The real window: SDL2 video for a fixed-size window showing the framebuffer
// (optionally scaled up by a whole factor with sharp pixels), mouse presses and
// exposure as input events, SDL's millisecond counter, and SDL audio.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace plat {

class SdlAudio;

class SdlBackend : public Backend {
 public:
  struct Options {
    int scale = 1;      // 1..4: each game pixel shown as scale x scale screen pixels
    bool mute = false;  // no sound at all
  };
  explicit SdlBackend(Options options);
  ~SdlBackend() override;

  // Starts SDL video (and audio unless muted). False, after one line on standard
  // error naming what is missing, when there is no display. Without an audio
  // device the game runs silent after saying so.
  bool Init();

  bool OpenWindow(const WindowSpec& spec) override;
  void SetTitle(const std::string&) override {}
  std::uint32_t GetTickCount() override;
  std::uint32_t TimeOfDayMs() override;
  bool PollEvent(InputEvent& e) override;
  bool WaitEvent(std::optional<std::uint32_t> timeout_ms) override;
  void Present(const std::uint32_t* fb, int width, int height, const TRect& dirty) override;
  void PlaySound(const std::uint8_t* data, std::size_t size) override;
  void ForgetSound(const std::uint8_t* data) override;

 private:
  struct Impl;
  Options options_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
