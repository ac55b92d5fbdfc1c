#include "platform/table_view.h"

#include <algorithm>
#include <vector>

namespace plat {

TableView FitTable(int window_w, int window_h, int table_w, int table_h, Scaling scaling) {
  TableView v;
  if (table_w <= 0 || table_h <= 0) return v;
  const int whole = std::max(1, std::min(window_w / table_w, window_h / table_h));
  // Proportional: the wider of the two fits, the other side follows, in 64 bits.
  const bool width_bound = std::int64_t(window_w) * table_h <= std::int64_t(window_h) * table_w;
  const bool larger = window_w > table_w && window_h > table_h;
  if (scaling == Scaling::kSmooth && larger) {
    v.scale = 0;
    if (width_bound) {
      v.w = window_w;
      v.h = int(std::int64_t(window_w) * table_h / table_w);
    } else {
      v.h = window_h;
      v.w = int(std::int64_t(window_h) * table_w / table_h);
    }
    // Exactly a whole factor: the same as sharp, pixel for pixel.
    if (v.w % table_w == 0 && v.w / table_w == v.h / table_h && v.h % table_h == 0) v.scale = v.w / table_w;
  } else {
    v.scale = whole;
    v.w = table_w * whole;
    v.h = table_h * whole;
  }
  v.x = std::max(0, (window_w - v.w) / 2);
  v.y = std::max(0, (window_h - v.h) / 2);
  return v;
}

std::optional<TablePoint> TableAt(const TableView& view, int table_w, int table_h, int wx, int wy) {
  const std::int64_t dx = std::int64_t(wx) - view.x, dy = std::int64_t(wy) - view.y;
  if (dx < 0 || dy < 0 || dx >= view.w || dy >= view.h) return std::nullopt;
  // By the pixel's centre, as the smooth filter samples it (for a whole
  // factor this is simply dx / scale).
  const TablePoint p{int((2 * dx + 1) * table_w / (2 * std::int64_t(view.w))),
                     int((2 * dy + 1) * table_h / (2 * std::int64_t(view.h)))};
  return p;
}

namespace {
// Screen position of table coordinate t along a side of `screen` pixels that
// shows `table` pixels, rounded down (up when `up`).
int ScreenOf(std::int64_t t, int table, int screen, bool up) {
  const std::int64_t n = t * screen;
  return int(up ? (n + table - 1) / table : n / table);
}
}  // namespace

TRect WindowBox(const TableView& view, int table_w, int table_h, const TRect& r) {
  const TRect c = Intersect(r, {0, 0, table_w, table_h});
  if (c.Empty()) return {};
  return {view.x + ScreenOf(c.Left, table_w, view.w, false), view.y + ScreenOf(c.Top, table_h, view.h, false),
          view.x + ScreenOf(c.Right, table_w, view.w, true), view.y + ScreenOf(c.Bottom, table_h, view.h, true)};
}

TRect WindowArea(const TableView& view, int table_w, int table_h, const TRect& r) {
  const TRect c = Intersect(r, {0, 0, table_w, table_h});
  if (c.Empty()) return {};
  if (view.scale > 0) return WindowBox(view, table_w, table_h, c);
  // The filter reads the two table pixels nearest a window pixel's centre: a
  // change reaches the window pixels up to one table pixel beyond it.
  const TRect wide = Intersect({c.Left - 1, c.Top - 1, c.Right + 1, c.Bottom + 1}, {0, 0, table_w, table_h});
  return WindowBox(view, table_w, table_h, wide);
}

namespace {
// For each window column (or row) of a span: the first of the two table
// pixels the filter reads, and the second one's weight out of 256.
struct Tap {
  int at;
  int weight;
};
std::vector<Tap> Taps(int from, int to, int table, int screen) {
  std::vector<Tap> taps;
  taps.reserve(std::size_t(std::max(0, to - from)));
  for (int i = from; i < to; ++i) {
    // The window pixel's centre in table pixels, less half a pixel, in 1/256ths:
    // ((2i + 1) * table / (2 * screen) - 1/2) * 256.
    std::int64_t u = ((2 * std::int64_t(i) + 1) * table * 256) / (2 * std::int64_t(screen)) - 128;
    u = std::clamp<std::int64_t>(u, 0, std::int64_t(table - 1) * 256);
    taps.push_back({int(u >> 8), int(u & 255)});
  }
  return taps;
}
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  const std::uint32_t rb = ((a & 0xFF00FF) * std::uint32_t(256 - w) + (b & 0xFF00FF) * std::uint32_t(w)) >> 8;
  const std::uint32_t g = ((a & 0x00FF00) * std::uint32_t(256 - w) + (b & 0x00FF00) * std::uint32_t(w)) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}
}  // namespace

void DrawSmooth(const std::uint32_t* fb, int table_w, int table_h, const TableView& view, const TRect& area,
                std::uint32_t* dst, std::size_t pitch) {
  const TRect a = Intersect(area, {view.x, view.y, view.x + view.w, view.y + view.h});
  if (a.Empty() || table_w <= 0 || table_h <= 0) return;
  const std::vector<Tap> xs = Taps(a.Left - view.x, a.Right - view.x, table_w, view.w);
  const std::vector<Tap> ys = Taps(a.Top - view.y, a.Bottom - view.y, table_h, view.h);
  for (int j = 0; j < a.Height(); ++j) {
    const Tap ty = ys[std::size_t(j)];
    const std::uint32_t* top = fb + std::size_t(ty.at) * std::size_t(table_w);
    const std::uint32_t* bottom = top + (ty.at + 1 < table_h ? std::size_t(table_w) : 0);
    std::uint32_t* out = dst + std::size_t(a.Top + j) * pitch + std::size_t(a.Left);
    for (int i = 0; i < a.Width(); ++i) {
      const Tap tx = xs[std::size_t(i)];
      const int right = tx.at + 1 < table_w ? 1 : 0;
      out[i] = Mix(Mix(top[tx.at], top[tx.at + right], tx.weight), Mix(bottom[tx.at], bottom[tx.at + right], tx.weight),
                   ty.weight);
    }
  }
}

}  // namespace plat
