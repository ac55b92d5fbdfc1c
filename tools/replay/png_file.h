// Writing a framebuffer as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// The PNG file of `width` x `height` pixels of 0x00RRGGBB words (top row
// first), 8-bit RGB. The same pixels always give the same bytes.
std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height);

// Writes `width` x `height` pixels of 0x00RRGGBB words (top row first) as an
// 8-bit RGB PNG file. Returns false, with the reason in `error`, when the file
// cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& error);

}  // namespace replay
