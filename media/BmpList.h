// TBitmapList: one bitmap treated as a row of equally wide frames, and Draw,
// which copies one frame onto a canvas. Every picture of the table and the
// title is a frame of one of these strips.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/vcl.h"

class TBitmapList : public plat::TComponent {
 public:
  explicit TBitmapList(plat::TComponent* owner);
  ~TBitmapList() override;
  const char* ClassName() const override { return "TBitmapList"; }
  bool ReadProperty(const std::string& name, const plat::StoreValue& value) override;
  // One frame's size and the number of frames.
  plat::PictureFrames ShownFrames() const override;
  // Reads the strip's rows into pixels.
  void ReadAhead() override;

  // The strip. Writing copies the given picture into the owned bitmap.
  const plat::TBitmap& Bitmap() const { return bitmap_; }
  plat::TBitmap& Bitmap() { return bitmap_; }
  void SetBitmap(const plat::TBitmap& b) { bitmap_.Assign(b); }

  std::int32_t Height() const { return bitmap_.Height(); }
  std::int32_t NumImages() const { return num_images_; }
  void SetNumImages(std::int32_t v);
  bool Transparent = false;
  std::int32_t Width() const { return width_; }
  void SetWidth(std::int32_t v);
  plat::TNotifyEvent OnChange;

  // Copies frame `index` with its top-left pixel at (x, y), combining by the
  // canvas's CopyMode (or, when Transparent, leaving the transparent colour out).
  // Throws EInvalidOperation "TBitmapList: Empty" or "TBitmapList: Invalid Index".
  void Draw(plat::TCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t index) const;

 private:
  void BitmapChanged();

  plat::TBitmap bitmap_;
  std::int32_t num_images_ = 1;
  std::int32_t width_ = 0;
};
