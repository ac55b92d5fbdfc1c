// The scaled SDL window: at scale N the game's picture fills a window N times
// larger with every game pixel an N x N block, and a press anywhere in a block
// reaches the game as that game pixel, so every hit box stays where it was.
// Runs on SDL's dummy video driver: a real window surface, no screen needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/TableLayout.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "tests/support/dummy_sdl_window.h"

namespace {

constexpr int kWidth = layout::kClientWidth, kHeight = layout::kClientHeight;
constexpr plat::TColor kBarsColour = plat::kBarsColour;  // round the picture in a larger window

// A backend with its window open on the dummy driver, and that window.
struct ScaledWindow : tamoril_test::DummySdlWindow {
  explicit ScaledWindow(int scale) : DummySdlWindow(scale) {}
  explicit ScaledWindow(const plat::SdlBackend::Options& options) : DummySdlWindow(options) {}

  void Press(int x, int y, Uint8 button, Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(window);
    ev.button.which = 0;
    ev.button.button = button;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }

  // The next mouse press the game would see.
  bool NextPress(plat::InputEvent& press) {
    plat::InputEvent e;
    while (backend.PollEvent(e))
      if (e.kind == plat::InputEvent::Kind::MouseDown) {
        press = e;
        return true;
      }
    return false;
  }
};

// A picture in which every game pixel has its own colour.
std::uint32_t Pattern(int x, int y, std::uint32_t salt) { return (std::uint32_t(x) << 9 | std::uint32_t(y)) ^ salt; }
std::vector<std::uint32_t> Picture(std::uint32_t salt) {
  std::vector<std::uint32_t> fb(std::size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) fb[std::size_t(y) * kWidth + x] = Pattern(x, y, salt);
  return fb;
}

class SdlScale : public ::testing::TestWithParam<int> {};

TEST_P(SdlScale, WindowIsTheClientAreaTimesTheScale) {
  const int n = GetParam();
  ScaledWindow w(n);
  ASSERT_TRUE(w.ok);
  int width = 0, height = 0;
  SDL_GetWindowSize(w.window, &width, &height);
  EXPECT_EQ(width, kWidth * n);
  EXPECT_EQ(height, kHeight * n);
  // The player may resize it, never below the table at scale 1.
  EXPECT_TRUE(SDL_GetWindowFlags(w.window) & SDL_WINDOW_RESIZABLE);
  int min_w = 0, min_h = 0;
  SDL_GetWindowMinimumSize(w.window, &min_w, &min_h);
  EXPECT_EQ(min_w, kWidth);
  EXPECT_EQ(min_h, kHeight);
}

TEST_P(SdlScale, PressesAnywhereInABlockReachTheGameAsItsPixel) {
  const int n = GetParam();
  ScaledWindow w(n);
  ASSERT_TRUE(w.ok);
  struct Case {
    int x, y;  // game pixel
    Uint8 button;
    plat::TMouseButton expected;
  };
  const Case cases[] = {
      {0, 0, SDL_BUTTON_LEFT, plat::TMouseButton::mbLeft},
      {412, 331, SDL_BUTTON_LEFT, plat::TMouseButton::mbLeft},  // a card of the player's hand
      {631, 452, SDL_BUTTON_RIGHT, plat::TMouseButton::mbRight},
      {1, 1, SDL_BUTTON_MIDDLE, plat::TMouseButton::mbMiddle},
  };
  for (const Case& c : cases) {
    // The block's top-left and bottom-right screen pixels, and one in between.
    for (const int d : {0, n / 2, n - 1}) {
      SCOPED_TRACE(testing::Message() << "scale " << n << ", game (" << c.x << ", " << c.y << "), offset " << d);
      // A release must not count as a press.
      w.Press(c.x * n + d, c.y * n + d, c.button, SDL_MOUSEBUTTONUP);
      w.Press(c.x * n + d, c.y * n + d, c.button);
      plat::InputEvent press;
      ASSERT_TRUE(w.NextPress(press));
      EXPECT_EQ(press.x, c.x);
      EXPECT_EQ(press.y, c.y);
      EXPECT_EQ(press.button, c.expected);
      EXPECT_FALSE(w.NextPress(press)) << "one press reached the game twice";
    }
  }
}

TEST_P(SdlScale, EveryGamePixelIsASharpBlock) {
  const int n = GetParam();
  ScaledWindow w(n);
  ASSERT_TRUE(w.ok);
  const std::vector<std::uint32_t> first = Picture(0), second = Picture(0x5A5A5A);
  w.backend.Present(first.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}});
  SDL_Surface* surf = SDL_GetWindowSurface(w.window);
  ASSERT_EQ(surf->format->BytesPerPixel, 4);
  ASSERT_EQ(surf->w, kWidth * n);
  ASSERT_EQ(surf->h, kHeight * n);

  // Only the changed part is copied, clipped to the picture: the rest of the
  // window keeps the first picture.
  const plat::TRect changes[] = {{100, 50, 140, 90}, {600, 440, kWidth, kHeight}, {620, -5, 700, 10}};
  for (const plat::TRect& r : changes) w.backend.Present(second.data(), kWidth, kHeight, {r});
  auto changed = [&](int x, int y) {
    for (const plat::TRect& r : changes)
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
  };

  int wrong = 0;
  for (int sy = 0; sy < kHeight * n; ++sy)
    for (int sx = 0; sx < kWidth * n; ++sx) {
      const int x = sx / n, y = sy / n;
      const std::uint32_t want = Pattern(x, y, changed(x, y) ? 0x5A5A5A : 0);
      if (w.ScreenPixel(sx, sy) != want && ++wrong <= 5)
        ADD_FAILURE() << "scale " << n << ": screen (" << sx << ", " << sy << ") shows " << std::hex
                      << w.ScreenPixel(sx, sy) << ", game pixel (" << std::dec << x << ", " << y << ") is "
                      << std::hex << want;
    }
  EXPECT_EQ(wrong, 0);
}

