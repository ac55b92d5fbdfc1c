// The deck the player chooses, on the window built from the program's own
// stores: the faces swap both ways and come back the same, and a damaged
// four-colour store leaves the classic faces as they were.
#include <gtest/gtest.h>

#include "app/deck.h"
#include "assets/store_data.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/store.h"

namespace {

struct Window {
  plat::HeadlessBackend backend;
  plat::TApplication app{backend};
  TForm1* form = nullptr;
  Window() {
    app.StoresBuiltIn = true;
    form = app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
  }
  const plat::TBitmap& Faces() const { return form->card_g->Bitmap(); }
};

bool SamePixels(const plat::TBitmap& a, const plat::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST(DeckChoice, TheFacesSwapBothWaysAndComeBackTheSame) {
  Window w;
  plat::TBitmap classic;
  classic.Assign(w.Faces());
  const plat::PictureFrames frames = w.form->card_g->ShownFrames();
  tamoril::DeckChoice deck(tamoril::FourColourCardsData(), tamoril::FourColourCardsSize());
  deck.Choose(*w.form, false);  // the deck shown: nothing happens
  EXPECT_FALSE(deck.FourColour());
  EXPECT_TRUE(SamePixels(w.Faces(), classic));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    deck.Choose(*w.form, true);
    EXPECT_TRUE(deck.FourColour());
    EXPECT_EQ(w.form->card_g->ShownFrames(), frames);
    EXPECT_FALSE(SamePixels(w.Faces(), classic));
    deck.Choose(*w.form, false);
    EXPECT_FALSE(deck.FourColour());
    EXPECT_EQ(w.form->card_g->ShownFrames(), frames);
    EXPECT_TRUE(SamePixels(w.Faces(), classic));
  }
}

TEST(DeckChoice, ADamagedStoreLeavesTheClassicFaces) {
  // The four-colour strip cut into 26 frames: the form refuses it once it has
  // read it.
  plat::StoreObject cut = plat::ParseStore(tamoril::FourColourCardsData(), tamoril::FourColourCardsSize());
  for (auto& [name, value] : cut.children.at(0).properties)
    if (name == "NumImages") value = plat::StoreValue(std::int32_t{26});
  const plat::Bytes damaged = plat::WriteStore(cut);
  Window w;
  plat::TBitmap classic;
  classic.Assign(w.Faces());
  const plat::PictureFrames frames = w.form->card_g->ShownFrames();
  tamoril::DeckChoice deck(damaged.data(), damaged.size());
  EXPECT_THROW(deck.Choose(*w.form, true), plat::FormStoreError);
  EXPECT_FALSE(deck.FourColour());
  EXPECT_EQ(w.form->card_g->ShownFrames(), frames);
  EXPECT_TRUE(SamePixels(w.Faces(), classic));
}

}  // namespace
