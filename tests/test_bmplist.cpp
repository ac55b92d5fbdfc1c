// The image strip: frame geometry, the two setters and their rejected values,
// the change event, and Draw with its errors and raster operations.
#include <gtest/gtest.h>

#include <vector>

#include "media/BmpList.h"

using plat::TBitmap;
using plat::TCanvas;

namespace {

// A bitmap w x h whose pixel in column x has the framebuffer value x + 1, so a
// drawn pixel tells which column of the strip it came from.
TBitmap Columns(int w, int h) {
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[std::size_t(y) * w + x] = std::uint32_t(x + 1);
  TBitmap b;
  b.SetPixels(w, h, px);
  return b;
}

TBitmap Solid(int w, int h, std::uint32_t pixel) {
  TBitmap b;
  b.SetSize(w, h, pixel);
  return b;
}

struct Surface {
  Surface(int w, int h, std::uint32_t fill) : px(std::size_t(w) * h, fill), canvas(px.data(), w, h) {}
  std::vector<std::uint32_t> px;
  TCanvas canvas;
};

std::string DrawError(const TBitmapList& s, TCanvas& c, int index) {
  try {
    s.Draw(c, 0, 0, index);
  } catch (const plat::EInvalidOperation& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(BitmapList, NewStripIsEmpty) {
  TBitmapList s(nullptr);
  EXPECT_EQ(s.NumImages(), 1);
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
  EXPECT_FALSE(s.Transparent);
  Surface out(4, 4, 0x123456);
  for (int index : {0, 1, -1, 52}) EXPECT_EQ(DrawError(s, out.canvas, index), "TBitmapList: Empty") << index;
  EXPECT_EQ(out.px, std::vector<std::uint32_t>(16, 0x123456));
  // Writes while empty change nothing.
  s.SetNumImages(3);
  s.SetWidth(5);
  EXPECT_EQ(s.NumImages(), 1);
  EXPECT_EQ(s.Width(), 0);
}

TEST(BitmapList, NewBitmapResetsGeometryThenSignalsOnce) {
  TBitmapList s(nullptr);
  std::vector<std::pair<int, int>> seen;  // NumImages, Width at each OnChange
  s.OnChange = [&](plat::TComponent* sender) {
    EXPECT_EQ(sender, &s);
    seen.emplace_back(s.NumImages(), s.Width());
  };
  s.SetBitmap(Columns(120, 3));
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 120}}));
  EXPECT_EQ(s.Height(), 3);

  s.SetNumImages(7);
  s.SetWidth(50);
  EXPECT_EQ(seen.size(), 1u) << "the setters never signal";

  // Another bitmap discards the division, and the strip keeps its own copy.
  TBitmap other = Columns(90, 2);
  s.SetBitmap(other);
  EXPECT_EQ(seen.back(), (std::pair<int, int>{1, 90}));
  other.SetSize(10, 10, 0);
  EXPECT_EQ(s.Bitmap().Width(), 90);
  EXPECT_EQ(s.Height(), 2);

  // Clearing the bitmap makes the strip empty again.
  s.Bitmap().Clear();
  EXPECT_EQ(seen.back(), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(s.Height(), 0);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(BitmapList, SettersDivideTheBitmapOrChangeNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, int>> writes;  // 'n' NumImages, 'w' Width
    int num_images, width;
  };
  const Case cases[] = {
      {"NumImages 7", {{'n', 7}}, 7, 17},
      {"Width 50 after NumImages 7", {{'n', 7}, {'w', 50}}, 2, 50},
      {"NumImages 120", {{'n', 120}}, 120, 1},
      {"Width 120", {{'n', 2}, {'w', 120}}, 1, 120},
      {"NumImages 0", {{'n', 7}, {'n', 0}}, 7, 17},
      {"NumImages -3", {{'n', 7}, {'n', -3}}, 7, 17},
      {"NumImages 121", {{'n', 7}, {'n', 121}}, 7, 17},
      {"Width 0", {{'n', 7}, {'w', 0}}, 7, 17},
      {"Width -3", {{'n', 7}, {'w', -3}}, 7, 17},
      {"Width 121", {{'n', 7}, {'w', 121}}, 7, 17},
      // Writing the current NumImages does not recompute Width (120 div 2 would be 60).
      {"NumImages unchanged", {{'w', 50}, {'n', 2}}, 2, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmapList s(nullptr);
    s.SetBitmap(Columns(120, 1));
    for (auto [which, v] : c.writes) {
      if (which == 'n') s.SetNumImages(v);
      else s.SetWidth(v);
    }
    EXPECT_EQ(s.NumImages(), c.num_images);
    EXPECT_EQ(s.Width(), c.width);
  }
}

TEST(BitmapList, FramesStartAtMultiplesOfTheWidth) {
  TBitmapList s(nullptr);
  s.SetBitmap(Columns(120, 2));
  s.SetNumImages(7);
  ASSERT_EQ(s.Width(), 17);
  std::uint32_t last_column_shown = 0;
  for (int i = 0; i < 7; ++i) {
    Surface out(20, 3, 0);
    s.Draw(out.canvas, 1, 1, i);
    for (int x = 0; x < 17; ++x) {
      EXPECT_EQ(out.canvas.Pixel(1 + x, 1), std::uint32_t(i * 17 + x + 1)) << "frame " << i << " x " << x;
      EXPECT_EQ(out.canvas.Pixel(1 + x, 2), std::uint32_t(i * 17 + x + 1));
      last_column_shown = std::max(last_column_shown, out.canvas.Pixel(1 + x, 1));
    }
    EXPECT_EQ(out.canvas.Pixel(0, 1), 0u);
    EXPECT_EQ(out.canvas.Pixel(18, 1), 0u) << "one frame wide";
    EXPECT_EQ(out.canvas.Pixel(1, 0), 0u);
  }
  // Values are column + 1: the last column shown is 118, and column 119 belongs to no frame.
  EXPECT_EQ(last_column_shown, 119u);
  EXPECT_EQ(s.Width(), 17);
}

TEST(BitmapList, DrawRefusesIndicesOutsideTheStrip) {
  TBitmapList s(nullptr);
  s.SetBitmap(Columns(52 * 3, 2));
  s.SetNumImages(52);
  Surface out(3, 2, 0xABCDEF);
  EXPECT_EQ(DrawError(s, out.canvas, 51), "");
  EXPECT_EQ(out.canvas.Pixel(0, 0), 51u * 3 + 1);
  out.px.assign(out.px.size(), 0xABCDEF);
  for (int index : {52, 53, -1, -52, INT32_MIN, INT32_MAX})
    EXPECT_EQ(DrawError(s, out.canvas, index), "TBitmapList: Invalid Index") << index;
  EXPECT_EQ(out.px, std::vector<std::uint32_t>(6, 0xABCDEF)) << "nothing drawn";
}

TEST(BitmapList, DrawCombinesByTheCanvasCopyMode) {
  constexpr std::uint32_t white = 0xFFFFFF, black = 0, dest = 0x5A3C96;
  struct Case {
    const char* what;
    std::uint32_t mode, frame, expected;
  };
  const Case cases[] = {
      {"AND white leaves the destination", plat::SRCAND, white, dest},
      {"AND black blackens", plat::SRCAND, black, black},
      {"OR black leaves the destination", plat::SRCPAINT, black, dest},
      {"OR white whitens", plat::SRCPAINT, white, white},
      {"AND colour", plat::SRCAND, 0x0F0F0F, dest & 0x0F0F0F},
      {"OR colour", plat::SRCPAINT, 0x818181, dest | 0x818181},
      {"COPY replaces", plat::SRCCOPY, 0x818181, 0x818181},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmapList s(nullptr);
    // Frame 1 holds the colour under test; frame 0 is something else.
    TBitmap b = Solid(8, 3, 0x777777);
    std::vector<std::uint32_t> px(b.Pixels(), b.Pixels() + 24);
    for (int y = 0; y < 3; ++y)
      for (int x = 4; x < 8; ++x) px[std::size_t(y) * 8 + x] = c.frame;
    b.SetPixels(8, 3, px);
    s.SetBitmap(b);
    s.SetNumImages(2);
    Surface out(6, 5, dest);
    out.canvas.CopyMode = c.mode;
    s.Draw(out.canvas, 1, 1, 1);
    EXPECT_EQ(out.canvas.CopyMode, c.mode) << "Draw leaves the copy mode alone";
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
        EXPECT_EQ(out.canvas.Pixel(x, y), inside ? c.expected : dest) << x << "," << y;
      }
  }
}

