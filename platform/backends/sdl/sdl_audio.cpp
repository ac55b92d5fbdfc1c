#include "platform/backends/sdl/sdl_audio.h"

#include <cstring>
#include <string>

#include "platform/wave_file.h"

namespace plat {

namespace {

SdlAudio::Clip Load(const std::uint8_t* wav, std::size_t size) {
  SdlAudio::Clip clip;
  clip.file_size = size;
  if (!wav || size == 0 || size > 0x7FFFFFFF) return clip;
  // SDL's loader and converter trust the file: a data chunk claiming more than
  // the file holds is allocated before it is read, and a rate far from the
  // device's overflows the converter's buffer length. Only a clip of a format
  // checked here reaches them; any other stays silent.
  WaveFormat format;
  std::string why;
  if (!ReadWaveFormat(wav, size, format, why)) return clip;
  SDL_RWops* rw = SDL_RWFromConstMem(wav, int(size));
  if (!rw) return clip;
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return clip;
  clip.source_format = spec.format;
  clip.source_rate = spec.freq;
  clip.source_channels = spec.channels;
  clip.source_bytes = len;
  // The whole clip is converted in one go, so nothing of its end stays behind
  // in a resampler.
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, SdlAudio::kFormat,
                                      SdlAudio::kChannels, SdlAudio::kRate);
  if (built < 0 || len == 0) {
    SDL_FreeWAV(buf);
    return clip;
  }
  std::vector<std::uint8_t> work(std::size_t(len) * std::size_t(cvt.len_mult));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = int(len);
  if (built == 1 && SDL_ConvertAudio(&cvt) < 0) return clip;
  work.resize(built == 1 ? std::size_t(cvt.len_cvt) : len);
  clip.samples = std::move(work);
  clip.playable = !clip.samples.empty();
  return clip;
}

}  // namespace

SDL_AudioDeviceID SdlAudio::OpenPaused() {
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kRate;
  want.format = kFormat;
  want.channels = kChannels;
  want.samples = 1024;  // about 23 ms in flight after a cut-off
  want.callback = nullptr;  // queued: Play replaces the queue
  return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

bool SdlAudio::Open() {
  if (device_) return true;
  device_ = OpenPaused();
  if (!device_) return false;
  wanted_ = true;
  quiet_at_ = SDL_GetTicks() + kRestAfterMs;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_) {
    SDL_ClearQueuedAudio(device_);
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  wanted_ = false;
  current_ = nullptr;
  cache_.clear();
}

std::optional<std::uint32_t> SdlAudio::MsUntilRest() const {
  if (!device_) return std::nullopt;
  const auto left = std::int32_t(quiet_at_ - SDL_GetTicks());  // the counter may wrap
  return left <= 0 ? 0u : std::uint32_t(left);
}

void SdlAudio::RestIfSilent() {
  if (MsUntilRest() != 0u) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    // The device plays later than the clock said (a busy machine): look again.
    quiet_at_ = SDL_GetTicks() + kRestAfterMs;
    return;
  }
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  current_ = nullptr;
}

const SdlAudio::Clip& SdlAudio::Prepare(const std::uint8_t* wav, std::size_t size) {
  auto it = cache_.find(wav);
  // The same address with another size is another file.
  if (it != cache_.end() && it->second.file_size != size) {
    cache_.erase(it);
    it = cache_.end();
  }
  if (it == cache_.end()) it = cache_.emplace(wav, Load(wav, size)).first;
  return it->second;
}

void SdlAudio::Play(const std::uint8_t* wav, std::size_t size) {
  if (device_) SDL_ClearQueuedAudio(device_);
  current_ = nullptr;
  if (!wav || size == 0) return;
  const Clip& clip = Prepare(wav, size);
  if (!clip.playable) return;
  // A resting device opens again, paused until the clip is queued, so that
  // its first samples are the clip's.
  const bool woken = !device_ && wanted_;
  if (woken) device_ = OpenPaused();
  if (!device_) return;
  // The queue keeps its own copy of the samples.
  if (SDL_QueueAudio(device_, clip.samples.data(), Uint32(clip.samples.size())) == 0) {
    current_ = wav;
    const std::uint64_t ms = std::uint64_t(clip.samples.size()) * 1000u / (std::uint64_t(kRate) * kChannels * 2u);
    quiet_at_ = SDL_GetTicks() + std::uint32_t(ms) + kRestAfterMs;
  }
  if (woken) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::Forget(const std::uint8_t* wav) {
  if (!wav) return;
  if (current_ == wav) {
    if (device_) SDL_ClearQueuedAudio(device_);
    current_ = nullptr;
  }
  cache_.erase(wav);
}

std::uint32_t SdlAudio::QueuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

}  // namespace plat
