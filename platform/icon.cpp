/*
 * Walks an ICO file from its directory to the first entry's image header, then works out the space
 * the palette, picture and mask need. Later reads rely on the earlier size checks, so the order of
 * the steps matters. No pixels are decoded or copied: the result only describes where the image
 * lies in the caller's bytes.
 */
#include "platform/icon.h"

#include <string>

#include "platform/little_endian.h"

namespace plat {

namespace {
constexpr auto U16 = LoadLe16;
constexpr auto U32 = LoadLe32;

// Icons on any desktop are at most 256 pixels square.
constexpr std::int64_t kMaxSide = 256;
}  // namespace

IconImage ReadIconImage(const std::uint8_t* data, std::size_t size) {
  // The directory: reserved 0, type 1 (icon), the image count, then 16 bytes
  // per image: width, height, colours, reserved, planes, bits, size, offset.
  if (!data || size < 6 + 16) throw std::runtime_error("icon shorter than its directory");
  if (U16(data) != 0 || U16(data + 2) != 1) throw std::runtime_error("not an ICO file");
  const std::uint32_t count = U16(data + 4);
  if (count == 0) throw std::runtime_error("icon without images");
  if (6 + 16 * std::uint64_t(count) > size) throw std::runtime_error("icon directory runs past the end");
  IconImage img;
  // Held in 64 bits so that the sum of two 32-bit values from the file cannot wrap past the check
  // below.
  const std::uint64_t bytes = U32(data + 6 + 8), at = U32(data + 6 + 12);
  if (at < 6 + 16 * std::uint64_t(count) || at + bytes > size) throw std::runtime_error("icon image runs past the end");
  // The header fields read below all lie within these 40 bytes.
  if (bytes < 40) throw std::runtime_error("icon image shorter than its header");
  img.offset = std::size_t(at);
  img.size = std::size_t(bytes);

  const std::uint8_t* h = data + at;
  if (U32(h) != 40) throw std::runtime_error("icon image header of an unknown layout");
  // Read as signed, so a negative height fails the range check.
  const std::int64_t w = std::int32_t(U32(h + 4)), hh = std::int32_t(U32(h + 8));
  // The height counts picture and mask together: a 32 x 32 icon says 64, and an odd value cannot
  // be halved.
  if (w < 1 || w > kMaxSide || hh < 2 || hh > 2 * kMaxSide || hh % 2 != 0)
    throw std::runtime_error("icon size out of range");
  if (U16(h + 12) != 1) throw std::runtime_error("icon with more than one plane");
  const unsigned bpp = unsigned(U16(h + 14));
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw std::runtime_error("icon bit depth not supported");
  if (U32(h + 16) != 0) throw std::runtime_error("compressed icon not supported");
  std::uint64_t colours = U32(h + 32);
  if (bpp <= 8) {
    // Zero stands for a full palette, 256 entries at 8 bits.
    if (colours == 0) colours = 1u << bpp;
    if (colours > (1u << bpp)) throw std::runtime_error("icon palette larger than its bit depth allows");
  } else {
    colours = 0;
  }
  // The colours, then the picture's rows and the mask's rows, each row padded
  // to four bytes.
  const std::int64_t side = hh / 2;
  // At 17 pixels of 4 bits, 68 bits round up to three 32-bit words, 12 bytes a row.
  const std::uint64_t colour_rows = (std::uint64_t(w) * bpp + 31) / 32 * 4 * std::uint64_t(side);
  const std::uint64_t mask_rows = (std::uint64_t(w) + 31) / 32 * 4 * std::uint64_t(side);
  if (40 + 4 * colours + colour_rows + mask_rows > bytes) throw std::runtime_error("icon pixels run past the end of the image");
  img.width = int(w);
  img.height = int(side);
  img.bits_per_pixel = bpp;
  img.colours = std::uint32_t(colours);
  return img;
}

}  // namespace plat
