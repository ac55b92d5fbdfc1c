// The strips are checked when the window is built and read into pixels once
// the first picture is on the screen: a damaged strip still stops the
// start-up with the same error, no strip is read whole before the first
// picture, and a strip read late holds the pixels of the file it came from;
// the clips are played where they lie.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/store_data.h"
#include "game/Unit1.h"
#include "media/BmpList.h"
#include "media/WavePlay.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/little_endian.h"
#include "platform/store.h"
#include "platform/vcl.h"

using plat::Bytes;
using plat::StoreObject;
using plat::StoreValue;

namespace {

StoreObject GameStore() { return plat::ParseStore(tamoril::StoreData(), tamoril::StoreSize()); }

StoreValue* Property(StoreObject& o, const std::string& name) {
  for (auto& [n, v] : o.properties)
    if (n == name) return &v;
  return nullptr;
}

StoreObject& Child(StoreObject& root, const std::string& name) {
  for (auto& c : root.children)
    if (c.name == name) return c;
  throw std::logic_error("no component " + name);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The headless backend, calling `on_present` before each present.
struct WatchedBackend : plat::HeadlessBackend {
  void Present(const std::uint32_t* fb, int width, int height, const std::vector<plat::TRect>& rects) override {
    if (on_present) on_present();
    HeadlessBackend::Present(fb, width, height, rects);
  }
  std::function<void()> on_present;
};

// The window built as the game builds it, from `store` read in place.
struct Window {
  explicit Window(const Bytes& store, const Bytes* pictures = nullptr) : app(backend) {
    app.StoresBuiltIn = true;
    form = pictures ? app.CreateForm<TForm1>(store.data(), store.size(), pictures->data(), pictures->size())
                    : app.CreateForm<TForm1>(store.data(), store.size());
  }
  WatchedBackend backend;
  plat::TApplication app;
  TForm1* form = nullptr;
};

// The same pixels as SDL's own BMP reader gives, as framebuffer words.
std::vector<std::uint32_t> SdlPixels(const std::uint8_t* bmp, std::size_t size) {
  SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp, int(size)), 1);
  if (!s) throw std::runtime_error(SDL_GetError());
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) throw std::runtime_error(SDL_GetError());
  std::vector<std::uint32_t> px(std::size_t(c->w) * std::size_t(c->h));
  for (int y = 0; y < c->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch);
    for (int x = 0; x < c->w; ++x) px[std::size_t(y) * std::size_t(c->w) + std::size_t(x)] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(c);
  return px;
}

}  // namespace

