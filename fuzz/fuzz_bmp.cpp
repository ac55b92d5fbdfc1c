// The strip pictures: a BMP file image read into a bitmap, then drawn.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::TBitmap bitmap;
  try {
    bitmap.LoadFromBmp(data, size);
  } catch (const std::runtime_error&) {
    return 0;
  }
  // The rows are read at the first look at the pixels, whatever is drawn.
  (void)bitmap.Pixels();
  std::vector<std::uint32_t> px(64 * 48);
  plat::TCanvas canvas(px.data(), 64, 48);
  canvas.Draw(-3, -2, bitmap);
  canvas.CopyRect({5, 5, 40, 40}, bitmap, {bitmap.Width() - 10, 0, bitmap.Width() + 25, 35});
  return 0;
}
