// BMP files as strips are stored (uncompressed, 4, 8 or 24 bits per pixel,
// a 40-byte information header, rows bottom-up) decode to the right pixels;
// every other layout is refused with the bitmap left as it was, here as in
// mkstore, which refuses such a file before it reaches a store.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The picture every file below holds: 3 x 2 pixels, top row red, green, blue;
// bottom row white, black, grey.
const std::uint32_t kPicture[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

struct Layout {
  int bpp = 24;
  std::uint32_t info_size = 40;
  bool top_down = false;
  std::uint32_t compression = 0;
};

void Put(Bytes& b, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

Bytes MakeBmp(const Layout& l) {
  const int w = 3, h = 2;
  const bool palette = l.bpp <= 8;
  const std::uint32_t colours = palette ? (1u << l.bpp) : 0;
  const std::uint32_t offset = 14 + l.info_size + 4 * colours;
  const std::size_t stride = (std::size_t(w) * l.bpp + 31) / 32 * 4;
  Bytes b(offset + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, std::uint32_t(b.size()), 4);
  Put(b, 10, offset, 4);
  Put(b, 14, l.info_size, 4);
  Put(b, 18, w, 4);
  Put(b, 22, std::uint32_t(l.top_down ? -h : h), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, std::uint32_t(l.bpp), 2);
  Put(b, 30, l.compression, 4);
  if (palette)  // entry i holds picture pixel i (blue, green, red, unused)
    for (std::uint32_t i = 0; i < 6 && i < colours; ++i) Put(b, 14 + l.info_size + 4 * i, kPicture[i], 4);
  for (int y = 0; y < h; ++y) {
    const int row = l.top_down ? y : h - 1 - y;
    std::uint8_t* p = b.data() + offset + stride * row;
    for (int x = 0; x < w; ++x) {
      const int i = y * w + x;
      switch (l.bpp) {
        case 1: p[x / 8] |= std::uint8_t((i & 1) << (7 - x % 8)); break;
        case 4: p[x / 2] |= std::uint8_t(x % 2 ? i : i << 4); break;
        case 8: p[x] = std::uint8_t(i); break;
        case 24: Put(b, std::size_t(p - b.data()) + 3 * x, kPicture[i], 3); break;
        case 32: Put(b, std::size_t(p - b.data()) + 4 * x, kPicture[i], 4); break;
      }
    }
  }
  return b;
}

TEST(BmpLayout, StoredLayoutsDecode) {
  for (int bpp : {4, 8, 24}) {
    SCOPED_TRACE(bpp);
    const Bytes f = MakeBmp({.bpp = bpp});
    plat::TBitmap bmp;
    bmp.LoadFromBmp(f.data(), f.size());
    ASSERT_EQ(bmp.Width(), 3);
    ASSERT_EQ(bmp.Height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bmp.Pixel(i % 3, i / 3), kPicture[i]) << "pixel " << i;
  }
}

// The file is checked and its size known at once; its rows are read at the
// first look at the pixels, once, from a copy of the file (or, for a file
// built into the program, from where it lies). Copies of a bitmap whose rows
// are still to be read give the same pixels.
TEST(BmpLayout, RowsAreReadAtTheFirstLook) {
  for (const bool lasting : {false, true}) {
    SCOPED_TRACE(lasting ? "read in place" : "copied");
    Bytes f = MakeBmp({.bpp = 8});
    plat::TBitmap bmp;
    int changes = 0;
    bmp.OnChange = [&changes] { ++changes; };
    bmp.LoadFromBmp(f.data(), f.size(), lasting);
    EXPECT_TRUE(bmp.Pending());
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(changes, 1);
    const plat::TBitmap copy = bmp;  // still to be read, sharing the file
    plat::TBitmap assigned;
    // The palette entry of pixel 0 changed after loading: only a file read
    // in place sees it.
    f[54 + 2] = 0x12;
    const std::uint32_t first = lasting ? 0x120000 : kPicture[0];
    EXPECT_EQ(bmp.Pixel(0, 0), first);
    EXPECT_FALSE(bmp.Pending());
    EXPECT_EQ(changes, 1) << "reading the rows changes nothing that was seen";
    for (int i = 1; i < 6; ++i) EXPECT_EQ(bmp.Pixel(i % 3, i / 3), kPicture[i]) << "pixel " << i;
    EXPECT_TRUE(copy.Pending());
    assigned.Assign(copy);
    EXPECT_FALSE(copy.Pending());
    EXPECT_EQ(copy.Pixel(0, 0), first);
    EXPECT_EQ(assigned.Pixel(0, 0), first);
    EXPECT_EQ(assigned.Pixel(2, 1), kPicture[5]);
    // New pixels replace a file still to be read.
    plat::TBitmap replaced;
    replaced.LoadFromBmp(f.data(), f.size(), lasting);
    replaced.SetSize(1, 1, 0x445566);
    EXPECT_FALSE(replaced.Pending());
    EXPECT_EQ(replaced.Pixel(0, 0), 0x445566u);
  }
}

// A drawing call on a bitmap whose rows are still to be read reads just the
// part it draws, straight from the file, and draws what a bitmap already read
// draws: every layout, every way of combining, and parts that start on any
// column (two pixels share a byte at 4 bits). Only a look at the pixels reads
// the rows whole.
TEST(BmpLayout, DrawingReadsStraightFromTheFileUntilThePixelsAreRead) {
  constexpr std::uint32_t dest = 0x5A3C96;
  struct Draw {
    const char* what;
    std::function<void(plat::TCanvas&, const plat::TBitmap&)> draw;
  };
  auto copy = [](std::uint32_t mode, int dx, int dy, plat::TRect src) {
    return [=](plat::TCanvas& c, const plat::TBitmap& b) {
      c.CopyMode = mode;
      c.CopyRect({dx, dy, dx + src.Right - src.Left, dy + src.Bottom - src.Top}, b, src);
    };
  };
  const Draw draws[] = {
      {"whole", [](plat::TCanvas& c, const plat::TBitmap& b) { c.Draw(0, 0, b); }},
      {"from column 1", copy(plat::SRCCOPY, 0, 0, {1, 0, 3, 2})},
      {"from column 2, one row", copy(plat::SRCCOPY, 1, 1, {2, 1, 3, 2})},
      {"cut by the canvas's left edge", copy(plat::SRCCOPY, -1, 0, {0, 0, 3, 2})},
      {"AND", copy(plat::SRCAND, 0, 0, {0, 0, 3, 2})},
      {"OR", copy(plat::SRCPAINT, 1, 0, {1, 0, 3, 2})},
      {"transparent colour left out",
       [](plat::TCanvas& c, const plat::TBitmap& b) {
         c.Brush.Style = plat::TBrushStyle::bsClear;
         c.BrushCopy({0, 0, 3, 2}, b, {0, 0, 3, 2}, b.TransparentColor());
       }},
  };
  for (int bpp : {4, 8, 24}) {
    const Bytes f = MakeBmp({.bpp = bpp});
    for (const Draw& d : draws) {
      SCOPED_TRACE(std::to_string(bpp) + " bits, " + d.what);
      plat::TBitmap read, pending;
      read.LoadFromBmp(f.data(), f.size());
      (void)read.Pixels();
      pending.LoadFromBmp(f.data(), f.size());
      std::vector<std::uint32_t> want(12, dest), got(12, dest);
      plat::TCanvas to_want(want.data(), 4, 3), to_get(got.data(), 4, 3);
      d.draw(to_want, read);
      for (int time = 1; time <= 2; ++time) {
        got.assign(12, dest);
        d.draw(to_get, pending);
        EXPECT_EQ(got, want) << "drawing " << time;
        EXPECT_TRUE(pending.Pending()) << "drawing " << time << " reads only the part drawn";
      }
      (void)pending.Pixels();
      got.assign(12, dest);
      d.draw(to_get, pending);
      EXPECT_EQ(got, want) << "from the pixels";
    }
  }
}

TEST(BmpLayout, OtherLayoutsAreRefused) {
  struct Case {
    const char* what;
    Layout layout;
  };
  const Case cases[] = {
      {"1 bit per pixel", {.bpp = 1}},
      {"32 bits per pixel", {.bpp = 32}},
      {"rows top-down", {.bpp = 24, .top_down = true}},
      {"a 108-byte information header", {.bpp = 24, .info_size = 108}},
      {"a 124-byte information header", {.bpp = 8, .info_size = 124}},
      {"run-length compressed", {.bpp = 8, .compression = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes f = MakeBmp(c.layout);
    plat::TBitmap bmp;
    bmp.SetSize(5, 5, 0x123456);
    EXPECT_THROW(bmp.LoadFromBmp(f.data(), f.size()), std::runtime_error);
    EXPECT_EQ(bmp.Width(), 5);
    EXPECT_FALSE(bmp.Pending());
    EXPECT_EQ(bmp.Pixel(4, 4), 0x123456u);
  }
}

}  // namespace
