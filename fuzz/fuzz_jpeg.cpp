// The end pictures: the header check the store reader makes, then the decoding.
#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    plat::CheckJpegHeader(data, size);
    plat::TBitmap picture;
    plat::DecodeJpeg(data, size, picture);
  } catch (const plat::JpegError&) {
  }
  return 0;
}
