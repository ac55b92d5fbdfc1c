// The parts of the window that changed since the last present: a short list of
// rectangles, not one box round them all, so that two changes far apart (a
// coin pile and the opponent's face) are shown as two small copies.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics.h"

namespace plat {

class DamageList {
 public:
  // At most this many rectangles are kept; one more merges the two whose
  // common box adds the least area.
  static constexpr std::size_t kMaxRects = 8;

  // Adds a changed rectangle (an empty one adds nothing). A rectangle that
  // overlaps one already listed joins it, so the list never holds two that
  // overlap and a pixel is shown once.
  void Add(const TRect& r);
  const std::vector<TRect>& Rects() const { return rects_; }
  bool Empty() const { return rects_.empty(); }
  void Clear() { rects_.clear(); }

 private:
  std::vector<TRect> rects_;
};

}  // namespace plat
