// Where the window opens and at what scale, for screens of every kind: the
// stored place when the window fits, moved inside the free part of the screen
// when it does not, a scale that cannot fit refused with the largest that
// does, and "auto" following the desktop's scale as far as the screen allows.
#include <gtest/gtest.h>

#include "game/TableLayout.h"
#include "platform/window_place.h"

namespace {

using plat::kAutoScale;
using plat::PlaceWindow;
using plat::ScreenArea;
using plat::WindowPlacement;

constexpr int kW = layout::kClientWidth, kH = layout::kClientHeight;  // the client area
constexpr int kLeft = 192, kTop = 107;   // its stored place

struct Case {
  const char* what;
  int requested;
  ScreenArea display, usable;
  double desktop;
  WindowPlacement want;
};

TEST(WindowPlace, TableOfScreens) {
  const ScreenArea hd{0, 0, 1920, 1080}, hd_panel{0, 0, 1920, 1044};
  const ScreenArea uhd{0, 0, 3840, 2160}, uhd_panel{0, 27, 3840, 2133};
  const ScreenArea small{0, 0, 800, 600}, xga{0, 0, 1024, 768};
  const Case cases[] = {
      // {refused, scale, x, y, largest_fit}
      {"fits: the stored place", 1, hd, hd_panel, 1.0, {false, 1, kLeft, kTop, 2}},
      {"auto on an ordinary screen is 1", kAutoScale, hd, hd_panel, 1.0, {false, 1, kLeft, kTop, 2}},
      {"auto with no desktop scale known is 1", kAutoScale, hd, hd_panel, 0.0, {false, 1, kLeft, kTop, 2}},
      {"auto, fractional 1.5 rounds down", kAutoScale, hd, hd_panel, 1.5, {false, 1, kLeft, kTop, 2}},
      {"auto on a 2x 4K desktop", kAutoScale, uhd, uhd_panel, 2.0, {false, 2, kLeft, kTop, 4}},
      {"auto on a 2x 1080p desktop", kAutoScale, hd, hd_panel, 2.0, {false, 2, kLeft, kTop, 2}},
      {"auto on a 2x desktop whose free area is too low for 2", kAutoScale, hd, {0, 0, 1920, 900}, 2.0,
       {false, 1, kLeft, kTop, 2}},
      {"auto on a 3x desktop that has room only for 2", kAutoScale, {0, 0, 2560, 1440}, {0, 0, 2560, 1350}, 3.0,
       {false, 2, kLeft, kTop, 3}},
      {"auto never above 4", kAutoScale, {0, 0, 7680, 4320}, {0, 0, 7680, 4320}, 6.0, {false, 4, kLeft, kTop, 4}},
      {"scale 2 on 1080p: the stored place", 2, hd, hd_panel, 1.0, {false, 2, kLeft, kTop, 2}},
      {"scale 2 on 1080p with a tall panel: moved up inside the free area", 2, hd, {0, 0, 1920, 1000}, 1.0,
       {false, 2, kLeft, 1000 - 2 * kH, 2}},
      {"scale 2 larger than the free area: centred on it", 2, hd, {0, 100, 1920, 880}, 1.0,
       {false, 2, kLeft, 100 + (880 - 2 * kH) / 2, 2}},
      {"scale 2 on 800 x 600 is refused", 2, small, small, 1.0, {true, 2, 0, 0, 1}},
      {"scale 4 on 1080p is refused, 2 fits", 4, hd, hd_panel, 1.0, {true, 4, 0, 0, 2}},
      {"scale 1 on 800 x 600: moved left to the edge", 1, small, small, 1.0, {false, 1, 800 - kW, kTop, 1}},
      {"scale 1 on 1024 x 768 with a left dock", 1, xga, {200, 0, 824, 768}, 1.0, {false, 1, 200, kTop, 1}},
      {"a top panel pushes the window down", 1, xga, {0, 120, 1024, 648}, 1.0, {false, 1, kLeft, 120, 1}},
      {"taller than the free area, fits the display: centred, kept on the display", 1, {0, 0, 700, 500},
       {0, 0, 700, 440}, 1.0, {false, 1, 700 - kW, 0, 1}},
      {"larger than the display: its top-left corner", 1, {0, 0, 600, 400}, {0, 0, 600, 400}, 1.0,
       {false, 1, 0, 0, 1}},
      {"a second display to the right: inside that one", 1, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 1.0,
       {false, 1, 1920, kTop, 2}},
      {"no usable area reported: the whole display", 1, small, {0, 0, 0, 0}, 1.0, {false, 1, 800 - kW, kTop, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement got = PlaceWindow(c.requested, kW, kH, kLeft, kTop, c.display, c.usable, c.desktop);
    EXPECT_EQ(got.refused, c.want.refused);
    EXPECT_EQ(got.scale, c.want.scale);
    EXPECT_EQ(got.largest_fit, c.want.largest_fit);
    if (!c.want.refused) {
      EXPECT_EQ(got.x, c.want.x);
      EXPECT_EQ(got.y, c.want.y);
      // Whenever the window fits the free area, all of it lies inside that area.
      const ScreenArea free = c.usable.w > 0 ? c.usable : c.display;
      if (kW * got.scale <= free.w && kH * got.scale <= free.h) {
        EXPECT_GE(got.x, free.x);
        EXPECT_GE(got.y, free.y);
        EXPECT_LE(got.x + kW * got.scale, free.x + free.w);
        EXPECT_LE(got.y + kH * got.scale, free.y + free.h);
      }
    }
  }
}

}  // namespace
