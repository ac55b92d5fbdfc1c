// The catalogue of the embedded store: every component in its place, every
// picture and clip in the format and size the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/store_data.h"
#include "game/Cards.h"
#include "game/GameState.h"
#include "game/TableLayout.h"
#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "platform/icon.h"
#include "platform/jpeg.h"
#include "platform/little_endian.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/store.h"

using plat::Bytes;
using plat::StoreObject;
using plat::StoreValue;

namespace {

// Little-endian fields, with the bounds checked.
std::uint32_t U32(const Bytes& b, std::size_t at) { return plat::LoadLe32(&b.at(at + 3) - 3); }
unsigned U16(const Bytes& b, std::size_t at) { return plat::LoadLe16(&b.at(at + 1) - 1); }
std::int32_t I32(const Bytes& b, std::size_t at) { return std::int32_t(U32(b, at)); }

constexpr std::uint32_t kWindowColour = plat::ToPixel(layout::kWindowColour);  // as a framebuffer word
constexpr std::uint32_t kTitleColour = plat::ToPixel(layout::kTitleColour);
constexpr std::uint32_t kCrimson = 0xE1075B;       // RGB(225, 7, 91)

// The store, parsed once.
const StoreObject& Store() {
  static const StoreObject root = [] {
    try {
      return plat::ParseStore(tamoril::StoreData(), tamoril::StoreSize());
    } catch (const plat::StoreError& e) {
      ADD_FAILURE() << "the embedded store does not parse: " << e.what();
      return StoreObject{};
    }
  }();
  return root;
}

const StoreObject* Component(const std::string& name) {
  for (const auto& c : Store().children)
    if (c.name == name) return &c;
  return nullptr;
}

const StoreValue* Property(const StoreObject& o, const std::string& name) {
  for (const auto& [n, v] : o.properties)
    if (n == name) return &v;
  return nullptr;
}

std::vector<std::string> PropertyNames(const StoreObject& o) {
  std::vector<std::string> names;
  for (const auto& p : o.properties) names.push_back(p.first);
  return names;
}

// The BMP file inside a strip's Bitmap.Data block (after its 32-bit length).
Bytes BmpOf(const StoreObject& strip) {
  const Bytes& b = Property(strip, "Bitmap.Data")->AsBytes();
  EXPECT_GE(b.size(), 4u);
  EXPECT_EQ(U32(b, 0), b.size() - 4) << "the length before the BMP file";
  return Bytes(b.begin() + 4, b.end());
}

plat::TBitmap Decoded(const std::string& strip) {
  plat::TBitmap bmp;
  const Bytes f = BmpOf(*Component(strip));
  bmp.LoadFromBmp(f.data(), f.size());
  return bmp;
}

bool Uniform(const plat::TBitmap& b, const plat::TRect& r, std::uint32_t pixel, std::string* where) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (b.Pixel(x, y) != pixel) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%d, %d) is %06X", x, y, b.Pixel(x, y));
        *where = buf;
        return false;
      }
  return true;
}

// A strip as the store holds it: its frames as NumImages and Width divide the
// bitmap, and the bitmap's height.
struct Strip {
  std::string name;
  int frames, frame_w, h;
};
// The store's strips, in its order.
const std::vector<Strip>& Strips() {
  static const std::vector<Strip> strips = [] {
    std::vector<Strip> r;
    for (const auto& c : Store().children) {
      if (c.class_name != "TBitmapList") continue;
      const StoreValue *n = Property(c, "NumImages"), *w = Property(c, "Width"), *b = Property(c, "Bitmap.Data");
      if (!n || !w || !b || b->AsBytes().size() < 4 + 26) {
        ADD_FAILURE() << c.name << ": no NumImages, Width or BMP header";
        continue;
      }
      const std::int32_t h = I32(b->AsBytes(), 4 + 22);
      r.push_back({c.name, n->AsInt(), w->AsInt(), h < 0 ? -h : h});
    }
    return r;
  }();
  return strips;
}
const Strip* StripNamed(const std::string& name) {
  for (const Strip& s : Strips())
    if (s.name == name) return &s;
  return nullptr;
}

// A clip as assets/src/sounds/clips.txt describes it, the list the clips are made from.
struct ClipSpec {
  std::string name;
  std::uint32_t samples;
  int bits;
  unsigned extra_size;
  bool inst;  // the 16-bit clips carry an "inst" chunk after their samples
};
const std::vector<ClipSpec>& Clips() {
  static const std::vector<ClipSpec> clips = [] {
    std::vector<ClipSpec> r;
    std::ifstream in(TAMORIL_SOURCE_DIR "/assets/src/sounds/clips.txt");
    EXPECT_TRUE(in) << "clips.txt cannot be read";
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream f(line);
      ClipSpec c{};
      std::string source;
      if (!(f >> c.name >> c.samples >> c.bits >> c.extra_size >> source)) {
        ADD_FAILURE() << "clips.txt: " << line;
        continue;
      }
      c.inst = c.bits == 16;
      r.push_back(c);
    }
    return r;
  }();
  return clips;
}

}  // namespace

