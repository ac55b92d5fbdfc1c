// The focus ring, as every backend that shows a window draws it: a band
// round the target's box, kWidth game pixels wide and kept inside the
// picture, made of a yellow band between two dark lines, which reads on the
// pink table, on the white boxes and on the cards. The browser's half
// (web_backend.js) is handed these facts at start-up.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace plat::focus_ring {

constexpr int kWidth = 4;
constexpr std::uint32_t kDark = 0x202020, kYellow = 0xFFE600;  // 0x00RRGGBB

// One band of the ring: `inset` game pixels in from the ring's outer edge,
// `width` wide, in `colour`. The bands fill the ring's width, outside in.
struct Band {
  int inset, width;
  std::uint32_t colour;
};
constexpr Band kBands[] = {{0, 1, kDark}, {1, 2, kYellow}, {3, 1, kDark}};
static_assert([] {
  int edge = 0;
  for (const Band& b : kBands) {
    if (b.inset != edge) return false;
    edge += b.width;
  }
  return edge == kWidth;
}(), "the ring's bands follow one another and fill its width");

// Where the ring round `box` lies in a picture of `width` x `height`.
inline TRect Area(const TRect& box, int width, int height) {
  return Intersect({box.Left - kWidth, box.Top - kWidth, box.Right + kWidth, box.Bottom + kWidth},
                   {0, 0, width, height});
}

}  // namespace plat::focus_ring
