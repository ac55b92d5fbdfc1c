#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "platform/little_endian.h"

namespace plat {

TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.Empty()) return {};
  return r;
}

TRect Union(const TRect& a, const TRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

void TBitmap::SetSize(int w, int h, std::uint32_t fill) {
  SetPixels(w, h, std::vector<std::uint32_t>(std::size_t(std::max(w, 0)) * std::max(h, 0), fill));
}

void TBitmap::SetPixels(int w, int h, std::vector<std::uint32_t> px) {
  if (w <= 0 || h <= 0) {
    w = h = 0;
    px.clear();
  }
  if (px.size() != std::size_t(w) * std::size_t(h)) throw std::invalid_argument("TBitmap: pixel count");
  DropBmp();
  width_ = w;
  height_ = h;
  px_ = std::move(px);
  if (OnChange) OnChange();
}

namespace {
// Checks the headers of an uncompressed BMP file: a damaged header must not make
// the decoder allocate a picture larger than the file can hold.
void CheckBmpHeader(const std::uint8_t* d, std::size_t size) {
  auto u32 = [d](std::size_t at) { return LoadLe32(d + at); };
  if (!d || size < 54 || d[0] != 'B' || d[1] != 'M') throw std::runtime_error("not a BMP file");
  if (u32(14) < 40) throw std::runtime_error("BMP information header too short");
  const std::int64_t w = std::int32_t(u32(18)), h = std::int32_t(u32(22));
  const unsigned bpp = LoadLe16(d + 28);
  if (w <= 0 || w > 32768 || h == 0 || h < -32768 || h > 32768) throw std::runtime_error("BMP size out of range");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw std::runtime_error("BMP bit depth not supported");
  if (u32(30) != 0) throw std::runtime_error("compressed BMP not supported");
  const std::uint64_t stride = (std::uint64_t(w) * bpp + 31) / 32 * 4;
  if (std::uint64_t(u32(10)) + stride * std::uint64_t(h < 0 ? -h : h) > size)
    throw std::runtime_error("BMP pixel data runs past the end of the file");
}

// The layout every strip is stored in: a 40-byte information header, rows
// bottom-up, 4 or 8 bits through a palette or 24 bits, uncompressed. The
// headers have been checked by CheckBmpHeader (sizes, and the rows within the
// file); this checks what reading the rows relies on besides, so that once it
// holds the rows can be read at any later time without a failure.
bool IsStoredLayout(const std::uint8_t* d, std::size_t size) {
  auto u32 = [d](std::size_t at) { return LoadLe32(d + at); };
  const std::uint32_t offset = u32(10), info = u32(14), used = u32(46);
  const std::int32_t w = std::int32_t(u32(18)), h = std::int32_t(u32(22));
  const unsigned bpp = LoadLe16(d + 28);
  if (info != 40 || h <= 0 || (bpp != 4 && bpp != 8 && bpp != 24)) return false;
  if (bpp != 24) {
    const std::uint32_t colours = used ? used : (1u << bpp);
    if (colours > (1u << bpp) || 54u + 4u * std::uint64_t(colours) > offset) return false;
  }
  const std::size_t stride = (std::size_t(w) * bpp + 31) / 32 * 4;
  return offset + stride * std::size_t(h) <= size;
}

// The rows of a BMP file image in the stored layout (IsStoredLayout), read
// straight into pixel words: a whole picture, or the part of one row that a
// drawing call needs.
class StoredRows {
 public:
  explicit StoredRows(const std::uint8_t* d)
      : d_(d),
        offset_(LoadLe32(d + 10)),
        width_(std::int32_t(LoadLe32(d + 18))),
        height_(std::int32_t(LoadLe32(d + 22))),
        bpp_(LoadLe16(d + 28)),
        stride_((std::size_t(width_) * bpp_ + 31) / 32 * 4) {
    if (bpp_ == 24) return;
    const std::uint32_t used = LoadLe32(d + 46);
    const std::uint32_t colours = used ? used : (1u << bpp_);
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::uint8_t* e = d + 54 + 4 * i;  // blue, green, red, unused
      lut_[i] = std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
    }
  }

  // Pixels (x0, y) to (x1 - 1, y) into out[0] to out[x1 - x0 - 1].
  void Read(std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint32_t* out) const {
    const std::uint8_t* row = d_ + offset_ + stride_ * std::size_t(height_ - 1 - y);
    if (bpp_ == 24) {
      for (std::int32_t x = x0; x < x1; ++x)
        *out++ = std::uint32_t(row[3 * x]) | std::uint32_t(row[3 * x + 1]) << 8 | std::uint32_t(row[3 * x + 2]) << 16;
    } else if (bpp_ == 8) {
      for (std::int32_t x = x0; x < x1; ++x) *out++ = lut_[row[x]];
    } else {
      for (std::int32_t x = x0; x < x1; ++x) *out++ = lut_[(x & 1) ? (row[x / 2] & 15) : (row[x / 2] >> 4)];
    }
  }

  std::vector<std::uint32_t> ReadAll() const {
    std::vector<std::uint32_t> px(std::size_t(width_) * std::size_t(height_));
    for (std::int32_t y = 0; y < height_; ++y) Read(y, 0, width_, px.data() + std::size_t(y) * std::size_t(width_));
    return px;
  }

 private:
  const std::uint8_t* d_;
  std::uint32_t offset_;
  std::int32_t width_, height_;
  unsigned bpp_;
  std::size_t stride_;
  std::uint32_t lut_[256] = {};
};
}  // namespace