TEST(BitmapList, TransparentDrawLeavesTheBottomLeftColourOut) {
  // Frame 0's bottom-left pixel names the transparent colour for the whole strip.
  constexpr std::uint32_t key = 0x00FF00, ink = 0x112233, dest = 0x998877;
  std::vector<std::uint32_t> px = {
      1,   2,   3,   key, ink, key,  // frame 0 | frame 1, top row
      key, 5,   6,   ink, key, ink,  // bottom row: (0,1) is the key
  };
  TBitmap b;
  b.SetPixels(6, 2, px);
  TBitmapList s(nullptr);
  s.SetBitmap(b);
  s.SetNumImages(2);
  s.Transparent = true;
  Surface out(3, 2, dest);
  out.canvas.Brush.Style = plat::TBrushStyle::bsSolid;
  s.Draw(out.canvas, 0, 0, 1);
  EXPECT_EQ(out.px, (std::vector<std::uint32_t>{dest, ink, dest, ink, dest, ink}));
  EXPECT_EQ(out.canvas.Brush.Style, plat::TBrushStyle::bsClear) << "the brush stays clear";

  // The same strip drawn opaque copies the key colour too.
  s.Transparent = false;
  Surface opaque(3, 2, dest);
  s.Draw(opaque.canvas, 0, 0, 1);
  EXPECT_EQ(opaque.px, (std::vector<std::uint32_t>{key, ink, key, ink, key, ink}));
}
