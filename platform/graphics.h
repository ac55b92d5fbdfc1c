// Pixels, colours, bitmaps and the canvas the game draws on.
//
// The game draws straight onto the window's canvas at any moment (from the idle
// tick, from click handlers, from the paint handler). The canvas here draws into a
// 32-bit framebuffer of 0x00RRGGBB words; the backend shows that framebuffer.
// Colours are given in the game's layout 0x00BBGGRR (red in the low byte).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/held_bytes.h"

// The Windows headers (wingdi.h, through <windows.h>) define RGB and the
// raster operations as macros of the same names and values as ours below. A
// file that includes <windows.h> first gets ours: the macros go here. (A file
// that includes <windows.h> after this header must not use these names.)
#undef RGB
#undef SRCCOPY
#undef SRCAND
#undef SRCPAINT

namespace plat {

using TColor = std::uint32_t;  // 0x00BBGGRR
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// Framebuffer word (0x00RRGGBB) of a colour, and back.
constexpr std::uint32_t ToPixel(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor FromPixel(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
constexpr TColor RGB(int r, int g, int b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// Raster operations of the rectangle copy.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;

// A rectangle (Left, Top)-(Right, Bottom): the right column and bottom row are outside.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const TRect&) const = default;
};
TRect Intersect(const TRect& a, const TRect& b);
// start + length, held inside the range of int: the far edge of a span that
// starts anywhere. Whatever lies beyond 2^31 is off every canvas anyway.
constexpr int SpanEnd(int start, int length) {
  const long long end = static_cast<long long>(start) + length;
  return end > 2147483647LL ? 2147483647 : end < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int>(end);
}
TRect Union(const TRect& a, const TRect& b);  // an empty rectangle is ignored

// The framework's error for a misused component ("TBitmapList: Empty").
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The framework's error for an assignment between unrelated classes.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture in memory. Width x Height words of 0x00RRGGBB, top row first.
class TBitmap {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::uint32_t* Pixels() const { return Decoded().data(); }
  std::uint32_t Pixel(int x, int y) const { return Decoded()[std::size_t(y) * width_ + x]; }

  // Replaces the picture; then OnChange runs.
  void SetSize(int w, int h, std::uint32_t fill = 0);
  void SetPixels(int w, int h, std::vector<std::uint32_t> px);
  void Clear() { SetPixels(0, 0, {}); }
  // Copies the picture of another bitmap (never takes over the other object).
  void Assign(const TBitmap& other) { SetPixels(other.width_, other.height_, other.Decoded()); }
  // Takes an uncompressed BMP file image of 4, 8 or 24 bits per pixel with a
  // 40-byte information header, rows bottom-up (the layout strips are stored
  // in). Throws std::runtime_error for anything else; the bitmap is then
  // unchanged. Every header is checked here and the size is known at once;
  // the rows are read into pixels, once, when the pixels are looked at
  // (Pixels, Pixel, a copy). Until then a drawing call reads the part it
  // draws straight from the file, so a picture that is only drawn costs
  // only its file's bytes. The file is copied, unless `lasting`:
  // it is built into the program and outlives the bitmap, and is read where
  // it lies.
  void LoadFromBmp(const std::uint8_t* data, std::size_t size, bool lasting = false);
  // True while the pixels of a BMP file image are still to be read.
  bool Pending() const { return !bmp_.Empty(); }

  // A bitmap's transparent colour: the colour of its bottom-left pixel.
  TColor TransparentColor() const;

  // Called after every change of the picture (not when pending pixels are read).
  std::function<void()> OnChange;

 private:
  // The pixels, read from the kept BMP file image first if that is pending.
  const std::vector<std::uint32_t>& Decoded() const {
    if (Pending()) DecodeBmp();
    return px_;
  }
  void DecodeBmp() const;
  void DropBmp() const { bmp_.Reset(); }
  int width_ = 0, height_ = 0;
  friend class BitmapReader;  // the drawing calls' view of the pixels
  // Filled from the pending BMP file image by the first look (a const one,
  // hence mutable).
  mutable std::vector<std::uint32_t> px_;
  // The pending file image (a copy is shared by copies of this bitmap).
  mutable HeldBytes bmp_;
};

enum class TBrushStyle { bsSolid, bsClear };
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};
struct TPen {
  TColor Color = clBlack;
};

// Drawing on a framebuffer. Everything is clipped to the framebuffer and to the
// clip rectangle (set while a repaint is limited to the part that needs it).
// Every drawing call compares as it writes and reports through OnDraw the box
// round the pixels it changed, so the window shows just that; a call that
// writes the pixels already there reports nothing.
class TCanvas {
 public:
  TCanvas(std::uint32_t* px, int width, int height) : px_(px), width_(width), height_(height) {}

  TBrush Brush;
  TPen Pen;
  std::uint32_t CopyMode = SRCCOPY;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Pixel(int x, int y) const { return px_[std::size_t(y) * width_ + x]; }
  TColor Pixels(int x, int y) const { return FromPixel(Pixel(x, y)); }

  // Fills the rectangle with the brush colour.
  void FillRect(const TRect& r);
  // The rectangle (x1, y1)-(x2, y2) with corners rounded by an ellipse x3 wide and
  // y3 high: outlined one pixel wide with the pen, filled with the brush.
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  // Copies src rectangle of the bitmap to dest (same size) combining by CopyMode.
  void CopyRect(const TRect& dest, const TBitmap& src, const TRect& srcRect);
  // Copies src to dest; pixels of the colour `transparent` are painted with the
  // brush instead, and with a clear brush they leave the destination as it was.
  void BrushCopy(const TRect& dest, const TBitmap& src, const TRect& srcRect, TColor transparent);
  // Draws a whole bitmap with its top-left corner at (x, y), opaque.
  void Draw(int x, int y, const TBitmap& bmp);

  void SetClip(const TRect& r) { clip_ = r; clipped_ = true; }
  void ClearClip() { clipped_ = false; }

  std::function<void(const TRect&)> OnDraw;

 private:
  TRect Bounds() const;
  void Touched(const TRect& r) { if (OnDraw && !r.Empty()) OnDraw(r); }
  // Writes pixels and keeps the box round those whose value changed.
  struct Changes {
    int left = 2147483647, top = 0, right = 0, bottom = 0;  // empty while left > right
    void Write(std::uint32_t& px, std::uint32_t v, int x, int y) {
      if (px == v) return;
      px = v;
      if (left > right) {
        left = x, top = y, right = x + 1, bottom = y + 1;
        return;
      }
      if (x < left) left = x;
      if (x >= right) right = x + 1;
      bottom = y + 1;  // rows are written top to bottom
    }
    // Row y changed from column a to column z - 1.
    void Span(int a, int z, int y) {
      if (left > right) {
        left = a, top = y, right = z, bottom = y + 1;
        return;
      }
      if (a < left) left = a;
      if (z > right) right = z;
      bottom = y + 1;
    }
    TRect Box() const { return left > right ? TRect{} : TRect{left, top, right, bottom}; }
  };
  // Row y from column `from` to `to` - 1: pixel x becomes next(x, old value).
  // Only the columns from the first to the last pixel that changes are
  // written, after two scans that compare only; a row that does not change
  // is only read.
  template <class Next>
  static void WriteRow(std::uint32_t* line, int from, int to, int y, Changes& changes, Next next) {
    int a = from;
    while (a < to && next(a, line[a]) == line[a]) ++a;
    if (a == to) return;
    int z = to - 1;
    while (z > a && next(z, line[z]) == line[z]) --z;
    for (int x = a; x <= z; ++x) line[x] = next(x, line[x]);
    changes.Span(a, z + 1, y);
  }
  // The same for a plain copy of `in` (pixel x takes in[x - from]): the
  // library's compare and copy, which look at many pixels at once.
  static void CopyRow(std::uint32_t* line, int from, int to, int y, Changes& changes, const std::uint32_t* in) {
    std::uint32_t* d = line + from;
    const std::size_t n = std::size_t(to - from);
    if (std::memcmp(d, in, n * sizeof *d) == 0) return;
    std::size_t a = 0;
    while (d[a] == in[a]) ++a;
    std::size_t z = n - 1;
    while (z > a && d[z] == in[z]) --z;
    std::memcpy(d + a, in + a, (z - a + 1) * sizeof *d);
    changes.Span(from + int(a), from + int(z) + 1, y);
  }
  // The operation of a plain copy, which Blit hands to CopyRow.
  struct Copy {
    std::uint32_t operator()(std::uint32_t, std::uint32_t s) const { return s; }
  };
  // Copies the w x h area at (sx, sy) of src to (dx, dy), clipped to the canvas
  // and to the bitmap; 64-bit arithmetic, so no place or size can overflow.
  template <class Op>
  void Blit(std::int64_t dx, std::int64_t dy, const TBitmap& src, std::int64_t sx, std::int64_t sy, std::int64_t w,
            std::int64_t h, Op op);
  template <class Op>
  void Blit(const TRect& dest, const TBitmap& src, const TRect& srcRect, Op op);

  std::uint32_t* px_;
  int width_, height_;
  TRect clip_;
  bool clipped_ = false;
};

}  // namespace plat
