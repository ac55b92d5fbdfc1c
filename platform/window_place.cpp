#include "platform/window_place.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

bool Fits(int w, int h, const ScreenArea& a) { return w <= a.w && h <= a.h; }

// One axis: the stored position when the window lies inside the usable span,
// else moved just far enough to lie inside it; a window longer than the usable
// span is centred on it, then kept on the display as far as it can be.
int PlaceAxis(int stored, int size, int usable_at, int usable_len, int display_at, int display_len) {
  int p;
  if (size <= usable_len) {
    p = std::clamp(stored, usable_at, usable_at + usable_len - size);
  } else {
    p = usable_at + (usable_len - size) / 2;
  }
  if (size <= display_len) p = std::clamp(p, display_at, display_at + display_len - size);
  else p = display_at;
  return p;
}

}  // namespace

WindowPlacement PlaceWindow(int requested, int client_w, int client_h, int stored_x, int stored_y,
                            const ScreenArea& display, const ScreenArea& usable_in, double desktop_factor) {
  // A window system that reports no usable area leaves the whole display usable.
  const ScreenArea usable = usable_in.w > 0 && usable_in.h > 0 ? usable_in : display;
  WindowPlacement out;
  out.largest_fit = 1;
  for (int n = 2; n <= kMaxScale; ++n)
    if (Fits(client_w * n, client_h * n, display)) out.largest_fit = n;

  if (requested == kAutoScale) {
    const double f = desktop_factor > 0 && std::isfinite(desktop_factor) ? desktop_factor : 1.0;
    const int want = std::clamp(int(std::floor(f)), 1, kMaxScale);
    out.scale = 1;
    for (int n = 2; n <= want; ++n)
      if (Fits(client_w * n, client_h * n, usable)) out.scale = n;
  } else {
    out.scale = std::clamp(requested, 1, kMaxScale);
    if (out.scale > 1 && !Fits(client_w * out.scale, client_h * out.scale, display)) {
      out.refused = true;
      return out;
    }
  }
  const int w = client_w * out.scale, h = client_h * out.scale;
  out.x = PlaceAxis(stored_x, w, usable.x, usable.w, display.x, display.w);
  out.y = PlaceAxis(stored_y, h, usable.y, usable.h, display.y, display.h);
  return out;
}

}  // namespace plat
