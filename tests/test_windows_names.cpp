// The canvas's names that the Windows headers also define as macros (RGB,
// SRCCOPY, SRCAND, SRCPAINT) keep their meaning in a file that includes
// <windows.h> first. Built everywhere; it includes <windows.h> where there is
// one (the Windows build, run under Wine).
#if __has_include(<windows.h>)
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace {

TEST(WindowsNames, TheCanvasNamesMeanTheirOwnValuesAfterTheWindowsHeaders) {
  static_assert(plat::RGB(255, 0, 128) == 0x8000FFu, "the window colour in the game's layout");
  static_assert(plat::SRCCOPY == 0x00CC0020u && plat::SRCAND == 0x008800C6u && plat::SRCPAINT == 0x00EE0086u);
  std::uint32_t pixel = 0;
  plat::TCanvas canvas(&pixel, 1, 1);
  EXPECT_EQ(canvas.CopyMode, plat::SRCCOPY);
  canvas.Brush.Color = plat::RGB(255, 0, 128);
  canvas.FillRect({0, 0, 1, 1});
  EXPECT_EQ(pixel, 0xFF0080u) << "the framebuffer word of the window colour";
}

}  // namespace
