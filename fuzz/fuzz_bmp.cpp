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
  std::vector<std::uint32_t> px(64 * 48);
  plat::TCanvas canvas(px.data(), 64, 48);
  // Drawing reads the part drawn straight from the file, until a look at the
  // pixels reads the rows whole; then the same drawing from the pixels.
  const plat::TRect part{bitmap.Width() - 11, 1, bitmap.Width() + 25, 35};
  canvas.Brush.Style = plat::TBrushStyle::bsClear;
  canvas.BrushCopy({5, 5, 40, 40}, bitmap, part, bitmap.TransparentColor());
  canvas.Draw(-3, -2, bitmap);
  (void)bitmap.Pixels();
  canvas.Draw(-3, -2, bitmap);
  canvas.CopyRect({5, 5, 40, 40}, bitmap, part);
  return 0;
}