TEST(Catalogue, StoreIsAValidRoundTrip) {
  ASSERT_GT(tamoril::StoreSize(), 4u);
  ASSERT_EQ(std::memcmp(tamoril::StoreData(), "TPF0", 4), 0);
  const Bytes original(tamoril::StoreData(), tamoril::StoreData() + tamoril::StoreSize());
  EXPECT_EQ(plat::WriteStore(Store()), original);
}

// The store creates exactly the components the window publishes, each of a
// class its field takes, and the sound players in the order of clips.txt.
TEST(Catalogue, ComponentsAreTheOnesTheWindowPublishes) {
  EXPECT_EQ(Store().class_name, "TForm1");
  EXPECT_EQ(Store().name, "Form1");
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TForm1* f = app.CreateForm<TForm1>(nullptr, 0);
  ASSERT_TRUE(f);
  std::vector<std::string> names, players;
  for (const auto& c : Store().children) {
    SCOPED_TRACE(c.name);
    names.push_back(c.name);
    EXPECT_TRUE(c.children.empty());
    EXPECT_NO_THROW(f->CreateChild(c.class_name, c.name)) << c.class_name;
    if (c.class_name == "TWavePlayer") players.push_back(c.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
  std::vector<std::string> published = f->PublishedNames();
  std::sort(published.begin(), published.end());
  EXPECT_EQ(names, published);

  std::vector<std::string> clips;
  for (const auto& c : Clips()) clips.push_back(c.name);
  EXPECT_EQ(players, clips);
}

// The window's settings that the program uses: its first place, its size and
// colour as the layout has them, its caption, and its events bound to the
// handlers of their meaning. (The font, border and scaling settings are kept
// by the store's round trip; nothing in the program reads them.)
TEST(Catalogue, WindowSettings) {
  const StoreObject& w = Store();
  auto Int = [&](const char* n) { return Property(w, n) ? Property(w, n)->AsInt() : -999999; };
  auto Id = [&](const char* n) { return Property(w, n) ? Property(w, n)->AsIdent() : std::string("(none)"); };
  EXPECT_EQ(Int("Left"), 192);  // where the real-window test expects the window
  EXPECT_EQ(Int("Top"), 107);
  EXPECT_EQ(Int("ClientWidth"), layout::kClientWidth);
  EXPECT_EQ(Int("ClientHeight"), layout::kClientHeight);
  EXPECT_EQ(Int("Color"), std::int32_t(layout::kWindowColour));
  EXPECT_EQ(Id("OnCreate"), "FormCreate");
  EXPECT_EQ(Id("OnPaint"), "FormPaint");
  EXPECT_EQ(Id("OnMouseDown"), "FormMouseDown");
  ASSERT_TRUE(Property(w, "Caption"));
  EXPECT_EQ(Property(w, "Caption")->AsString(), "Tamoril");
  const StoreObject* events = Component("ApplicationEvents1");
  ASSERT_TRUE(events && Property(*events, "OnIdle"));
  EXPECT_EQ(Property(*events, "OnIdle")->AsIdent(), "ApplicationEvents1Idle");
}

// The window's icon: one picture in the layout the icon reader takes, its
// transparency mask all clear (the whole picture shows).
TEST(Catalogue, Icon) {
  const StoreValue* v = Property(Store(), "Icon.Data");
  ASSERT_TRUE(v);
  const Bytes& ico = v->AsBytes();
  plat::IconImage img;
  ASSERT_NO_THROW(img = plat::ReadIconImage(ico.data(), ico.size()));
  EXPECT_EQ(U16(ico, 4), 1u) << "one image: only the first is read";
  const std::size_t colour_stride = (std::size_t(img.width) * img.bits_per_pixel + 31) / 32 * 4;
  const std::size_t mask_stride = (std::size_t(img.width) + 31) / 32 * 4;
  const std::size_t mask = img.offset + 40 + 4 * std::size_t(img.colours) + colour_stride * std::size_t(img.height);
  EXPECT_EQ(mask + mask_stride * std::size_t(img.height), img.offset + img.size) << "the mask ends the image";
  ASSERT_LE(mask, ico.size());
  EXPECT_TRUE(std::all_of(ico.begin() + std::ptrdiff_t(mask), ico.end(), [](std::uint8_t b) { return b == 0; }));
}

// Every strip in the one layout the loader reads, its bitmap exactly the
// frames NumImages and Width divide it into, and every pixel a colour of its
// palette.
TEST(Catalogue, StripsAreStoredAsTheLoaderReadsThem) {
  ASSERT_FALSE(Strips().empty());
  for (const Strip& s : Strips()) {
    SCOPED_TRACE(s.name);
    const StoreObject* c = Component(s.name);
    ASSERT_TRUE(c);
    EXPECT_EQ(PropertyNames(*c),
              (std::vector<std::string>{"Bitmap.Data", "NumImages", "Transparent", "Width", "Left", "Top"}));
    ASSERT_TRUE(Property(*c, "Transparent"));
    EXPECT_FALSE(Property(*c, "Transparent")->AsBool());
    EXPECT_GE(s.frames, 1);
    EXPECT_GE(s.frame_w, 1);

    const Bytes bmp = BmpOf(*c);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 14), 40u) << "40-byte information header";
    const int w = I32(bmp, 18);
    EXPECT_EQ(w, s.frames * s.frame_w) << "NumImages frames of Width pixels fill the bitmap";
    EXPECT_GT(I32(bmp, 22), 0) << "bottom-up rows";
    EXPECT_EQ(U32(bmp, 30), 0u) << "uncompressed";
    // The depth: one the loader reads (it refuses any other), the palette no
    // larger than the depth can index, and none for 24 bits.
    const unsigned bpp = U16(bmp, 28);
    plat::TBitmap px;
    ASSERT_NO_THROW(px.LoadFromBmp(bmp.data(), bmp.size())) << bpp << " bits per pixel";
    EXPECT_EQ(px.Width(), w);
    EXPECT_EQ(px.Height(), s.h);
    const std::uint32_t palette_bytes = U32(bmp, 10) - 54;
    ASSERT_EQ(palette_bytes % 4, 0u);
    const unsigned colours = palette_bytes / 4;
    const unsigned full = bpp < 24 ? 1u << bpp : 0u;
    if (bpp < 24) EXPECT_TRUE(colours >= 1 && colours <= full) << colours << " colours";
    else EXPECT_EQ(colours, 0u);
    // Colours used: the palette size, or 0 for a full palette (and for 24 bits).
    const std::uint32_t used = U32(bmp, 46);
    EXPECT_TRUE(used == colours || (used == 0 && colours == full)) << used;
    const std::size_t stride = (std::size_t(w) * bpp + 31) / 32 * 4;
    EXPECT_EQ(bmp.size(), 54 + palette_bytes + stride * unsigned(s.h));
    // A pixel beyond the palette would be drawn in no colour of the picture's.
    if (bpp < 24 && bmp.size() == 54 + palette_bytes + stride * unsigned(s.h)) {
      unsigned highest = 0;
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::uint8_t b = bmp[54 + palette_bytes + stride * unsigned(y) + (bpp == 8 ? x : x / 2)];
          highest = std::max<unsigned>(highest, bpp == 8 ? b : x % 2 ? b & 15 : b >> 4);
        }
      EXPECT_LT(highest, colours) << "a pixel indexes past the palette";
    }
  }
}