// The window at any size (a window manager that ignores the smallest size, or
// xdotool, may even make it smaller than the table). The picture then sits at
// the largest whole scale that fits, centred between the bars, or at scale
// 1 in the window's top-left corner, cut off, when the window is smaller than
// that; presses go through the same placement. A present that wrote the
// picture's full rows into a smaller surface would write past it
// (AddressSanitizer in the sanitizer build).
TEST_P(SdlScale, AResizedWindowShowsThePictureInItsPlaceAndPressesFollow) {
  const int n = GetParam();
  ScaledWindow w(n);
  ASSERT_TRUE(w.ok);
  SDL_SetWindowMinimumSize(w.window, 1, 1);
  const std::vector<std::uint32_t> picture = Picture(0);
  w.backend.Present(picture.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}});
  struct Case {
    int width, height;  // window size in screen pixels
    int scale;          // the whole scale the picture should be shown at
  };
  const Case cases[] = {
      {kWidth / 2, kHeight / 3, 1},                                 // smaller than the table: cut off
      {40, 30, 1},                                                  // much smaller
      {kWidth * n + 100, kHeight * n + 61, n},                      // larger: centred
      {kWidth * n - 7, kHeight * n + 20, std::max(1, n - 1)},       // narrower and taller: one scale less
      {kWidth * n, kHeight * n, n},                                 // back to its own size
  };
  for (const Case& k : cases) {
    // Where the picture's top-left corner should be: centred, or at the corner
    // when it does not fit.
    struct {
      int width, height, x, y;
    } c{k.width, k.height, std::max(0, (k.width - kWidth * k.scale) / 2), std::max(0, (k.height - kHeight * k.scale) / 2)};
    const int s = k.scale;
    SCOPED_TRACE(testing::Message() << "scale " << n << " shown at " << s << ", window " << c.width << " x "
                                    << c.height);
    SDL_SetWindowSize(w.window, c.width, c.height);
    // The size change reaches the game as an exposure of the whole picture...
    plat::InputEvent e;
    bool exposed = false;
    while (w.backend.PollEvent(e)) exposed = exposed || e.kind == plat::InputEvent::Kind::Expose;
    EXPECT_TRUE(exposed);
    // ... and the next present draws all of it in its new place, however
    // little of it changed.
    w.backend.Present(picture.data(), kWidth, kHeight, {{3, 3, 4, 4}});
    SDL_Surface* surf = SDL_GetWindowSurface(w.window);
    ASSERT_EQ(surf->w, c.width);
    ASSERT_EQ(surf->h, c.height);
    auto want = [&](int sx, int sy, std::uint32_t salt) {
      const int px = sx - c.x, py = sy - c.y;
      const bool on_picture = px >= 0 && py >= 0 && px < kWidth * s && py < kHeight * s;
      return on_picture ? Pattern(px / s, py / s, salt) : plat::ToPixel(kBarsColour);
    };
    int wrong = 0;
    for (int sy = 0; sy < c.height; ++sy)
      for (int sx = 0; sx < c.width; ++sx)
        if (w.ScreenPixel(sx, sy) != want(sx, sy, 0) && ++wrong <= 5)
          ADD_FAILURE() << "screen (" << sx << ", " << sy << ") shows " << std::hex << w.ScreenPixel(sx, sy)
                        << ", not " << want(sx, sy, 0);
    EXPECT_EQ(wrong, 0);

    // Presses on the picture reach the game as its pixels; beside it, nobody.
    const int gx = std::min(5, (c.width - c.x) / s - 1), gy = std::min(7, (c.height - c.y) / s - 1);
    w.Press(c.x + gx * s + s - 1, c.y + gy * s, SDL_BUTTON_LEFT);
    plat::InputEvent press;
    ASSERT_TRUE(w.NextPress(press));
    EXPECT_EQ(press.x, gx);
    EXPECT_EQ(press.y, gy);
    if (c.x > 0) {
      w.Press(c.x - 1, c.y + 1, SDL_BUTTON_LEFT);
      w.Press(c.x + kWidth * s, c.y + 1, SDL_BUTTON_LEFT);
    }
    if (c.y > 0) w.Press(c.x + 1, c.y - 1, SDL_BUTTON_LEFT);
    EXPECT_FALSE(w.NextPress(press)) << "a press beside the picture reached the game at " << press.x << ", "
                                     << press.y;

    // Later presents of a part land in the same place, cut to the window.
    const std::vector<std::uint32_t> second = Picture(0x5A5A5A);
    w.backend.Present(second.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}});
    EXPECT_EQ(w.ScreenPixel(c.x, c.y), Pattern(0, 0, 0x5A5A5A));
    for (const auto& [sx, sy] : {std::pair{c.x, c.y}, std::pair{c.width - 1, c.height - 1}, std::pair{0, c.height - 1}})
      EXPECT_EQ(w.ScreenPixel(sx, sy), want(sx, sy, 0x5A5A5A)) << "at " << sx << ", " << sy;
    w.backend.Present(picture.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}});
  }
}

