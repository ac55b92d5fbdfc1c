#include "platform/wave_file.h"

#include <cstring>

#include "platform/little_endian.h"

namespace plat {

namespace {
constexpr auto U16 = LoadLe16;
constexpr auto U32 = LoadLe32;
}  // namespace

bool ReadWaveFormat(const std::uint8_t* data, std::size_t size, WaveFormat& out, std::string& why) {
  auto fail = [&why](const char* reason) {
    why = reason;
    return false;
  };
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");
  // The RIFF chunk holds the rest; it may claim less than the bytes present,
  // never more.
  const std::uint64_t riff_end = 8 + std::uint64_t(U32(data + 4));
  if (riff_end > size) return fail("the RIFF chunk runs past the end of the file");
  bool have_format = false;
  WaveFormat f;
  std::uint64_t at = 12;
  while (at + 8 <= riff_end) {
    const std::uint8_t* chunk = data + at;
    const std::uint64_t bytes = U32(chunk + 4);
    if (at + 8 + bytes > riff_end) return fail("a chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The PCM format record: tag, channels, rate, bytes per second, block
      // size, bits per sample. An extra-size field after it means nothing for PCM.
      if (bytes < 16) return fail("format chunk too short");
      if (U16(chunk + 8) != 1) return fail("not uncompressed PCM");
      f.channels = int(U16(chunk + 10));
      const std::uint32_t rate = U32(chunk + 12);
      f.bits = int(U16(chunk + 22));
      if (f.channels < 1 || f.channels > 2) return fail("not one or two channels");
      if (rate < std::uint32_t(kMinWaveRate) || rate > std::uint32_t(kMaxWaveRate))
        return fail("sample rate out of range");
      f.rate = int(rate);
      if (f.bits != 8 && f.bits != 16) return fail("not 8 or 16 bits a sample");
      if (U16(chunk + 20) != std::uint32_t(f.channels * f.bits / 8)) return fail("block size does not match the format");
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return fail("samples before the format");
      if (f.data_bytes == 0) {  // the first "data" chunk holds the samples
        f.data_offset = std::size_t(at + 8);
        f.data_bytes = std::uint32_t(bytes);
      }
    }
    // Chunks of odd size are followed by a pad byte.
    at += 8 + bytes + (bytes & 1);
  }
  // Every chunk lies within the file (a decoder may read any of them).
  if (!have_format) return fail("no format chunk");
  if (f.data_bytes == 0) return fail("no samples");
  out = f;
  return true;
}

}  // namespace plat
