#include "platform/damage.h"

#include <array>
#include <cstdint>
#include <limits>

namespace plat {

namespace {
std::int64_t Area(const TRect& r) { return r.Empty() ? 0 : std::int64_t(r.Width()) * r.Height(); }
}  // namespace

void DamageList::Add(const TRect& added) {
  TRect r = added;
  if (r.Empty()) return;
  // Absorb every listed rectangle that overlaps; the grown one may overlap
  // others, so look again from the start until none does.
  for (std::size_t i = 0; i < rects_.size();) {
    if (Intersect(rects_[i], r).Empty()) {
      ++i;
      continue;
    }
    if (Union(rects_[i], r) == rects_[i]) return;  // already inside
    r = Union(rects_[i], r);
    rects_.erase(rects_.begin() + std::ptrdiff_t(i));
    i = 0;
  }
  rects_.push_back(r);
  if (rects_.size() <= kMaxRects) return;
  // Too many: merge the pair whose common box grows the shown area least.
  // (The list is one over its cap here; each area is worked out once.)
  std::array<std::int64_t, kMaxRects + 1> area{};
  for (std::size_t a = 0; a < rects_.size(); ++a) area[a] = Area(rects_[a]);
  std::size_t best_a = 0, best_b = 1;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (std::size_t a = 0; a < rects_.size(); ++a)
    for (std::size_t b = a + 1; b < rects_.size(); ++b) {
      const std::int64_t growth = Area(Union(rects_[a], rects_[b])) - area[a] - area[b];
      if (growth < best) {
        best = growth;
        best_a = a;
        best_b = b;
      }
    }
  const TRect merged = Union(rects_[best_a], rects_[best_b]);
  rects_.erase(rects_.begin() + std::ptrdiff_t(best_b));  // b > a: erase b first
  rects_.erase(rects_.begin() + std::ptrdiff_t(best_a));
  Add(merged);  // the box may overlap others; the list is one shorter, so this ends
}

}  // namespace plat
