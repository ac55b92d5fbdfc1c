// What the sound layer accepts as a clip: a RIFF WAVE file of uncompressed PCM
// whose chunks all lie within its bytes. Checked before a decoder sees the
// file, so that a damaged clip can neither make the decoder allocate what the
// file does not hold nor give a converter a format it cannot handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct WaveFormat {
  int channels = 0;             // 1 or 2
  int rate = 0;                 // samples per second, 8000 to 96000
  int bits = 0;                 // 8 (unsigned) or 16 (signed)
  std::size_t data_offset = 0;  // the sample bytes within the file
  std::uint32_t data_bytes = 0;
};

constexpr int kMinWaveRate = 8000, kMaxWaveRate = 96000;

// Reads the format and finds the samples. False, with the reason in `why`, for
// anything else: another format, a chunk that runs past the end, no samples.
bool ReadWaveFormat(const std::uint8_t* data, std::size_t size, WaveFormat& out, std::string& why);

}  // namespace plat