void TBitmap::LoadFromBmp(const std::uint8_t* data, std::size_t size, bool lasting) {
  CheckBmpHeader(data, size);
  // Strips are kept in one layout, which mkstore checks when it builds the
  // store; any other is refused here too rather than decoded some other way.
  if (!IsStoredLayout(data, size))
    throw std::runtime_error(
        "BMP layout not supported: the game reads uncompressed BMP files of 4, 8 or 24 bits per pixel "
        "with a 40-byte information header and rows stored bottom-up");
  // Kept as it is; the rows are read when the pixels are first looked at.
  HeldBytes file = HeldBytes::Hold({data, size}, lasting);
  width_ = std::int32_t(LoadLe32(data + 18));
  height_ = std::int32_t(LoadLe32(data + 22));
  std::vector<std::uint32_t>().swap(px_);
  bmp_ = std::move(file);
  if (OnChange) OnChange();
}

void TBitmap::DecodeBmp() const {
  px_ = StoredRows(bmp_.Data()).ReadAll();
  DropBmp();
}

TColor TBitmap::TransparentColor() const {
  if (Empty()) return clWhite;
  if (!Pending()) return FromPixel(Pixel(0, height_ - 1));
  std::uint32_t p;
  StoredRows(bmp_.Data()).Read(height_ - 1, 0, 1, &p);
  return FromPixel(p);
}

// The pixels as one drawing call reads them: from the pixels once they have
// been read, else only the part drawn, straight from the pending file image.
class BitmapReader {
 public:
  explicit BitmapReader(const TBitmap& b)
      : b_(b), rows_(b.Pending() ? std::make_unique<const StoredRows>(b.bmp_.Data()) : nullptr) {}
  // Pixels (x0, y) to (x1 - 1, y): p[x - x0] is pixel (x, y). Valid until the
  // next call.
  const std::uint32_t* Span(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    if (!rows_) return b_.Pixels() + std::size_t(y) * std::size_t(b_.Width()) + std::size_t(x0);
    span_.resize(std::size_t(x1 - x0));
    rows_->Read(std::int32_t(y), std::int32_t(x0), std::int32_t(x1), span_.data());
    return span_.data();
  }

 private:
  const TBitmap& b_;
  std::unique_ptr<const StoredRows> rows_;  // while the rows are still to be read
  std::vector<std::uint32_t> span_;
};