// Every strip holds the frames the game's code draws from it: the highest
// frame drawn is below its frame count.
TEST(Catalogue, StripsHoldEveryFrameTheGameDraws) {
  const std::map<std::string, int> drawn = {
      {"card_g", int(std::size(GameState{}.deck))},  // a card code is the frame
      {"ura", 1},
      {"start", 1},
      {"logo1a", 1}, {"logo1b", 1}, {"logo2a", 1}, {"logo2b", 1},
      {"clickA", 2},  // one of two at random
      {"clickB", 1},
      {"kao", kFaceCount},
      {"button", layout::kButtonNextRound + 1},
      {"coin", layout::kCoinFrames},
      {"marupeke", 2},  // the winner's mark and the loser's
      {"player", 2},    // the opponent's plate and the player's
      {"yaku_logo", cards::kNoPair},  // every category with a name
      {"mark", cards::SuitIndex(51) + 1},
      {"num", cards::RankIndex(51) + 1},
  };
  static_assert(kFaceWail < kFaceCount && kFaceDelightUp < kFaceCount, "the faces the scripts show");
  for (const Strip& s : Strips()) {
    SCOPED_TRACE(s.name);
    const auto it = drawn.find(s.name);
    if (it == drawn.end()) {
      ADD_FAILURE() << "a strip the game never draws";
      continue;
    }
    EXPECT_GE(s.frames, it->second);
  }
  for (const auto& [name, frames] : drawn) EXPECT_TRUE(StripNamed(name)) << name << " is not in the store";
}

