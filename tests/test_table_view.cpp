// The table in a window of any size: where the picture sits for sharp and
// smooth scaling, that a press lands on the table pixel it is aimed at (and
// on nothing on the bars) at every scale and offset, and that redrawing only
// a damaged part of a smooth picture gives the pixels a whole frame would.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/TableLayout.h"
#include "platform/table_view.h"

namespace {

using plat::FitTable;
using plat::Scaling;
using plat::TableAt;
using plat::TablePoint;
using plat::TableView;

// The literal sizes and offsets expected in this file were worked out for 632 by 453, so a change
// of the client size means working them out again.
constexpr int kW = layout::kClientWidth, kH = layout::kClientHeight;  // 632 x 453

// The cases fill this by position, so the order of the fields matters.
struct FitCase {
  const char* what;
  int window_w, window_h;
  Scaling scaling;
  // A scale of 1 or more is a whole number of window pixels per table pixel; 0 marks a smooth
  // picture whose size is no whole multiple.
  TableView want;  // {x, y, w, h, scale}
};

// Sharp takes the largest whole scale that fits both ways: in 1920 x 1080, 1920 / 632 gives 3 and
// 1080 / 453 gives 2, so 2, a picture of 1264 x 906 at ((1920 - 1264) / 2, (1080 - 906) / 2) =
// (328, 87). Smooth fills the tighter side and rounds the other down: 632 * 1080 / 453 = 1506.
// Offsets round down too and stop at 0, and the scale stops at 1, so a window that is too small
// loses the right and the bottom.
TEST(TableView, TableOfWindows) {
  const FitCase cases[] = {
      {"the table's own size", kW, kH, Scaling::kSharp, {0, 0, kW, kH, 1}},
      {"smooth at the table's own size is sharp", kW, kH, Scaling::kSmooth, {0, 0, kW, kH, 1}},
      {"a little larger: centred at 1", 800, 600, Scaling::kSharp, {84, 73, kW, kH, 1}},
      {"exactly twice", 2 * kW, 2 * kH, Scaling::kSharp, {0, 0, 2 * kW, 2 * kH, 2}},
      {"smooth at exactly twice is sharp's twice", 2 * kW, 2 * kH, Scaling::kSmooth, {0, 0, 2 * kW, 2 * kH, 2}},
      {"1080p sharp: 2, bars all round", 1920, 1080, Scaling::kSharp, {328, 87, 1264, 906, 2}},
      {"1080p smooth: full height, bars left and right", 1920, 1080, Scaling::kSmooth, {207, 0, 1506, 1080, 0}},
      {"4K sharp: 4", 3840, 2160, Scaling::kSharp, {656, 174, 2528, 1812, 4}},
      {"a tall window, smooth: full width", 1000, 1400, Scaling::kSmooth, {0, 342, 1000, 716, 0}},
      {"one pixel short of twice: still 1", 2 * kW - 1, 2 * kH, Scaling::kSharp, {315, 226, kW, kH, 1}},
      {"smaller than the table: from the top-left, cut", 400, 300, Scaling::kSharp, {0, 0, kW, kH, 1}},
      {"smaller, smooth: the same", 400, 300, Scaling::kSmooth, {0, 0, kW, kH, 1}},
      {"narrower only: cut at the right, centred in height", 400, 600, Scaling::kSharp, {0, 73, kW, kH, 1}},
      {"an empty window", 0, 0, Scaling::kSmooth, {0, 0, kW, kH, 1}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TableView v = FitTable(c.window_w, c.window_h, kW, kH, c.scaling);
    EXPECT_EQ(v, c.want) << v.x << "," << v.y << " " << v.w << "x" << v.h << " scale " << v.scale;
  }
}

struct PressCase {
  const char* what;
  int window_w, window_h;
  Scaling scaling;
  // Counted from the window's corner, not the picture's, which is why the cases add the view's
  // offset, as in 328 + 20.
  int wx, wy;
  // Empty when the press must hit nothing: on a bar or outside the window.
  std::optional<TablePoint> want;
};

// At sharp 2, window pixels 20 and 21 past the picture's left edge both halve to column 10. Smooth
// goes by the sizes: 753 * 632 / 1506 = 316, and 540 * 453 / 1080 = 226.5, cut to 226. The far
// edge is exclusive: 1263 past the left still hits column 631, 1264 is already the bar.
TEST(TableView, PressesAtScaledPositions) {
  const PressCase cases[] = {
      {"scale 1: the same point", kW, kH, Scaling::kSharp, 10, 20, TablePoint{10, 20}},
      {"sharp 2: a block's first pixel", 1920, 1080, Scaling::kSharp, 328 + 20, 87 + 40, TablePoint{10, 20}},
      {"sharp 2: a block's last pixel", 1920, 1080, Scaling::kSharp, 328 + 21, 87 + 41, TablePoint{10, 20}},
      {"sharp 2: the last table pixel", 1920, 1080, Scaling::kSharp, 328 + 1263, 87 + 905, TablePoint{kW - 1, kH - 1}},
      {"sharp 2: the bar at the left", 1920, 1080, Scaling::kSharp, 327, 500, std::nullopt},
      {"sharp 2: the bar at the right", 1920, 1080, Scaling::kSharp, 328 + 1264, 500, std::nullopt},
      {"sharp 2: the bar above", 1920, 1080, Scaling::kSharp, 900, 86, std::nullopt},
      {"sharp 2: the bar below", 1920, 1080, Scaling::kSharp, 900, 87 + 906, std::nullopt},
      {"smooth: the first pixel", 1920, 1080, Scaling::kSmooth, 207, 0, TablePoint{0, 0}},
      {"smooth: the last pixel", 1920, 1080, Scaling::kSmooth, 207 + 1505, 1079, TablePoint{kW - 1, kH - 1}},
      {"smooth: the middle", 1920, 1080, Scaling::kSmooth, 207 + 753, 540, TablePoint{316, 226}},
      {"smooth: the bar at the left", 1920, 1080, Scaling::kSmooth, 206, 540, std::nullopt},
      {"smooth: the bar at the right", 1920, 1080, Scaling::kSmooth, 207 + 1506, 540, std::nullopt},
      {"a small window: from the corner", 400, 300, Scaling::kSharp, 399, 299, TablePoint{399, 299}},
      {"outside the window above and left", 800, 600, Scaling::kSharp, -1, -1, std::nullopt},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TableView v = FitTable(c.window_w, c.window_h, kW, kH, c.scaling);
    EXPECT_EQ(TableAt(v, kW, kH, c.wx, c.wy), c.want);
  }
}

// Every table pixel, shown anywhere at any scale, is pressed by a press on
// the window pixel nearest its centre.
TEST(TableView, EveryPixelsMiddleComesBackToIt) {
  // Covers sharp scales 1 to 4 and smooth pictures bound by height and by width. The last window
  // has 7 spare rows, so its picture starts 3 rows down.
  const struct {
    int w, h;
    Scaling scaling;
  } windows[] = {{kW, kH, Scaling::kSharp},     {800, 600, Scaling::kSharp},    {1920, 1080, Scaling::kSharp},
                 {3840, 2160, Scaling::kSharp}, {1920, 1080, Scaling::kSmooth}, {1000, 1400, Scaling::kSmooth},
                 {1366, 768, Scaling::kSmooth}, {3 * kW, 3 * kH + 7, Scaling::kSharp}};
  for (const auto& window : windows) {
    const TableView v = FitTable(window.w, window.h, kW, kH, window.scaling);
    SCOPED_TRACE(testing::Message() << window.w << "x" << window.h << " scale " << v.scale);
    // Misses are counted and checked once per window; a wrong mapping could miss most of the
    // 286,296 pixels, and a report for each would bury the result.
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The window pixel nearest the table pixel's centre.
        const int wx = v.x + int((2 * std::int64_t(x) + 1) * v.w / (2 * kW));
        // The centre of row y is y + 0.5, written as (2y + 1) / 2 to stay in whole numbers. In the
        // smooth 1920 x 1080 picture row 1 gives 3 * 1080 / 906 = 3, and window row 3 lies 3 * 453
        // / 1080 = 1.26 rows down, so in row 1 again.
        const int wy = v.y + int((2 * std::int64_t(y) + 1) * v.h / (2 * kH));
        // An empty answer counts as wrong, and is tested first so that it is not dereferenced.
        const auto back = TableAt(v, kW, kH, wx, wy);
        if (!back || back->x != x || back->y != y) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A table of recognisable pixels: each one's colour from its place.
std::vector<std::uint32_t> Pattern(int salt) {
  std::vector<std::uint32_t> fb(std::size_t(kW) * kH);
  // Pixel (10, 20) with salt 0 is 70, 100 and 10 ^ 20 = 30, so 0x0046641E. The salt moves the
  // upper two colour bytes only, but by the same step everywhere, so patterns with salts 0 and 99
  // differ at every pixel.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      fb[std::size_t(y) * kW + std::size_t(x)] = std::uint32_t((x * 7 + salt) & 255) << 16 |
                                                 std::uint32_t((y * 5 + salt) & 255) << 8 |
                                                 std::uint32_t((x ^ y) & 255);
  return fb;
}

TEST(TableView, ADamagedPartRedrawnSmoothIsWhatAWholeFrameShows) {
  const int window_w = 1366, window_h = 768;
  const TableView v = FitTable(window_w, window_h, kW, kH, Scaling::kSmooth);
  // 1366 x 768 gives a picture of 1071 x 768 at x = 147. At a whole scale there would be no
  // blending between pixels, and the comparison below would prove little.
  ASSERT_EQ(v.scale, 0);
  const plat::TRect whole{0, 0, window_w, window_h};
  std::vector<std::uint32_t> before = Pattern(0);
  std::vector<std::uint32_t> screen(std::size_t(window_w) * window_h, 0);
  plat::DrawSmooth(before.data(), kW, kH, v, whole, screen.data(), std::size_t(window_w));
  // In table pixels, with Right and Bottom exclusive: a patch inside, the first pixel alone, the
  // last corner, and a strip one pixel wide over the full height.
  const plat::TRect damaged[] = {{100, 200, 171, 260}, {0, 0, 1, 1}, {kW - 3, kH - 2, kW, kH}, {300, 0, 301, kH}};
  std::vector<std::uint32_t> after = before;
  const std::vector<std::uint32_t> other = Pattern(99);
  // The changes pile up in `after` and the partial redraws in `screen`, so an error left by one
  // rectangle stays to be found at the end unless a later one covers it.
  for (const plat::TRect& r : damaged) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) after[std::size_t(y) * kW + std::size_t(x)] = other[std::size_t(y) * kW + std::size_t(x)];
    // A window pixel near the edge of the damage can blend changed and unchanged table pixels, so
    // WindowArea must take in each one the change reaches; too small an area would leave old
    // colours on the screen.
    plat::DrawSmooth(after.data(), kW, kH, v, plat::WindowArea(v, kW, kH, r), screen.data(), std::size_t(window_w));
  }
  std::vector<std::uint32_t> fresh(std::size_t(window_w) * window_h, 0);
  plat::DrawSmooth(after.data(), kW, kH, v, whole, fresh.data(), std::size_t(window_w));
  EXPECT_TRUE(screen == fresh);
  // The bars are never drawn on.
  EXPECT_EQ(fresh[std::size_t(300) * window_w + 10], 0u);
}

TEST(TableView, SmoothKeepsAPlainColourPlainAndItsEdges) {
  const TableView v = FitTable(1920, 1080, kW, kH, Scaling::kSmooth);
  std::vector<std::uint32_t> fb(std::size_t(kW) * kH, 0x00C08040);
  fb[0] = 0x00FFFFFF;  // the corner pixel, shown in the picture's corner
  std::vector<std::uint32_t> screen(std::size_t(1920) * 1080, 0);
  plat::DrawSmooth(fb.data(), kW, kH, v, {0, 0, 1920, 1080}, screen.data(), 1920);
  // The picture's outermost pixel must be pure white, with nothing of its neighbours blended in.
  EXPECT_EQ(screen[std::size_t(v.y) * 1920 + std::size_t(v.x)], 0x00FFFFFFu);
  // About table pixel (293, 209), far from the white corner: blending equal colours must give back
  // exactly that colour, with no unit lost to rounding.
  EXPECT_EQ(screen[std::size_t(v.y + 500) * 1920 + std::size_t(v.x + 700)], 0x00C08040u);
  // The opposite corner, where blending must not bring in anything from beyond the last row or
  // column.
  EXPECT_EQ(screen[std::size_t(v.y + v.h - 1) * 1920 + std::size_t(v.x + v.w - 1)], 0x00C08040u);
}

}  // namespace
