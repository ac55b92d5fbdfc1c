#include "media/BmpList.h"

#include "platform/little_endian.h"
#include "platform/store.h"

TBitmapList::TBitmapList(plat::TComponent* owner) : plat::TComponent(owner) {
  bitmap_.OnChange = [this] { BitmapChanged(); };
}

TBitmapList::~TBitmapList() { bitmap_.OnChange = nullptr; }

void TBitmapList::BitmapChanged() {
  num_images_ = 1;
  width_ = bitmap_.Empty() ? 0 : bitmap_.Width();
  if (OnChange) OnChange(this);
}

plat::PictureFrames TBitmapList::ShownFrames() const {
  if (bitmap_.Empty()) return {};
  return {width_, Height(), num_images_};
}

void TBitmapList::ReadAhead() { (void)bitmap_.Pixels(); }

void TBitmapList::SetNumImages(std::int32_t v) {
  if (bitmap_.Empty() || v == num_images_ || v <= 0 || v > bitmap_.Width()) return;
  num_images_ = v;
  width_ = bitmap_.Width() / v;
}

void TBitmapList::SetWidth(std::int32_t v) {
  if (bitmap_.Empty() || v == width_ || v <= 0 || v > bitmap_.Width()) return;
  width_ = v;
  num_images_ = bitmap_.Width() / v;
}

void TBitmapList::Draw(plat::TCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t index) const {
  if (bitmap_.Empty()) throw plat::EInvalidOperation("TBitmapList: Empty");
  // A negative index would address columns left of the strip: refused like one past the end.
  if (index >= num_images_ || index < 0) throw plat::EInvalidOperation("TBitmapList: Invalid Index");
  const plat::TRect src{index * width_, 0, (index + 1) * width_, Height()};
  // Any place is drawn, clipped; the far edges are held inside 32 bits.
  const plat::TRect dst{x, y, plat::SpanEnd(x, width_), plat::SpanEnd(y, Height())};
  if (!Transparent) {
    canvas.CopyRect(dst, bitmap_, src);
  } else {
    canvas.Brush.Style = plat::TBrushStyle::bsClear;
    canvas.BrushCopy(dst, bitmap_, src, bitmap_.TransparentColor());
  }
}

bool TBitmapList::ReadProperty(const std::string& name, const plat::StoreValue& value) {
  if (name == "Bitmap.Data") {
    // A 32-bit length m, then a BMP file of m bytes.
    const std::span<const std::uint8_t> b = value.AsBlock();
    if (b.size() < 4) throw plat::StoreError("Bitmap.Data shorter than its length field");
    const std::uint32_t m = plat::LoadLe32(b.data());
    if (m != b.size() - 4) throw plat::StoreError("Bitmap.Data length field does not match its block");
    try {
      // Checked now; the rows are read once the window shows (ReadAhead).
      bitmap_.LoadFromBmp(b.data() + 4, m, value.Lasting());
    } catch (const std::runtime_error& e) {
      throw plat::StoreError(std::string("Bitmap.Data: ") + e.what());
    }
    return true;
  }
  if (name == "NumImages") { SetNumImages(value.AsInt()); return true; }
  if (name == "Width") { SetWidth(value.AsInt()); return true; }
  if (name == "Transparent") { Transparent = value.AsBool(); return true; }
  return plat::TComponent::ReadProperty(name, value);
}