// Every strip fits the place the game draws it at: the pictures made for a
// place of the layout are its size, and the others stay clear of what is
// drawn beside them.
TEST(Catalogue, StripsFitThePlacesTheyAreDrawnAt) {
  using namespace layout;
  struct Size {
    const char* strip;
    int w, h;
  };
  const Size sizes[] = {
      {"card_g", kCardWidth, kCardHeight},
      {"ura", kCardWidth, kCardHeight},
      {"start", kClientWidth, kClientHeight},
      {"button", kButtonSize, kButtonSize},
      // the face fills the white box below kFaceY, as far in from its right
      // side as kFaceX is from its left
      {"kao", kFaceBoxInner.Right - kFaceX - (kFaceX - kFaceBoxInner.Left), kFaceBoxInner.Bottom - kFaceY},
  };
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.strip);
    const Strip* s = StripNamed(z.strip);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frame_w, z.w);
    EXPECT_EQ(s->h, z.h);
  }
  // The blank that takes the prompt's place covers it.
  const Strip *prompt = StripNamed("clickA"), *blank = StripNamed("clickB");
  ASSERT_TRUE(prompt && blank);
  EXPECT_EQ(blank->frame_w, prompt->frame_w);
  EXPECT_EQ(blank->h, prompt->h);

  // A frame drawn at (x, y) ends by `right` and `bottom` (exclusive).
  struct Place {
    const char* strip;
    int x, y, right, bottom;
  };
  const Place places[] = {
      {"logo1a", kLogo1X, kLogo1Y, kClientWidth, kClientHeight},
      {"logo1b", kLogo1X, kLogo1Y, kClientWidth, kClientHeight},
      {"logo2a", kLogo2X, kLogo2Y, kClientWidth, kClientHeight},
      {"logo2b", kLogo2X, kLogo2Y, kClientWidth, kClientHeight},
      {"clickA", kPromptAX, kPromptAY, kClientWidth, kClientHeight},
      {"clickA", kPromptBX, kPromptBY, kClientWidth, kClientHeight},
      // the result rows: mark, name plate, then the hand's banner or the suit
      // and rank of its high card, each clear of the next and of the row below
      {"marupeke", kResultMarkX, kCpuMarkY, kPlateX, kPlayerMarkY},
      {"marupeke", kResultMarkX, kPlayerMarkY, kPlateX, kCpuRowY},
      {"player", kPlateX, kCpuResultY, kHandNameX, kPlayerResultY},
      {"player", kPlateX, kPlayerResultY, kHandNameX, kCpuRowY},
      {"yaku_logo", kHandNameX, kCpuResultY, kClientWidth, kPlayerResultY},
      {"yaku_logo", kHandNameX, kPlayerResultY, kClientWidth, kCpuRowY},
      {"mark", kHandNameX, kCpuResultY, kRankLabelX, kPlayerResultY},
      {"mark", kHandNameX, kPlayerResultY, kRankLabelX, kCpuRowY},
      {"num", kRankLabelX, kCpuResultY, kClientWidth, kPlayerResultY},
      {"num", kRankLabelX, kPlayerResultY, kClientWidth, kCpuRowY},
      // the coins of a pile do not overlap, and the piles stay inside the
      // areas DrawCoins wipes (the hand piles' first coins, the bet piles' last of a row)
      {"coin", kCpuBetPile.x, kCpuBetPile.y, kCpuBetPile.x + kCoinStep, kCpuBetPile.y + kCoinRowStep},
      {"coin", kCpuHandPile.x, kCpuHandPile.y, kHandArea.Right, kHandArea.Bottom},
      {"coin", kPlayerHandPile.x, kPlayerHandPile.y, kHandArea.Right, kHandArea.Bottom},
      {"coin", kBetRowEndX, kPlayerBetPile.y, kPotArea.Right, kPotArea.Bottom},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(std::string(p.strip) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    const Strip* s = StripNamed(p.strip);
    ASSERT_TRUE(s);
    EXPECT_LE(p.x + s->frame_w, p.right);
    EXPECT_LE(p.y + s->h, p.bottom);
  }
}

TEST(Catalogue, CardFacesUseTheStandardPalette) {
  const Bytes bmp = BmpOf(*Component("card_g"));
  const std::uint32_t standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(U32(bmp, 54 + 4 * std::size_t(i)) & 0xFFFFFF, standard[i]) << i;
}

