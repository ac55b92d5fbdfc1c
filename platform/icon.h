// The window icon as the store holds it: an ICO file. Its first image is a BMP
// without the file header, its height doubled to take the transparency mask
// below the colours. Only that layout is read (no PNG images inside).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace plat {

// Where the first image of an ICO file lies and what its header says.
struct IconImage {
  std::size_t offset = 0, size = 0;  // the image's bytes within the file
  int width = 0, height = 0;         // the picture, without the mask's doubling
  unsigned bits_per_pixel = 0;
  std::uint32_t colours = 0;         // palette entries (0 above 8 bits per pixel)
};

// Checks the directory and the first image's header against the bytes present,
// before anything is allocated for the picture. Throws std::runtime_error with
// the reason when the file is damaged or of another layout.
IconImage ReadIconImage(const std::uint8_t* data, std::size_t size);

}  // namespace plat
