// What a present is told to show: the canvas reports the box round the pixels
// a drawing call changed (nothing when it changed none), the application keeps
// a short list of such boxes, and a part the system asks for again is shown
// whole although no pixel of it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/damage.h"
#include "platform/graphics.h"
#include "platform/vcl.h"

using plat::TRect;

namespace plat {
void PrintTo(const TRect& r, std::ostream* os) {
  *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}
}  // namespace plat

namespace {

std::int64_t Area(const TRect& r) { return std::int64_t(r.Width()) * r.Height(); }

// ---- the canvas

struct Surface {
  std::vector<std::uint32_t> px = std::vector<std::uint32_t>(40 * 30, 0x123456);
  plat::TCanvas canvas{px.data(), 40, 30};
  std::vector<TRect> reported;
  Surface() {
    canvas.OnDraw = [this](const TRect& r) { reported.push_back(r); };
  }
};

plat::TBitmap Solid(int w, int h, std::uint32_t c) {
  plat::TBitmap b;
  b.SetSize(w, h, c);
  return b;
}
// A w x h picture of colour c with other pixels at the given places.
struct Dot {
  int x, y;
  std::uint32_t v;
};
plat::TBitmap Dotted(int w, int h, std::uint32_t c, std::vector<Dot> dots) {
  std::vector<std::uint32_t> px(std::size_t(w) * h, c);
  for (const Dot& d : dots) px[std::size_t(d.y) * w + d.x] = d.v;
  plat::TBitmap b;
  b.SetPixels(w, h, px);
  return b;
}

TEST(Damage, EachDrawingCallReportsTheBoxOfThePixelsItChanged) {
  struct Case {
    const char* what;
    std::function<void(plat::TCanvas&)> draw;
    std::vector<TRect> reported;
  };
  const std::uint32_t bg = 0x123456;
  const Case cases[] = {
      {"a fill with the colour already there",
       [&](plat::TCanvas& c) {
         c.Brush.Color = plat::FromPixel(bg);
         c.FillRect({2, 2, 20, 20});
       },
       {}},
      {"a fill of a new colour, cut at the edge",
       [](plat::TCanvas& c) {
         c.Brush.Color = plat::clWhite;
         c.FillRect({30, 25, 50, 50});
       },
       {{30, 25, 40, 30}}},
      {"a picture of the pixels already there", [&](plat::TCanvas& c) { c.Draw(5, 5, Solid(8, 6, bg)); }, {}},
      {"a picture that differs in one pixel",
       [&](plat::TCanvas& c) { c.Draw(5, 5, Dotted(8, 6, bg, {{3, 4, 0xABCDEF}})); },
       {{8, 9, 9, 10}}},
      {"a picture that differs in two far corners",
       [&](plat::TCanvas& c) { c.Draw(5, 5, Dotted(8, 6, bg, {{7, 0, 0xABCDEF}, {0, 5, 0xABCDEF}})); },
       {{5, 5, 13, 11}}},
      {"a picture that differs at both ends of one row",
       [&](plat::TCanvas& c) { c.Draw(5, 5, Dotted(8, 6, bg, {{0, 2, 0xABCDEF}, {7, 2, 0xABCDEF}})); },
       {{5, 7, 13, 8}}},
      {"a picture that differs in its last pixel",
       [&](plat::TCanvas& c) { c.Draw(5, 5, Dotted(8, 6, bg, {{7, 5, 0xABCDEF}})); },
       {{12, 10, 13, 11}}},
      {"a plain copy that differs in its first pixel, cut at the edge",
       [&](plat::TCanvas& c) { c.CopyRect({36, 0, 44, 3}, Dotted(8, 3, bg, {{0, 1, 0xABCDEF}}), {0, 0, 8, 3}); },
       {{36, 1, 37, 2}}},
      {"a transparent copy of only the transparent colour",
       [](plat::TCanvas& c) {
         c.Brush.Style = plat::TBrushStyle::bsClear;
         c.BrushCopy({0, 0, 10, 10}, Solid(10, 10, 0xFFFFFF), {0, 0, 10, 10}, plat::clWhite);
       },
       {}},
      {"an OR copy of black", [](plat::TCanvas& c) {
         c.CopyMode = plat::SRCPAINT;
         c.CopyRect({0, 0, 10, 10}, Solid(10, 10, 0), {0, 0, 10, 10});
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s;
    c.draw(s.canvas);
    EXPECT_EQ(s.reported, c.reported);
  }
}

// A copy writes exactly the source's pixels wherever they differ, whatever
// lies around the changed ones in the row.
TEST(Damage, APlainCopyLeavesEveryPixelAsTheSourceHasIt) {
  std::vector<Dot> dots;
  for (int x = 0; x < 13; ++x)
    if (x % 3 != 1) dots.push_back({x, x % 4, std::uint32_t(0x010101 * x)});
  const plat::TBitmap pic = Dotted(13, 4, 0x123456, dots);
  for (const int at : {0, 3, 27}) {
    SCOPED_TRACE(at);
    Surface s;
    s.canvas.Draw(at, 2, pic);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= at && x < at + 13 && y >= 2 && y < 6;
        const std::uint32_t want = inside ? pic.Pixel(x - at, y - 2) : 0x123456;
        ASSERT_EQ(s.px[std::size_t(y) * 40 + x], want) << x << ", " << y;
      }
  }
}

TEST(Damage, ARoundedRectangleDrawnTwiceReportsOnlyTheFirstTime) {
  Surface s;
  s.canvas.Brush.Color = plat::clWhite;
  s.canvas.RoundRect(4, 4, 24, 20, 8, 8);
  ASSERT_EQ(s.reported.size(), 1u);
  // The rounded corners leave the box's corner pixels alone, but the outline
  // reaches every side.
  EXPECT_EQ(s.reported[0], (TRect{4, 4, 24, 20}));
  s.canvas.RoundRect(4, 4, 24, 20, 8, 8);
  EXPECT_EQ(s.reported.size(), 1u) << "the same shape again changes nothing";
}

// ---- the list

TEST(Damage, TheListKeepsFarChangesApartAndJoinsOverlaps) {
  struct Case {
    const char* what;
    std::vector<TRect> added;
    std::vector<TRect> kept;
  };
  const Case cases[] = {
      {"nothing", {{5, 5, 5, 9}, {}}, {}},
      {"two far apart", {{0, 0, 10, 10}, {500, 400, 510, 410}}, {{0, 0, 10, 10}, {500, 400, 510, 410}}},
      {"one inside another", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
      {"two overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
      {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"a join that then overlaps a third",
       {{0, 0, 10, 10}, {20, 0, 30, 10}, {8, 8, 22, 22}},
       {{0, 0, 30, 22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::DamageList d;
    for (const TRect& r : c.added) d.Add(r);
    EXPECT_EQ(d.Rects(), c.kept);
  }
}

// A row of small squares, more than the list keeps: it merges the closest
// neighbours, never grows past its cap, keeps every added pixel covered and
// no two rectangles overlapping.
TEST(Damage, MoreThanTheCapMergeTheClosestPair) {
  plat::DamageList d;
  std::vector<TRect> added;
  for (int i = 0; i < int(plat::DamageList::kMaxRects); ++i) added.push_back({i * 60, 0, i * 60 + 4, 4});
  added.push_back({62, 0, 66, 4});  // the ninth lies right beside the second
  for (const TRect& r : added) d.Add(r);
  ASSERT_EQ(d.Rects().size(), plat::DamageList::kMaxRects);
  EXPECT_NE(std::find(d.Rects().begin(), d.Rects().end(), TRect{60, 0, 66, 4}), d.Rects().end())
      << "the two closest became one";

  // Many scattered changes: the same promises hold at every step.
  plat::DamageList many;
  std::vector<TRect> all;
  std::uint32_t seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % std::uint32_t(n));
  };
  for (int i = 0; i < 300; ++i) {
    const int x = next(600), y = next(430);
    const TRect r{x, y, x + 1 + next(30), y + 1 + next(20)};
    many.Add(r);
    all.push_back(r);
    ASSERT_LE(many.Rects().size(), plat::DamageList::kMaxRects);
    for (std::size_t a = 0; a < many.Rects().size(); ++a)
      for (std::size_t b = a + 1; b < many.Rects().size(); ++b)
        ASSERT_TRUE(plat::Intersect(many.Rects()[a], many.Rects()[b]).Empty()) << "step " << i;
    for (const TRect& r2 : all) {
      std::int64_t covered = 0;
      for (const TRect& k : many.Rects()) covered += Area(plat::Intersect(k, r2));
      ASSERT_EQ(covered, Area(r2)) << "step " << i << ": a change left out";
    }
  }
}

// ---- the application

// A bare window on the headless backend, shown and presented once.
struct Window {
  plat::HeadlessBackend backend;
  plat::TApplication app{backend};
  plat::TForm* form = nullptr;
  Window() {
    form = app.CreateForm<plat::TForm>(nullptr, 0);
    form->Color = plat::clWhite;
    form->SetClientSize(200, 100);
    EXPECT_TRUE(app.Show());
    app.ProcessMessages();
  }
};

TEST(Damage, ANewWindowIsPresentedWholeAndThenOnlyWhatChanged) {
  Window w;
  ASSERT_EQ(w.backend.PresentCount(), 1);
  EXPECT_EQ(w.backend.LastPresented(), (std::vector<TRect>{{0, 0, 200, 100}}))
      << "the first present shows all, though the paint changed no pixel";

  // Drawing what is there already presents nothing.
  w.form->Canvas().Brush.Color = plat::clWhite;
  w.form->Canvas().FillRect({10, 10, 50, 50});
  w.app.Flush();
  EXPECT_EQ(w.backend.PresentCount(), 1);

  // Two changes far apart: two rectangles, not the box round both.
  w.form->Canvas().Brush.Color = plat::TColor(0x0000FF);
  w.form->Canvas().FillRect({2, 3, 6, 7});
  w.form->Canvas().FillRect({180, 80, 190, 95});
  w.app.Flush();
  EXPECT_EQ(w.backend.PresentCount(), 2);
  EXPECT_EQ(w.backend.LastPresented(), (std::vector<TRect>{{2, 3, 6, 7}, {180, 80, 190, 95}}));
}

TEST(Damage, AnUncoveredPartIsPresentedThoughNoPixelChanged) {
  Window w;
  const int before = w.backend.PresentCount();
  w.backend.At(0, {plat::InputEvent{plat::InputEvent::Kind::Expose, 0, 0, plat::TMouseButton::mbLeft,
                                    {150, 50, 400, 300}},
                   {}});
  w.app.ProcessMessages();
  EXPECT_EQ(w.backend.PresentCount(), before + 1);
  EXPECT_EQ(w.backend.LastPresented(), (std::vector<TRect>{{150, 50, 200, 100}})) << "cut to the window";
}

}  // namespace