TEST(Catalogue, TableStripsSitOnTheWindowColour) {
  for (const char* name : {"button", "coin", "marupeke", "mark", "num", "player", "yaku_logo"}) {
    SCOPED_TRACE(name);
    const plat::TBitmap b = Decoded(name);
    const int frame_w = Property(*Component(name), "Width")->AsInt();
    const int frames = Property(*Component(name), "NumImages")->AsInt();
    for (int f = 0; f < frames; ++f) {
      const int l = f * frame_w, r = l + frame_w - 1, bottom = b.Height() - 1;
      for (auto [x, y] : {std::pair{l, 0}, std::pair{r, 0}, std::pair{l, bottom}, std::pair{r, bottom}})
        EXPECT_EQ(b.Pixel(x, y), kWindowColour) << "frame " << f << " corner " << x << "," << y;
    }
  }
  // The face box is white; so is every corner of every face.
  const plat::TBitmap kao = Decoded("kao");
  const Strip* face = StripNamed("kao");
  ASSERT_TRUE(face);
  for (int f = 0; f < face->frames; ++f) {
    const int l = f * face->frame_w, r = l + face->frame_w - 1, bottom = face->h - 1;
    for (auto [x, y] : {std::pair{l, 0}, std::pair{r, 0}, std::pair{l, bottom}, std::pair{r, bottom}})
      EXPECT_EQ(kao.Pixel(x, y), 0xFFFFFFu) << "kao frame " << f;
  }
}

TEST(Catalogue, TitlePromptPlacesAreThePlainTitleColour) {
  // The prompt and its blank swap places on the title picture, so both places
  // are plain ground there, and so is the blank and every prompt's corners.
  const plat::TBitmap start = Decoded("start");
  const Strip* prompt = StripNamed("clickA");
  ASSERT_TRUE(prompt);
  const int w = prompt->frame_w, h = prompt->h;
  std::string where;
  for (auto [x, y] : {std::pair{layout::kPromptAX, layout::kPromptAY}, std::pair{layout::kPromptBX, layout::kPromptBY}})
    EXPECT_TRUE(Uniform(start, {x, y, x + w, y + h}, kTitleColour, &where)) << "prompt place " << x << "," << y << ": " << where;
  const plat::TBitmap blank = Decoded("clickB");
  EXPECT_TRUE(Uniform(blank, {0, 0, blank.Width(), blank.Height()}, kTitleColour, &where)) << "clickB: " << where;
  const plat::TBitmap click = Decoded("clickA");
  for (int f = 0; f < prompt->frames; ++f)
    for (auto [x, y] : {std::pair{f * w, 0}, std::pair{f * w + w - 1, h - 1}})
      EXPECT_EQ(click.Pixel(x, y), kTitleColour) << "clickA frame " << f;
}

TEST(Catalogue, LogoMasksAreTheComplementOfTheirColourParts) {
  for (auto [colour_name, mask_name] : {std::pair{"logo1a", "logo1b"}, std::pair{"logo2a", "logo2b"}}) {
    SCOPED_TRACE(colour_name);
    const plat::TBitmap colour = Decoded(colour_name), mask = Decoded(mask_name);
    ASSERT_EQ(colour.Width(), mask.Width());
    ASSERT_EQ(colour.Height(), mask.Height());
    std::map<std::uint32_t, int> letter_colours;
    int mismatches = 0;
    for (int y = 0; y < colour.Height(); ++y)
      for (int x = 0; x < colour.Width(); ++x) {
        const std::uint32_t c = colour.Pixel(x, y), m = mask.Pixel(x, y);
        const bool ok = (c == 0 && m == 0xFFFFFF) || (c != 0 && m == 0);
        if (!ok && ++mismatches <= 5) ADD_FAILURE() << "at " << x << "," << y << " colour " << c << " mask " << m;
        if (c != 0) ++letter_colours[c];
      }
    EXPECT_EQ(mismatches, 0);
    // The letters are crimson (with darker edges and highlights of their own).
    int letters = 0;
    for (const auto& [c, count] : letter_colours) letters += count;
    ASSERT_GT(letters, 1000);
    EXPECT_GE(letter_colours[kCrimson] * 3, letters) << "crimson covers at least a third of the letters";
  }
}

