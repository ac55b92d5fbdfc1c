// Little-endian integers in byte buffers: the one reader for every file format
// the game reads (BMP, ICO, WAV, the store, the pictures' store). The caller
// checks that the bytes are there.
#pragma once

#include <cstdint>

namespace plat {

// Both give the value as an unsigned 32-bit number, ready for arithmetic on sizes.
constexpr std::uint32_t LoadLe16(const std::uint8_t* b) { return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8; }
constexpr std::uint32_t LoadLe32(const std::uint8_t* b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

}  // namespace plat