// Smooth: the whole table as large as the window allows with its proportions,
// centred between bars, its corners the table's corner pixels; presses land on
// the table pixel under them and on the bars on nothing. P switches back to
// sharp blocks.
TEST(SdlSmooth, TheLargestProportionalPictureAndPressesFollow) {
  plat::SdlBackend::Options options = tamoril_test::DummyOptions(1);
  options.scaling = plat::Scaling::kSmooth;
  ScaledWindow w(options);
  ASSERT_TRUE(w.ok);
  SDL_SetWindowSize(w.window, 1366, 768);
  plat::InputEvent e;
  while (w.backend.PollEvent(e)) {
  }
  const std::vector<std::uint32_t> picture = Picture(0);
  w.backend.Present(picture.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}});
  const plat::TableView v = plat::FitTable(1366, 768, kWidth, kHeight, plat::Scaling::kSmooth);
  ASSERT_EQ(v.scale, 0);
  ASSERT_EQ(v.h, 768);
  EXPECT_EQ(w.ScreenPixel(v.x - 1, 300), plat::ToPixel(kBarsColour));
  EXPECT_EQ(w.ScreenPixel(v.x + v.w, 300), plat::ToPixel(kBarsColour));
  EXPECT_EQ(w.ScreenPixel(v.x, 0), Pattern(0, 0, 0));
  EXPECT_EQ(w.ScreenPixel(v.x + v.w - 1, v.h - 1), Pattern(kWidth - 1, kHeight - 1, 0));
  w.Press(v.x + v.w / 2, v.h / 2, SDL_BUTTON_LEFT);
  plat::InputEvent press;
  ASSERT_TRUE(w.NextPress(press));
  EXPECT_EQ(press.x, kWidth / 2);
  EXPECT_EQ(press.y, kHeight / 2);
  w.Press(v.x - 1, 10, SDL_BUTTON_LEFT);
  EXPECT_FALSE(w.NextPress(press));

  // P: the whole picture again, in sharp blocks (here scale 1, centred).
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(w.window);
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_p;
  key.key.keysym.scancode = SDL_SCANCODE_P;
  SDL_PushEvent(&key);
  bool exposed = false;
  while (w.backend.PollEvent(e)) exposed = exposed || e.kind == plat::InputEvent::Kind::Expose;
  EXPECT_TRUE(exposed);
  w.backend.Present(picture.data(), kWidth, kHeight, {{3, 3, 4, 4}});
  const int x = (1366 - kWidth) / 2, y = (768 - kHeight) / 2;
  EXPECT_EQ(w.ScreenPixel(x, y), Pattern(0, 0, 0));
  EXPECT_EQ(w.ScreenPixel(x + 100, y + 50), Pattern(100, 50, 0));
  EXPECT_EQ(w.ScreenPixel(x - 1, y), plat::ToPixel(kBarsColour));
}