TEST(Catalogue, EndPicturesAreProgressiveJpegsWithoutSubsampling) {
  for (const char* name : {"Image1", "Image2"}) {
    SCOPED_TRACE(name);
    const StoreObject* c = Component(name);
    ASSERT_TRUE(c);
    EXPECT_EQ(PropertyNames(*c), (std::vector<std::string>{"Left", "Top", "Width", "Height", "Enabled",
                                                           "Picture.Data", "ShowHint", "ParentShowHint",
                                                           "Visible"}));
    for (auto [prop, value] : {std::pair{"Left", 0}, std::pair{"Top", 0}, std::pair{"Width", layout::kClientWidth},
                               std::pair{"Height", layout::kClientHeight}})
      EXPECT_EQ(Property(*c, prop)->AsInt(), value) << prop;
    for (const char* prop : {"Enabled", "ShowHint", "ParentShowHint", "Visible"})
      EXPECT_FALSE(Property(*c, prop)->AsBool()) << prop;

    const Bytes& block = Property(*c, "Picture.Data")->AsBytes();
    ASSERT_GT(block.size(), 15u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 11), "\x0ATJPEGImage");
    EXPECT_EQ(U32(block, 11), block.size() - 15);
    const Bytes jpg(block.begin() + 15, block.end());

    // Walk the markers up to the frame header.
    ASSERT_GE(jpg.size(), 4u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    bool jfif = false, progressive = false;
    std::size_t at = 2;
    while (at + 4 <= jpg.size() && jpg[at] == 0xFF) {
      const std::uint8_t marker = jpg[at + 1];
      const std::size_t len = std::size_t(jpg[at + 2]) << 8 | jpg[at + 3];
      if (marker == 0xE0 && jpg.size() > at + 9 && std::memcmp(&jpg[at + 4], "JFIF\0", 5) == 0) jfif = true;
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        EXPECT_EQ(marker, 0xC2) << "progressive (SOF2)";
        progressive = marker == 0xC2;
        ASSERT_GE(jpg.size(), at + 10 + 9);
        EXPECT_EQ(jpg[at + 4], 8) << "8-bit";
        EXPECT_EQ(int(jpg[at + 5]) << 8 | jpg[at + 6], layout::kClientHeight);
        EXPECT_EQ(int(jpg[at + 7]) << 8 | jpg[at + 8], layout::kClientWidth);
        ASSERT_EQ(jpg[at + 9], 3) << "three components";
        for (int k = 0; k < 3; ++k) EXPECT_EQ(jpg[at + 10 + 3 * k + 1], 0x11) << "component " << k << " 1x1";
        break;
      }
      at += 2 + len;
    }
    EXPECT_TRUE(jfif);
    EXPECT_TRUE(progressive);

    plat::TBitmap picture;
    plat::DecodeJpeg(jpg.data(), jpg.size(), picture);
    EXPECT_EQ(picture.Width(), layout::kClientWidth);
    EXPECT_EQ(picture.Height(), layout::kClientHeight);
  }
}

TEST(Catalogue, ClipsHaveTheirChunkLayoutsAndPlay) {
  plat::SdlAudio audio;  // decoding needs no device
  for (const ClipSpec& s : Clips()) {
    SCOPED_TRACE(s.name);
    const StoreObject* c = Component(s.name);
    ASSERT_TRUE(c);
    EXPECT_EQ(PropertyNames(*c), (std::vector<std::string>{"Wave.Data", "Left", "Top"}));
    const Bytes& w = Property(*c, "Wave.Data")->AsBytes();
    ASSERT_GE(w.size(), 12u + 26 + 12);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    EXPECT_EQ(U32(w, 4), w.size() - 8);
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 12), "WAVE");

    std::vector<std::pair<std::string, std::uint32_t>> chunks;
    std::size_t at = 12, data_at = 0;
    while (at + 8 <= w.size()) {
      const std::string id(w.begin() + std::ptrdiff_t(at), w.begin() + std::ptrdiff_t(at) + 4);
      const std::uint32_t n = U32(w, at + 4);
      chunks.emplace_back(id, n);
      if (id == "data") data_at = at + 8;
      at += 8 + n + (n & 1);
    }
    EXPECT_EQ(at, w.size()) << "the chunks, with the pad byte after odd data, fill the file exactly";
    ASSERT_GE(chunks.size(), 3u);
    const std::uint32_t n = chunks[2].second;
    std::vector<std::pair<std::string, std::uint32_t>> expected = {{"fmt ", 18}, {"fact", 4}, {"data", n}};
    if (s.inst) expected.emplace_back("inst", 8);
    EXPECT_EQ(chunks, expected);
    if (n % 2) {
      EXPECT_EQ(w.at(data_at + n), 0) << "pad byte";
    }

    const unsigned block = unsigned(s.bits / 8);
    EXPECT_EQ(U16(w, 20), 1u) << "PCM";
    EXPECT_EQ(U16(w, 22), 1u) << "mono";
    EXPECT_EQ(U32(w, 24), 22050u);
    EXPECT_EQ(U32(w, 28), 22050u * block);
    EXPECT_EQ(U16(w, 32), block);
    EXPECT_EQ(U16(w, 34), unsigned(s.bits));
    EXPECT_EQ(U16(w, 36), s.extra_size) << "extra-size field";
    EXPECT_EQ(U32(w, 46), n / block) << "fact: the number of samples";
    EXPECT_EQ(n % block, 0u);
    EXPECT_EQ(n / block, s.samples) << "length";

    const auto& clip = audio.Prepare(w.data(), w.size());
    EXPECT_TRUE(clip.playable);
    EXPECT_EQ(clip.source_bytes, n);
  }
}

