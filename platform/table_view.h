// Where the table's picture sits in a window of any size, and the way back
// from a point of the window to a point of the table, as pure functions, so
// that every size, scale and offset can be checked without a display.
//
// Sharp: the largest whole number of screen pixels per table pixel that fits,
// each table pixel an N x N block. Smooth: the largest size with the table's
// proportions that fits, filtered (DrawSmooth). Either way the picture is
// centred, with bars round it. A window smaller than the table at scale 1 (a
// window manager or another program may make it so) shows the table at scale
// 1 from its top-left corner, the rest cut off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/graphics.h"

namespace plat {

enum class Scaling { kSharp, kSmooth };

// The bars round the picture in a window larger than it: one quiet colour, a
// deep shade of the table's pink that the eye does not take for the table.
constexpr TColor kBarsColour = RGB(48, 16, 32);

struct TableView {
  int x = 0, y = 0;  // the picture's top-left corner in the window
  int w = 0, h = 0;  // its size in screen pixels (may reach past a small window)
  int scale = 1;     // screen pixels per table pixel when whole; 0 when smooth
  bool operator==(const TableView&) const = default;
};

TableView FitTable(int window_w, int window_h, int table_w, int table_h, Scaling scaling);

struct TablePoint {
  int x = 0, y = 0;
  bool operator==(const TablePoint&) const = default;
};

// The table pixel under window pixel (wx, wy); nothing on the bars.
std::optional<TablePoint> TableAt(const TableView& view, int table_w, int table_h, int wx, int wy);

// The window pixels that show table rectangle r, clipped to the picture: for
// sharp exactly its blocks, for smooth every pixel whose filter reads r.
TRect WindowArea(const TableView& view, int table_w, int table_h, const TRect& r);

// The same rectangle as the picture shows it, without the filter's margin
// (where the focus ring's band is drawn).
TRect WindowBox(const TableView& view, int table_w, int table_h, const TRect& r);

// Draws window rectangle `area` (inside the picture) of a smooth view from the
// table's framebuffer `fb` (XRGB words) into `dst` (XRGB words, `pitch` words a
// row, its (0, 0) the window's). Each window pixel depends on its place alone
// (bilinear, sampled at pixel centres), so that drawing a damaged part gives
// the very pixels a whole frame would.
void DrawSmooth(const std::uint32_t* fb, int table_w, int table_h, const TableView& view, const TRect& area,
                std::uint32_t* dst, std::size_t pitch);

}  // namespace plat