// What reaches the screen: the dummy driver writes every window update it is
// given as a picture into the working folder when SDL_VIDEO_DUMMY_SAVE_FRAMES
// is set. Works in a folder of its own and leaves it afterwards.
class ScreenUpdates {
 public:
  ScreenUpdates() {
    // Another build's run of the same test may share the temporary folder.
    std::string name = std::string("tamoril-updates-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(std::random_device{}());
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder_);
    was_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    SDL_setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  }
  ~ScreenUpdates() {
    SDL_setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "", 1);
    std::filesystem::current_path(was_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Updates since the last call.
  int Count() {
    int all = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder_)) all += f.path().extension() == ".bmp";
    const int fresh = all - counted_;
    counted_ = all;
    return fresh;
  }

 private:
  std::filesystem::path folder_, was_;
  int counted_ = 0;
};

// The backend shows exactly the rectangles it is given, in one update, and
// nothing when it is given none: the framework has already left out what did
// not change. After the system asks for the window again (it was covered,
// say), the next present shows it all, whatever it names.
TEST_P(SdlScale, APresentShowsTheNamedPartsUntilTheSystemAsksForTheWholeWindow) {
  const int n = GetParam();
  ScaledWindow w(n);
  ASSERT_TRUE(w.ok);
  ScreenUpdates updates;
  const std::vector<std::uint32_t> first = Picture(0), second = Picture(0x5A5A5A);
  const plat::TRect whole{0, 0, kWidth, kHeight}, part{100, 50, 140, 90}, far{500, 400, 530, 420};

  w.backend.Present(first.data(), kWidth, kHeight, {whole});
  EXPECT_EQ(updates.Count(), 1) << "the first picture";
  w.backend.Present(second.data(), kWidth, kHeight, {});
  EXPECT_EQ(updates.Count(), 0) << "nothing named";
  EXPECT_EQ(w.ScreenPixel(part.Left * n, part.Top * n), Pattern(part.Left, part.Top, 0)) << "nothing copied";
  w.backend.Present(second.data(), kWidth, kHeight, {part, far});
  EXPECT_EQ(updates.Count(), 1) << "two parts, one update";
  for (const plat::TRect& r : {part, far}) {
    EXPECT_EQ(w.ScreenPixel(r.Left * n, r.Top * n), Pattern(r.Left, r.Top, 0x5A5A5A));
    EXPECT_EQ(w.ScreenPixel(r.Right * n - 1, r.Bottom * n - 1), Pattern(r.Right - 1, r.Bottom - 1, 0x5A5A5A));
    EXPECT_EQ(w.ScreenPixel(r.Left * n - 1, r.Top * n), Pattern(r.Left - 1, r.Top, 0)) << "left of the part";
    EXPECT_EQ(w.ScreenPixel(r.Right * n, r.Top * n), Pattern(r.Right, r.Top, 0)) << "right of the part";
  }
  EXPECT_EQ(w.ScreenPixel(300 * n, 300 * n), Pattern(300, 300, 0)) << "between the parts";

  for (const Uint8 asked : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED}) {
    SCOPED_TRACE(testing::Message() << "scale " << n << ", window event " << int(asked));
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(w.window);
    ev.window.event = asked;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    plat::InputEvent e;
    bool exposed = false;
    while (w.backend.PollEvent(e)) exposed = exposed || e.kind == plat::InputEvent::Kind::Expose;
    EXPECT_TRUE(exposed);
    w.backend.Present(second.data(), kWidth, kHeight, {});
    EXPECT_EQ(updates.Count(), 1) << "the window the system asked for";
    EXPECT_EQ(w.ScreenPixel(300 * n, 300 * n), Pattern(300, 300, 0x5A5A5A));
    w.backend.Present(second.data(), kWidth, kHeight, {});
    EXPECT_EQ(updates.Count(), 0) << "and then nothing new";
  }
}

// The name is appended to rather than built with "x" + ...: the latter draws a
// false -Wrestrict warning from GCC 12's string code in the Windows build.
INSTANTIATE_TEST_SUITE_P(Scales, SdlScale, ::testing::Values(1, 2, 3, 4), [](const testing::TestParamInfo<int>& i) {
  std::string name = "x";
  name += std::to_string(i.param);
  return name;
});

}  // namespace
