// The sound layer over SDL2 audio: one voice that plays a complete in-memory WAV
// file image, cutting off whatever sounds. Each clip is decoded and converted
// to the device format once, when it is first played or prepared, and kept
// until its bytes are forgotten.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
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
  SDL_AudioDeviceID device_ = 0;
  const std::uint8_t* current_ = nullptr;
  std::map<const std::uint8_t*, Clip> cache_;
};

}  // namespace plat