TEST(Catalogue, EmbeddedStoreBuildsTheGameWindow) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TForm1* f = app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Name, "Form1");
  EXPECT_EQ(f->Caption, "Tamoril");
  EXPECT_EQ(f->ClientWidth(), layout::kClientWidth);
  EXPECT_EQ(f->ClientHeight(), layout::kClientHeight);
  EXPECT_EQ(f->Color, layout::kWindowColour);
  EXPECT_EQ(f->Icon, Property(Store(), "Icon.Data")->AsBytes());
  EXPECT_EQ(f->Components().size(), Store().children.size());
  for (plat::TImage* image : {f->Image1, f->Image2}) {
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->Visible());
    EXPECT_FALSE(image->Enabled);
    EXPECT_EQ(image->Picture().Width(), layout::kClientWidth);
    EXPECT_EQ(image->Picture().Height(), layout::kClientHeight);
  }
  ASSERT_TRUE(f->ApplicationEvents1);
  EXPECT_TRUE(f->ApplicationEvents1->OnIdle);
  EXPECT_TRUE(f->OnPaint);
  EXPECT_TRUE(f->OnMouseDown);
  // Every strip divided as stored (the bitmap first, then NumImages), every
  // sound player holding its clip.
  for (const Strip& s : Strips()) {
    SCOPED_TRACE(s.name);
    const auto* strip = dynamic_cast<const TBitmapList*>(f->FindComponent(s.name));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->NumImages(), s.frames);
    EXPECT_EQ(strip->Width(), s.frame_w);
    EXPECT_EQ(strip->Height(), s.h);
  }
  for (const ClipSpec& s : Clips()) {
    SCOPED_TRACE(s.name);
    const auto* p = dynamic_cast<const TWavePlayer*>(f->FindComponent(s.name));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Wave().Size(), Property(*Component(s.name), "Wave.Data")->AsBytes().size());
  }
}

// The English edition: a second store that replaces exactly the pictures that
// carry words, each in the format of the one it replaces, frames unchanged,
// corners on the window colour; everything else stays the main store's.
TEST(Catalogue, TheEnglishEditionReplacesThePicturesThatCarryWords) {
  const StoreObject english = plat::ParseStore(tamoril::EnglishPicturesData(), tamoril::EnglishPicturesSize());
  EXPECT_EQ(english.class_name, "TForm1");
  EXPECT_TRUE(english.properties.empty());
  std::vector<std::string> names;
  for (const auto& c : english.children) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Image1", "Image2", "player", "mark", "yaku_logo", "button"}));

  for (const auto& c : english.children) {
    SCOPED_TRACE(c.name);
    const StoreObject* ja = Component(c.name);
    ASSERT_TRUE(ja);
    EXPECT_EQ(c.class_name, ja->class_name);
    if (const StoreValue* data = Property(c, "Bitmap.Data")) {
      const Bytes& en_bmp = data->AsBytes();
      const Bytes ja_bmp = BmpOf(*ja);
      ASSERT_GE(en_bmp.size(), 4u + 54u);
      for (std::size_t at : {18u, 22u}) EXPECT_EQ(I32(en_bmp, 4 + at), I32(ja_bmp, at)) << "size at " << at;
      EXPECT_EQ(U16(en_bmp, 4 + 28), U16(ja_bmp, 28)) << "bits per pixel";
      EXPECT_EQ(U32(en_bmp, 4 + 46), U32(ja_bmp, 46)) << "palette entries";
    }
  }

  plat::HeadlessBackend ja_backend, en_backend;
  plat::TApplication ja_app(ja_backend), en_app(en_backend);
  TForm1* ja = ja_app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
  TForm1* en = en_app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize(), tamoril::EnglishPicturesData(),
                                         tamoril::EnglishPicturesSize());
  ASSERT_TRUE(ja && en);
  EXPECT_EQ(en->Caption, "Tamoril");
  ASSERT_EQ(en->Components().size(), ja->Components().size());
  for (std::size_t i = 0; i < ja->Components().size(); ++i) {
    const plat::TComponent& a = *ja->Components()[i];
    const plat::TComponent& b = *en->Components()[i];
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(b.ShownFrames(), a.ShownFrames());
    const auto* strip_a = dynamic_cast<const TBitmapList*>(&a);
    const auto* strip_b = dynamic_cast<const TBitmapList*>(&b);
    if (!strip_a || !strip_b) continue;
    const bool replaced = std::find(names.begin(), names.end(), a.Name) != names.end();
    const plat::TBitmap& pa = strip_a->Bitmap();
    const plat::TBitmap& pb = strip_b->Bitmap();
    bool same = true;
    for (int y = 0; y < pa.Height() && same; ++y)
      for (int x = 0; x < pa.Width() && same; ++x) same = pa.Pixel(x, y) == pb.Pixel(x, y);
    EXPECT_EQ(same, !replaced) << (replaced ? "an English picture that is the Japanese one" : "a shared picture changed");
    if (!replaced) continue;
    for (int f = 0; f < strip_b->NumImages(); ++f) {
      for (int x : {f * strip_b->Width(), (f + 1) * strip_b->Width() - 1}) {
        for (int y : {0, pb.Height() - 1}) {
          EXPECT_EQ(pb.Pixel(x, y) & 0xFFFFFF, kWindowColour) << "frame " << f;
        }
      }
    }
  }
}

