// Decoding JPEG files (baseline and progressive) from memory with libjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "platform/graphics.h"

namespace plat {

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the JPEG file image into `out` (replacing its picture). Throws
// JpegError, leaving `out` unchanged, when the bytes are not a JPEG file the
// library can decode or the picture is unreasonably large. Warnings of the
// library (a truncated file, for instance) are not printed.
void DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap& out);
// Reads only the header and returns the picture's size: throws JpegError as
// DecodeJpeg would for a file that is no JPEG or too large. Cheap: nothing is
// decompressed.
struct JpegSize {
  int width = 0, height = 0;
};
JpegSize CheckJpegHeader(const std::uint8_t* data, std::size_t size);

}  // namespace plat