TRect TCanvas::Bounds() const {
  TRect all{0, 0, width_, height_};
  return clipped_ ? Intersect(all, clip_) : all;
}

void TCanvas::FillRect(const TRect& r) {
  TRect d = Intersect(r, Bounds());
  if (d.Empty()) return;
  const std::uint32_t p = ToPixel(Brush.Color);
  Changes changes;
  for (int y = d.Top; y < d.Bottom; ++y)
    WriteRow(px_ + std::size_t(y) * width_, d.Left, d.Right, y, changes, [p](int, std::uint32_t) { return p; });
  Touched(changes.Box());
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  if (x2 <= x1 || y2 <= y1) return;
  // The shape covers x1..x2-1, y1..y2-1. Each corner is a quarter of an ellipse
  // x3 wide and y3 high whose box sits in that corner; a pixel is inside when its
  // centre lies in the ellipse. Pixels of the shape with a 4-neighbour outside it
  // make the one-pixel outline.
  const std::int64_t w = std::int64_t(x2) - x1, h = std::int64_t(y2) - y1;
  const double rx = double(std::min<std::int64_t>(x3, w)) / 2.0, ry = double(std::min<std::int64_t>(y3, h)) / 2.0;
  auto inside = [&](std::int64_t x, std::int64_t y) {
    if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    if (rx <= 0 || ry <= 0) return true;
    const double px = double(x) + 0.5, py = double(y) + 0.5;
    double cx, cy;
    if (px < x1 + rx) cx = x1 + rx;
    else if (px > x2 - rx) cx = x2 - rx;
    else return true;
    if (py < y1 + ry) cy = y1 + ry;
    else if (py > y2 - ry) cy = y2 - ry;
    else return true;
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0 + 1e-9;
  };
  // Each row of the shape is one run of pixels; find its ends once (the corner
  // columns are the only ones to test), then draw by comparing with the runs
  // of the rows above and below. Only the rows on the canvas and one either
  // side are looked at, and each run only from one column left of the canvas
  // to one column right of it: a run cut there draws the same pixels, and a
  // shape of any size costs no more than the canvas.
  const TRect b = Bounds();
  const int top = std::max(y1, b.Top), bottom = std::min(y2, b.Bottom);
  if (top >= bottom || std::max(x1, b.Left) >= std::min(x2, b.Right)) return;
  const std::int64_t first = std::int64_t(top) - 1;  // the row above the first drawn
  std::vector<std::int64_t> left(std::size_t(bottom - top) + 2, 1), right(std::size_t(bottom - top) + 2, 0);  // empty rows outside
  for (std::int64_t y = std::max<std::int64_t>(first, y1); y <= bottom && y < y2; ++y) {
    std::int64_t a = std::max<std::int64_t>(x1, std::int64_t(b.Left) - 1);
    std::int64_t z = std::min<std::int64_t>(std::int64_t(x2) - 1, b.Right);
    while (a <= z && !inside(a, y)) ++a;
    while (z >= a && !inside(z, y)) --z;
    left[std::size_t(y - first)] = a;
    right[std::size_t(y - first)] = z;
  }
  auto in_row = [&](std::int64_t x, std::size_t row) { return x >= left[row] && x <= right[row]; };
  const std::uint32_t pen = ToPixel(Pen.Color), brush = ToPixel(Brush.Color);
  Changes changes;
  for (int y = top; y < bottom; ++y) {
    const std::size_t row = std::size_t(y - first);
    const std::int64_t from = std::max<std::int64_t>(left[row], b.Left);
    const std::int64_t to = std::min<std::int64_t>(right[row], std::int64_t(b.Right) - 1);
    std::uint32_t* line = px_ + std::size_t(y) * width_;
    for (std::int64_t x = from; x <= to; ++x) {
      const bool edge = x == left[row] || x == right[row] || !in_row(x, row - 1) || !in_row(x, row + 1);
      if (edge) changes.Write(line[x], pen, int(x), y);
      else if (Brush.Style == TBrushStyle::bsSolid) changes.Write(line[x], brush, int(x), y);
    }
  }
  Touched(changes.Box());
}