// The four-colour deck: a store of one strip, the card faces again, where a
// face differs from its classic twin only where the classic shows the suit's
// colour (red or black), and shows there the four-colour one: diamonds blue,
// clubs green, spades and hearts unchanged. Every face of a recoloured suit
// shows its new colour somewhere (its corner index at least).
TEST(Catalogue, FourColourFacesAreTheClassicOnesWithTwoSuitsRecoloured) {
  const StoreObject four = plat::ParseStore(tamoril::FourColourCardsData(), tamoril::FourColourCardsSize());
  EXPECT_EQ(four.class_name, "TForm1");
  EXPECT_TRUE(four.properties.empty());
  ASSERT_EQ(four.children.size(), 1u);
  const StoreObject& strip = four.children.front();
  EXPECT_EQ(strip.name, "card_g");
  EXPECT_EQ(strip.class_name, "TBitmapList");
  const Bytes four_file = BmpOf(strip);
  const Bytes classic_file = BmpOf(*Component("card_g"));
  ASSERT_GE(four_file.size(), 54u + 64u);
  EXPECT_TRUE(std::equal(four_file.begin() + 18, four_file.begin() + 54 + 64, classic_file.begin() + 18))
      << "the size, the 4 bits per pixel and the standard palette of the classic faces";

  plat::TBitmap classic, recoloured;
  classic.LoadFromBmp(classic_file.data(), classic_file.size());
  recoloured.LoadFromBmp(four_file.data(), four_file.size());
  ASSERT_EQ(recoloured.Width(), classic.Width());
  ASSERT_EQ(recoloured.Height(), classic.Height());
  constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x008000;
  const struct {
    const char* suit;
    std::uint32_t classic, four;
  } kInks[4] = {{"spades", kBlack, kBlack}, {"hearts", kRed, kRed}, {"diamonds", kRed, kBlue}, {"clubs", kBlack, kGreen}};
  const int w = layout::kCardWidth;
  ASSERT_EQ(classic.Width(), 52 * w);
  for (int code = 0; code < 52; ++code) {
    const auto& ink = kInks[cards::SuitIndex(code)];
    SCOPED_TRACE(std::string(ink.suit) + ", card " + std::to_string(code));
    int changed = 0, stray = 0;
    std::string first_stray;
    for (int y = 0; y < classic.Height(); ++y)
      for (int x = code * w; x < (code + 1) * w; ++x) {
        const std::uint32_t a = classic.Pixel(x, y), b = recoloured.Pixel(x, y);
        if (a == b) continue;
        if (a == ink.classic && b == ink.four) {
          ++changed;
        } else if (stray++ == 0) {
          char buf[80];
          std::snprintf(buf, sizeof buf, "(%d, %d): %06X instead of %06X", x - code * w, y, b, a);
          first_stray = buf;
        }
      }
    EXPECT_EQ(stray, 0) << "pixels changed outside the suit's colour, the first " << first_stray;
    if (ink.classic == ink.four) EXPECT_EQ(changed, 0);
    else EXPECT_GT(changed, 0) << "the face keeps its classic colour";
    // The corner index: the rank letter stands in the top-left 12 x 10 pixels.
    bool index_recoloured = false;
    for (int y = 1; y < 11; ++y)
      for (int x = code * w + 1; x < code * w + 13; ++x) index_recoloured |= recoloured.Pixel(x, y) == ink.four;
    EXPECT_TRUE(index_recoloured) << "the corner index in the suit's colour";
  }
}
