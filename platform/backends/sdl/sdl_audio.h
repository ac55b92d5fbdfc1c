// The sound layer over SDL2 audio: one voice that plays a complete in-memory WAV
// file image, cutting off whatever sounds. Each clip is decoded and converted
// to the device format once, when it is first played or prepared, and kept
// until its bytes are forgotten.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace plat {

class SdlAudio {
 public:
  // The fixed output format of the device.
  static constexpr int kRate = 44100;
  static constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
  static constexpr int kChannels = 2;

  // What the WAV loader found in a clip, and the converted samples.
  struct Clip {
    bool playable = false;
    SDL_AudioFormat source_format = 0;
    int source_rate = 0;
    int source_channels = 0;
    std::uint32_t source_bytes = 0;     // sample bytes in the file's data chunk
    std::size_t file_size = 0;
    std::vector<std::uint8_t> samples;  // in the output format
  };

  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() { Close(); }

  // Opens the output device. The SDL audio subsystem must be initialised.
  // False when there is no device: every call below then stays silent.
  bool Open();
  void Close();
  bool IsOpen() const { return device_ != 0; }

  // While no clip sounds the device may rest: closed, so that no thread of
  // SDL's mixes silence and no stream stays busy in the sound server. Play
  // opens it again. A device opened by Open rests only when asked here.
  //
  // Milliseconds until the device may rest (0: now); none when it is closed.
  std::optional<std::uint32_t> MsUntilRest() const;
  // Closes the device once the last clip has had kRestAfterMs to leave it;
  // the clips already converted are kept.
  void RestIfSilent();
  bool Resting() const { return wanted_ && !device_; }
  // How long the device stays open after the last clip's samples were queued
  // to play out: SDL's buffer (about 23 ms) and the sound server's, with room.
  static constexpr std::uint32_t kRestAfterMs = 500;

  // Stops what sounds and starts the clip at once. Null or empty starts
  // nothing; bytes that are no playable WAV file are silent.
  void Play(const std::uint8_t* wav, std::size_t size);
  // Decodes and converts the clip ahead of its first play. Works without a
  // device too. The result stays valid until Forget(wav) or Close.
  const Clip& Prepare(const std::uint8_t* wav, std::size_t size);
  // The bytes at `wav` are about to change or go: stops them if they sound
  // and drops what was made from them.
  void Forget(const std::uint8_t* wav);

  // Bytes still waiting to be played (0 without a device).
  std::uint32_t QueuedBytes() const;
  std::size_t CachedClips() const { return cache_.size(); }

 private:
  // Opens the device paused (0 when none opens).
  static SDL_AudioDeviceID OpenPaused();

  SDL_AudioDeviceID device_ = 0;
  bool wanted_ = false;             // Open succeeded and Close was not called since
  std::uint32_t quiet_at_ = 0;      // SDL_GetTicks() from which the device may rest
  const std::uint8_t* current_ = nullptr;
  std::map<const std::uint8_t*, Clip> cache_;
};

}  // namespace plat