// Each kind of damage the strip check finds, put into the title picture's
// strip of the game's own store: building the window fails with the error
// that names the strip and the damage, as before the rows were read late.
TEST(StripFirstLook, DamagedStripStopsTheStartUp) {
  struct Case {
    const char* what;
    const char* said;
    void (*damage)(Bytes& bmp);  // the BMP file inside Bitmap.Data
  };
  const Case cases[] = {
      {"signature", "not a BMP file", [](Bytes& b) { b[0] = 'X'; }},
      {"information header", "BMP information header too short", [](Bytes& b) { Put32(b, 14, 12); }},
      {"width 0", "BMP size out of range", [](Bytes& b) { Put32(b, 18, 0); }},
      {"height 0", "BMP size out of range", [](Bytes& b) { Put32(b, 22, 0); }},
      {"16 bits a pixel", "BMP bit depth not supported", [](Bytes& b) { b[28] = 16; }},
      {"compressed", "compressed BMP not supported", [](Bytes& b) { Put32(b, 30, 2); }},
      {"rows cut short", "runs past the end", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"rows top-down", "BMP layout not supported", [](Bytes& b) { Put32(b, 22, std::uint32_t(-453)); }},
      {"108-byte header", "BMP layout not supported", [](Bytes& b) { Put32(b, 14, 108); }},
      {"more colours than 4 bits index", "BMP layout not supported", [](Bytes& b) { Put32(b, 46, 17); }},
      {"palette over the rows", "BMP layout not supported",
       [](Bytes& b) {
         const std::uint32_t used = plat::LoadLe32(&b[46]), colours = used ? used : 16;
         Put32(b, 10, 54 + 4 * (colours - 1));  // the rows start on the last colour
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreObject root = GameStore();
    StoreValue* data = Property(Child(root, "start"), "Bitmap.Data");
    ASSERT_TRUE(data);
    Bytes block = data->AsBytes();
    Bytes bmp(block.begin() + 4, block.end());
    ASSERT_EQ(plat::LoadLe16(&bmp[28]), 4u) << "the title picture is a 4-bit strip";
    c.damage(bmp);
    block.resize(4);
    Put32(block, 0, std::uint32_t(bmp.size()));
    block.insert(block.end(), bmp.begin(), bmp.end());
    *data = StoreValue(block);
    const Bytes store = plat::WriteStore(root);
    try {
      Window w(store);
      ADD_FAILURE() << "the damaged strip was taken";
    } catch (const plat::StoreError& e) {
      const std::string said = e.what();
      EXPECT_NE(said.find("Form1.start: property Bitmap.Data: Bitmap.Data: "), std::string::npos) << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// Building the window reads no strip's rows, and the first picture reads none
// whole: the title's background is drawn straight from its file. Right after
// that picture is presented every strip is read, once, into the pixels of its
// file (in English too, where some strips are replaced).
TEST(StripFirstLook, StripsAreReadRightAfterTheFirstPicture) {
  const Bytes store(tamoril::StoreData(), tamoril::StoreData() + tamoril::StoreSize());
  const Bytes english(tamoril::EnglishPicturesData(), tamoril::EnglishPicturesData() + tamoril::EnglishPicturesSize());
  for (const bool en : {false, true}) {
    SCOPED_TRACE(en ? "English" : "Japanese");
    Window w(store, en ? &english : nullptr);
    std::vector<TBitmapList*> strips;
    for (const auto& c : w.form->Components())
      if (auto* s = dynamic_cast<TBitmapList*>(c.get())) strips.push_back(s);
    ASSERT_EQ(strips.size(), 17u);
    for (TBitmapList* s : strips) EXPECT_TRUE(s->Bitmap().Pending()) << s->Name;

    std::vector<std::string> read_before;  // strips read whole before the first present
    int presents = 0;
    w.backend.on_present = [&] {
      if (presents++ == 0)
        for (TBitmapList* s : strips)
          if (!s->Bitmap().Pending()) read_before.push_back(s->Name);
    };
    ASSERT_TRUE(w.app.Show());
    w.app.ProcessMessages();  // the first picture: the title's background
    ASSERT_EQ(presents, 1);
    EXPECT_EQ(read_before, std::vector<std::string>{});
    for (TBitmapList* s : strips) EXPECT_FALSE(s->Bitmap().Pending()) << s->Name << " read after the first picture";
    StoreObject ja_store = plat::ParseStore(store.data(), store.size());
    const Bytes& title = Property(Child(ja_store, "start"), "Bitmap.Data")->AsBytes();
    std::vector<std::uint32_t> shown(w.form->Framebuffer().begin(), w.form->Framebuffer().end());
    for (std::uint32_t& p : shown) p &= 0xFFFFFF;
    EXPECT_EQ(shown, SdlPixels(title.data() + 4, title.size() - 4)) << "the first picture";

    // Each strip against its file, read by SDL; the bytes come from the store
    // the window was built from (the English one for the strips it replaces).
    StoreObject ja = plat::ParseStore(store.data(), store.size());
    StoreObject replaced = plat::ParseStore(english.data(), english.size());
    for (TBitmapList* s : strips) {
      SCOPED_TRACE(s->Name);
      StoreValue* data = nullptr;
      if (en)
        for (auto& c : replaced.children)
          if (c.name == s->Name) data = Property(c, "Bitmap.Data");
      if (!data) data = Property(Child(ja, s->Name), "Bitmap.Data");
      ASSERT_TRUE(data);
      const Bytes& block = data->AsBytes();
      const std::vector<std::uint32_t> want = SdlPixels(block.data() + 4, block.size() - 4);
      const plat::TBitmap& b = s->Bitmap();
      const std::vector<std::uint32_t> got(b.Pixels(), b.Pixels() + std::size_t(b.Width()) * std::size_t(b.Height()));
      EXPECT_FALSE(b.Pending());
      EXPECT_EQ(got, want);
      // A second look reads nothing again: the same pixels, where they were.
      const std::uint32_t* first = b.Pixels();
      EXPECT_EQ(s->Bitmap().Pixels(), first);
    }
  }
}

// The clips are played where they lie in the program's store: building the
// window copies none of them.
TEST(StripFirstLook, ClipsAreHeldWhereTheyLieInTheStore) {
  const Bytes store(tamoril::StoreData(), tamoril::StoreData() + tamoril::StoreSize());
  Window w(store);
  int clips = 0;
  for (const auto& c : w.form->Components())
    if (auto* p = dynamic_cast<TWavePlayer*>(c.get())) {
      ++clips;
      const auto at = reinterpret_cast<std::uintptr_t>(p->Wave().Memory());
      const auto from = reinterpret_cast<std::uintptr_t>(store.data());
      EXPECT_TRUE(at >= from && at + p->Wave().Size() <= from + store.size()) << p->Name;
    }
  EXPECT_GT(clips, 0);
}
