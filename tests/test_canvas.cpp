// The canvas: exclusive rectangle edges, rounded rectangles, the three raster
// copies and the transparent copy, and clipping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/graphics.h"

using namespace plat;

namespace {
// A 40 x 30 pixel buffer, every word preset to 0x123456, with a canvas that draws straight into
// it. px must stay declared before canvas: members are initialised in declaration order and the
// canvas takes px.data(). Nothing may resize px afterwards, or that pointer dangles.
struct Surface {
  std::vector<std::uint32_t> px = std::vector<std::uint32_t>(40 * 30, 0x123456);
  TCanvas canvas{px.data(), 40, 30};
  // Rows lie one after another, so (39, 1) is word 1 * 40 + 39 = 79. Nothing checks the range: x =
  // 40 would silently read the start of the next row.
  std::uint32_t at(int x, int y) const { return px[y * 40 + x]; }
};
TBitmap Solid(int w, int h, std::uint32_t c) {
  TBitmap b;
  b.SetSize(w, h, c);
  return b;
}
}  // namespace

TEST(Canvas, FillRectExcludesRightColumnAndBottomRow) {
  Surface s;
  // The brush takes a colour made by RGB(), while the buffer holds words with red in the high
  // byte: 255, 0, 128 reads back as 0xFF0080.
  s.canvas.Brush.Color = RGB(255, 0, 128);
  s.canvas.FillRect({2, 3, 6, 8});
  EXPECT_EQ(s.at(2, 3), 0xFF0080u);
  // The last pixel inside is (6 - 1, 8 - 1); the next two checks step one column and one row
  // beyond it.
  EXPECT_EQ(s.at(5, 7), 0xFF0080u);
  EXPECT_EQ(s.at(6, 7), 0x123456u);
  EXPECT_EQ(s.at(5, 8), 0x123456u);
  EXPECT_EQ(s.at(1, 3), 0x123456u);
  // Partly outside: clipped, no fault.
  s.canvas.FillRect({-5, -5, 100, 2});
  // Clipping leaves rows 0 and 1 across all 40 columns, so this is the last pixel painted.
  EXPECT_EQ(s.at(39, 1), 0xFF0080u);
}

TEST(Canvas, RoundRectOutlinesWithThePenFillsWithTheBrushAndCutsCorners) {
  Surface s;
  s.canvas.Brush.Color = clWhite;
  s.canvas.Pen.Color = clBlack;
  s.canvas.RoundRect(5, 5, 35, 25, 10, 10);
  EXPECT_EQ(s.at(20, 5), 0x000000u) << "top edge";
  EXPECT_EQ(s.at(20, 24), 0x000000u) << "bottom edge is the last row inside";
  EXPECT_EQ(s.at(20, 25), 0x123456u) << "the bottom row of the rectangle is outside";
  EXPECT_EQ(s.at(34, 15), 0x000000u) << "right edge";
  EXPECT_EQ(s.at(35, 15), 0x123456u);
  EXPECT_EQ(s.at(5, 15), 0x000000u) << "left edge";
  EXPECT_EQ(s.at(20, 15), 0xFFFFFFu) << "inside";
  // Only the first element needs its type spelled out: the list's element type is deduced from it
  // and the bare braces convert to it.
  for (auto [x, y] : {std::pair{5, 5}, {34, 5}, {5, 24}, {34, 24}})
    EXPECT_EQ(s.at(x, y), 0x123456u) << "corner " << x << "," << y << " cut off";
  // Together with the next check this pins the curve to a single column: in row 6 the outline is
  // at x = 6 and x = 5 is still background.
  EXPECT_EQ(s.at(6, 6), 0x000000u) << "the curve of the corner";
  EXPECT_EQ(s.at(5, 6), 0x123456u) << "outside the curve";
}

TEST(Canvas, RasterCopiesCombineAsTheirModesSay) {
  struct Case {
    // All but the mode are buffer words. The modes work bit by bit, so a black AND copy cuts a
    // hole and an OR copy into black gives the source unchanged.
    std::uint32_t mode, dest, src, expected;
  } cases[] = {
      {SRCCOPY, 0x123456, 0xABCDEF, 0xABCDEF},
      {SRCAND, 0x123456, 0xFFFFFF, 0x123456},  // white under AND leaves the destination
      {SRCAND, 0x123456, 0x000000, 0x000000},  // black blackens
      {SRCPAINT, 0x123456, 0x000000, 0x123456},  // black under OR leaves it
      {SRCPAINT, 0x000000, 0xE1075B, 0xE1075B},
  };
  for (const auto& c : cases) {
    Surface s;
    // The table holds buffer words, so the destination must be turned back into a colour before
    // the brush can take it.
    s.canvas.Brush.Color = FromPixel(c.dest);
    s.canvas.FillRect({0, 0, 40, 30});
    s.canvas.CopyMode = c.mode;
    TBitmap b = Solid(8, 8, c.src);
    s.canvas.CopyRect({10, 10, 18, 18}, b, {0, 0, 8, 8});
    EXPECT_EQ(s.at(10, 10), c.expected) << std::hex << c.mode;
    EXPECT_EQ(s.at(17, 17), c.expected);
    EXPECT_EQ(s.at(18, 18), c.dest);
  }
}

