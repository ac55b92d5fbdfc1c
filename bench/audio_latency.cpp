// From the call that plays a clip to its first samples leaving SDL's queue for
// the device, with the device kept open all the time (as the game did before
// its device rested while silent) and with the device resting between clips
// (closed once silent, opened again by the clip), alternately.
//
//   SDL_AUDIODRIVER=dummy tamoril-audio-latency [--plays N]
//
// The driver is SDL's (dummy or disk here; with a sound server, its own). The
// first samples leave when SDL's audio thread takes them from the queue into
// the device's buffer: the main thread watches the queued byte count drop.
// Prints one "key value" line per figure, milliseconds:
//   open_median open_p90 open_max     the device kept open
//   rest_median rest_p90 rest_max     the device resting between clips
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

// A mono 8-bit 22,050 Hz clip of `samples` samples, as the game's clips are.
std::vector<std::uint8_t> Clip(std::uint32_t samples) {
  std::vector<std::uint8_t> b(44 + samples);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
  std::memcpy(b.data(), "RIFF", 4);
  put32(4, std::uint32_t(b.size() - 8));
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 22050);
  put32(28, 22050);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(b.data() + 36, "data", 4);
  put32(40, samples);
  for (std::uint32_t i = 0; i < samples; ++i) b[44 + i] = std::uint8_t(128 + ((i / 25) % 2 ? 40 : -40));
  return b;
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  int plays = 40;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--plays") plays = std::max(1, std::atoi(argv[i + 1]));
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio-latency: %s\n", SDL_GetError());
    return 1;
  }
  const std::vector<std::uint8_t> wav = Clip(22050 / 5);  // 0.2 s
  std::mt19937 random(12345);
  std::vector<double> kept, rested;
  for (int i = 0; i < plays * 2; ++i) {
    const bool rest = i % 2 == 1;
    plat::SdlAudio audio;
    if (!audio.Open()) {
      std::fprintf(stderr, "audio-latency: no device (%s)\n", SDL_GetError());
      return 1;
    }
    const std::size_t bytes = audio.Prepare(wav.data(), wav.size()).samples.size();
    // Somewhere in the device's cycle: a clip comes when the game says.
    const std::uint32_t pause = 600 + std::uniform_int_distribution<std::uint32_t>(0, 50)(random);
    const std::uint32_t end = SDL_GetTicks() + pause;
    while (std::int32_t(SDL_GetTicks() - end) < 0) {
      if (rest) audio.RestIfSilent();
      SDL_Delay(1);
    }
    if (rest && !audio.Resting()) {
      std::fprintf(stderr, "audio-latency: the device did not rest\n");
      return 1;
    }
    const auto t0 = Clock::now();
    audio.Play(wav.data(), wav.size());
    while (audio.QueuedBytes() >= bytes && Clock::now() - t0 < std::chrono::seconds(1)) {
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    (rest ? rested : kept).push_back(ms);
  }
  std::printf("open_median %.3f\nopen_p90 %.3f\nopen_max %.3f\n", Quantile(kept, 0.5), Quantile(kept, 0.9),
              Quantile(kept, 1));
  std::printf("rest_median %.3f\nrest_p90 %.3f\nrest_max %.3f\n", Quantile(rested, 0.5), Quantile(rested, 0.9),
              Quantile(rested, 1));
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return 0;
}
