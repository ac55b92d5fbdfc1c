#include "app/deck.h"

#include <utility>

#include "game/GameState.h"
#include "game/TableLayout.h"
#include "platform/vcl.h"

namespace tamoril {

namespace {

// Whether the kCardWidth x kCardHeight block of the window at (x, y) shows
// frame `f` of `faces` exactly.
bool Shows(const plat::TForm& form, int x, int y, const plat::TBitmap& faces, int f) {
  const std::vector<std::uint32_t>& fb = form.Framebuffer();
  const int w = form.ClientWidth();
  for (int j = 0; j < layout::kCardHeight; ++j) {
    const std::uint32_t* row = fb.data() + std::size_t(y + j) * std::size_t(w) + std::size_t(x);
    for (int i = 0; i < layout::kCardWidth; ++i)
      if (row[i] != faces.Pixel(f * layout::kCardWidth + i, j)) return false;
  }
  return true;
}

}  // namespace

void DeckChoice::Choose(TForm1& form, bool four_colour) {
  if (four_colour == four_) return;
  TBitmapList& strip = *form.card_g;
  // A copy keeps a face file that is still to be read as it is: choosing at
  // start costs no reading.
  plat::TBitmap shown = strip.Bitmap();
  shown.OnChange = nullptr;
  const std::int32_t frames = strip.NumImages();
  if (other_.Empty()) {
    try {
      plat::ReadFormPictures(form, data_, size_, form.Application().StoresBuiltIn);
    } catch (...) {
      strip.SetBitmap(shown);
      strip.SetNumImages(frames);
      throw;
    }
  } else {
    strip.SetBitmap(other_);
    strip.SetNumImages(frames);
  }
  other_ = std::move(shown);
  four_ = four_colour;

  // The faces at rest on the table, wherever the window shows one whole.
  plat::TCanvas& c = form.Canvas();
  const std::uint32_t mode = c.CopyMode;
  c.CopyMode = plat::SRCCOPY;
  for (const int y : {layout::kCpuRowY, layout::kPlayerRowY, layout::kMarkedRowY})
    for (int k = 0; k < kHandSize; ++k) {
      const int x = layout::CardX(k);
      for (int f = 0; f < frames; ++f)
        if (Shows(form, x, y, other_, f)) {
          strip.Draw(c, x, y, f);
          break;
        }
    }
  c.CopyMode = mode;
}

}  // namespace tamoril