TEST(Canvas, CopyRectTakesTheSourceRectangleAndClipsAtTheEdges) {
  Surface s;
  std::vector<std::uint32_t> px(6 * 2);
  // Numbering the pixels makes each value tell its source: the top row is 1 to 6, the bottom row 7
  // to 12.
  for (int i = 0; i < 12; ++i) px[i] = std::uint32_t(i + 1);
  TBitmap b;
  b.SetPixels(6, 2, px);
  s.canvas.CopyRect({-1, 0, 2, 2}, b, {3, 0, 6, 2});  // the first column lands left of the canvas
  // Source columns 3 to 5 hold 4, 5, 6 above 10, 11, 12 and go to columns -1, 0, 1. The source has
  // to move along with the clipped edge; restarting at column 3 would put 4 here.
  EXPECT_EQ(s.at(0, 0), 5u);
  EXPECT_EQ(s.at(1, 1), 12u);
  EXPECT_EQ(s.at(2, 0), 0x123456u);
}

TEST(Canvas, BrushCopyWithAClearBrushLeavesTheTransparentColourOut) {
  Surface s;
  std::vector<std::uint32_t> px = {0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00};  // bottom-left is 0x0000FF
  TBitmap b;
  b.SetPixels(2, 2, px);
  EXPECT_EQ(b.TransparentColor(), RGB(0, 0, 255));
  // The style has to be set before the copy, as it decides what becomes of pixels in the
  // transparent colour: here they are skipped.
  s.canvas.Brush.Style = TBrushStyle::bsClear;
  s.canvas.BrushCopy({0, 0, 2, 2}, b, {0, 0, 2, 2}, b.TransparentColor());
  EXPECT_EQ(s.at(0, 0), 0xFF0000u);
  EXPECT_EQ(s.at(0, 1), 0x123456u) << "transparent pixel left as it was";
}

TEST(Canvas, ClipLimitsEveryDrawing) {
  Surface s;
  s.canvas.SetClip({10, 10, 20, 20});
  s.canvas.Brush.Color = clWhite;
  s.canvas.FillRect({0, 0, 40, 30});
  EXPECT_EQ(s.at(9, 9), 0x123456u);
  EXPECT_EQ(s.at(10, 10), 0xFFFFFFu);
  EXPECT_EQ(s.at(20, 20), 0x123456u);
  // (0, 0) lies outside the old clip, so the white pixel below can appear only if the clip is
  // really gone.
  s.canvas.ClearClip();
  s.canvas.FillRect({0, 0, 1, 1});
  EXPECT_EQ(s.at(0, 0), 0xFFFFFFu);
}

// Places and sizes at the ends of the integer range draw what falls on the
// canvas and nothing else, with no arithmetic leaving 32 bits (the sanitizer
// build stops on a signed overflow).
TEST(Canvas, ExtremePlacesAndSizesClipWithoutOverflow) {
  // The minimum is written as a subtraction because 2147483648 does not fit an int and the minus
  // sign is applied after the literal.
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  const TBitmap red = Solid(5, 4, 0xFF0000);
  struct Case {
    const char* what;
    std::function<void(TCanvas&)> draw;
    // A negative count means that some pixels must change but their number is not fixed.
    int changed;  // pixels expected to change
  };
  // Each row aims at a sum or difference that does not fit an int: kMax - 2 plus the bitmap's
  // width of 5 is one. The widest copy has equal source and destination rectangles, so it is
  // unscaled and (0, 0) maps to (0, 0), leaving the bitmap's 5 * 4 = 20 pixels.
  const Case cases[] = {
      {"draw at the largest place", [&](TCanvas& c) { c.Draw(kMax, kMax, red); }, 0},
      {"draw at the smallest place", [&](TCanvas& c) { c.Draw(kMin, kMin, red); }, 0},
      {"draw just before the largest", [&](TCanvas& c) { c.Draw(kMax - 2, 3, red); }, 0},
      {"copy to the largest place",
       [&](TCanvas& c) { c.CopyRect({kMax - 1, 0, kMax, 4}, red, {0, 0, 5, 4}); }, 0},
      {"copy from a source far outside",
       [&](TCanvas& c) { c.CopyRect({0, 0, 5, 4}, red, {kMax - 3, kMin, kMax, kMin + 4}); }, 0},
      {"copy with the widest rectangles",
       [&](TCanvas& c) { c.CopyRect({kMin, kMin, kMax, kMax}, red, {kMin, kMin, kMax, kMax}); }, 20},
      {"transparent copy at the far corner",
       [&](TCanvas& c) { c.BrushCopy({kMax - 1, kMax - 1, kMax, kMax}, red, {0, 0, 5, 4}, clBlack); }, 0},
      {"round rectangle over the whole range",
       [&](TCanvas& c) { c.RoundRect(kMin, kMin, kMax, kMax, kMax, kMax); }, 40 * 30},
      {"round rectangle with its corner on the canvas",
       [&](TCanvas& c) { c.RoundRect(10, 10, kMax, kMax, 8, 8); }, -1},
      {"fill of the whole range", [&](TCanvas& c) { c.FillRect({kMin, kMin, kMax, kMax}); }, 40 * 30},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Surface s;
    s.canvas.Brush.Color = clWhite;
    k.draw(s.canvas);
    int changed = 0;
    for (std::uint32_t p : s.px) changed += p != 0x123456;
    if (k.changed >= 0) EXPECT_EQ(changed, k.changed);
    else EXPECT_GT(changed, 0);
  }
  // The corner of that last round rectangle is the same as the corner of a
  // small one at the same place: only its far edges moved.
  Surface big, small;
  // Both surfaces keep their default pen and brush, and both far corners lie beyond 40 x 30, so
  // the whole buffers can be compared.
  big.canvas.RoundRect(10, 10, kMax, kMax, 8, 8);
  small.canvas.RoundRect(10, 10, 100, 100, 8, 8);
  EXPECT_EQ(big.px, small.px);
}