template <class Op>
void TCanvas::Blit(std::int64_t dx, std::int64_t dy, const TBitmap& src, std::int64_t sx, std::int64_t sy,
                   std::int64_t w, std::int64_t h, Op op) {
  // Destination pixel (x, y) takes source pixel (x + ox, y + oy). Clip the
  // destination to the canvas and to where the source exists in the bitmap.
  const TRect b = Bounds();
  const std::int64_t ox = sx - dx, oy = sy - dy;
  const std::int64_t left = std::max({dx, std::int64_t(b.Left), -ox});
  const std::int64_t right = std::min({dx + w, std::int64_t(b.Right), std::int64_t(src.Width()) - ox});
  const std::int64_t top = std::max({dy, std::int64_t(b.Top), -oy});
  const std::int64_t bottom = std::min({dy + h, std::int64_t(b.Bottom), std::int64_t(src.Height()) - oy});
  if (left >= right || top >= bottom) return;
  // Inside the canvas now: every value below fits an int.
  const TRect d{int(left), int(top), int(right), int(bottom)};
  BitmapReader reader(src);
  Changes changes;
  for (int y = d.Top; y < d.Bottom; ++y) {
    const std::uint32_t* in = reader.Span(y + oy, d.Left + ox, d.Right + ox);
    std::uint32_t* line = px_ + std::size_t(y) * width_;
    if constexpr (std::is_same_v<Op, Copy>) {
      // A canvas over the source's own pixels may copy a row onto itself:
      // that row goes pixel by pixel, as any other operation.
      const std::uint32_t* in_end = in + (d.Right - d.Left);
      if (!std::less<>()(line + d.Left, in_end) || !std::less<>()(in, line + d.Right)) {
        CopyRow(line, d.Left, d.Right, y, changes, in);
        continue;
      }
    }
    WriteRow(line, d.Left, d.Right, y, changes,
             [in, &op, from = d.Left](int x, std::uint32_t old) { return op(old, in[x - from]); });
  }
  Touched(changes.Box());
}

template <class Op>
void TCanvas::Blit(const TRect& dest, const TBitmap& src, const TRect& srcRect, Op op) {
  // Source and destination have the same size: the smaller of the two.
  const std::int64_t w = std::min(std::int64_t(dest.Right) - dest.Left, std::int64_t(srcRect.Right) - srcRect.Left);
  const std::int64_t h = std::min(std::int64_t(dest.Bottom) - dest.Top, std::int64_t(srcRect.Bottom) - srcRect.Top);
  if (w <= 0 || h <= 0) return;
  Blit(dest.Left, dest.Top, src, srcRect.Left, srcRect.Top, w, h, op);
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& src, const TRect& srcRect) {
  switch (CopyMode) {
    case SRCAND:
      Blit(dest, src, srcRect, [](std::uint32_t d, std::uint32_t s) { return d & s; });
      break;
    case SRCPAINT:
      Blit(dest, src, srcRect, [](std::uint32_t d, std::uint32_t s) { return d | s; });
      break;
    default:
      Blit(dest, src, srcRect, Copy{});
      break;
  }
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& src, const TRect& srcRect, TColor transparent) {
  const std::uint32_t key = ToPixel(transparent);
  if (Brush.Style == TBrushStyle::bsClear) {
    Blit(dest, src, srcRect, [key](std::uint32_t d, std::uint32_t s) { return s == key ? d : s; });
  } else {
    const std::uint32_t brush = ToPixel(Brush.Color);
    Blit(dest, src, srcRect, [key, brush](std::uint32_t, std::uint32_t s) { return s == key ? brush : s; });
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
  Blit(x, y, bmp, 0, 0, bmp.Width(), bmp.Height(), Copy{});
}

}  // namespace plat
