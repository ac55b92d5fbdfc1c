// The catalogue of the embedded store: every component in its place, every
// picture and clip in the format and size the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/store_data.h"
#include "game/TableLayout.h"
#include "game/Unit1.h"
#include "platform/headless_backend.h"
#include "platform/graphics.h"
#include "platform/jpeg.h"
#include "platform/little_endian.h"
#include "platform/sdl_audio.h"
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

struct StripSpec {
  const char* name;
  int frames, frame_w, h, bpp, colours;
};
const StripSpec kStrips[] = {
    {"card_g", 52, 53, 72, 4, 16},     {"start", 1, 632, 453, 4, 6},    {"coin", 10, 20, 20, 8, 256},
    {"player", 2, 138, 29, 8, 22},     {"mark", 4, 179, 29, 8, 18},     {"num", 13, 42, 30, 8, 18},
    {"yaku_logo", 10, 351, 28, 24, 0}, {"logo1a", 1, 470, 98, 4, 16},   {"logo1b", 1, 470, 98, 4, 16},
    {"logo2a", 1, 391, 100, 4, 16},    {"logo2b", 1, 391, 100, 4, 16},  {"clickA", 2, 123, 38, 4, 6},
    {"clickB", 2, 123, 38, 4, 3},      {"ura", 1, 53, 72, 4, 4},        {"kao", 13, 145, 141, 8, 256},
    {"button", 6, 60, 60, 8, 256},     {"marupeke", 2, 28, 28, 8, 66},
};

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

TEST(Catalogue, ComponentsInCreationOrder) {
  std::vector<std::pair<std::string, std::string>> expected = {
      {"TImage", "Image1"}, {"TImage", "Image2"}, {"TBitmapList", "card_g"},
      {"TApplicationEvents", "ApplicationEvents1"}};
  for (const auto& s : kStrips)
    if (std::string(s.name) != "card_g") expected.emplace_back("TBitmapList", s.name);
  for (const auto& c : Clips()) expected.emplace_back("TWavePlayer", c.name);
  ASSERT_EQ(expected.size(), 42u);

  EXPECT_EQ(Store().class_name, "TForm1");
  EXPECT_EQ(Store().name, "Form1");
  std::vector<std::pair<std::string, std::string>> actual;
  for (const auto& c : Store().children) {
    actual.emplace_back(c.class_name, c.name);
    EXPECT_TRUE(c.children.empty()) << c.name;
  }
  EXPECT_EQ(actual, expected);
}

TEST(Catalogue, WindowSettings) {
  const StoreObject& w = Store();
  auto Int = [&](const char* n) { return Property(w, n) ? Property(w, n)->AsInt() : -999999; };
  auto Id = [&](const char* n) { return Property(w, n) ? Property(w, n)->AsIdent() : std::string("(none)"); };
  EXPECT_EQ(Int("Left"), 192);
  EXPECT_EQ(Int("Top"), 107);
  EXPECT_EQ(Int("ClientWidth"), 632);
  EXPECT_EQ(Int("ClientHeight"), 453);
  EXPECT_EQ(Int("Color"), 8388863);
  EXPECT_EQ(Int("Font.Height"), -12);
  EXPECT_EQ(Int("PixelsPerInch"), 96);
  EXPECT_EQ(Id("BorderStyle"), "bsSingle");
  EXPECT_EQ(Id("Font.Charset"), "SHIFTJIS_CHARSET");
  EXPECT_EQ(Id("OnCreate"), "FormCreate");
  EXPECT_EQ(Id("OnPaint"), "FormPaint");
  EXPECT_EQ(Id("OnMouseDown"), "FormMouseDown");
  ASSERT_TRUE(Property(w, "Caption"));
  EXPECT_EQ(Property(w, "Caption")->AsString(), "Tamoril");
  ASSERT_TRUE(Property(w, "Font.Name"));
  // "ＭＳ Ｐゴシック" in Shift-JIS.
  EXPECT_EQ(Property(w, "Font.Name")->AsString(),
            "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
  ASSERT_TRUE(Property(w, "BorderIcons"));
  EXPECT_EQ(Property(w, "BorderIcons")->AsSet(), (plat::SetValue{"biSystemMenu", "biMinimize"}));
  ASSERT_TRUE(Property(w, "Font.Style"));
  EXPECT_TRUE(Property(w, "Font.Style")->AsSet().empty());
  ASSERT_TRUE(Property(w, "Scaled"));
  EXPECT_FALSE(Property(w, "Scaled")->AsBool());
  ASSERT_TRUE(Property(w, "OldCreateOrder"));
  EXPECT_FALSE(Property(w, "OldCreateOrder")->AsBool());
  const StoreObject* events = Component("ApplicationEvents1");
  ASSERT_TRUE(events && Property(*events, "OnIdle"));
  EXPECT_EQ(Property(*events, "OnIdle")->AsIdent(), "ApplicationEvents1Idle");
}

TEST(Catalogue, Icon) {
  const StoreValue* v = Property(Store(), "Icon.Data");
  ASSERT_TRUE(v);
  const Bytes& ico = v->AsBytes();
  ASSERT_EQ(ico.size(), 766u);
  EXPECT_EQ(U16(ico, 0), 0u);
  EXPECT_EQ(U16(ico, 2), 1u) << "an icon";
  EXPECT_EQ(U16(ico, 4), 1u) << "one image";
  EXPECT_EQ(ico[6], 32);
  EXPECT_EQ(ico[7], 32);
  EXPECT_EQ(ico[8], 16) << "16 colours";
  EXPECT_EQ(U32(ico, 14), 744u);
  EXPECT_EQ(U32(ico, 18), 22u);
  EXPECT_EQ(U32(ico, 22), 40u);
  EXPECT_EQ(I32(ico, 26), 32);
  EXPECT_EQ(I32(ico, 30), 64) << "colour rows and mask rows";
  EXPECT_EQ(U16(ico, 36), 4u) << "4 bits per pixel";
  // 16 palette entries, 512 bytes of colour, then the transparency mask: all opaque.
  const std::size_t mask = 22 + 40 + 64 + 512;
  EXPECT_TRUE(std::all_of(ico.begin() + mask, ico.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Catalogue, StripsHaveTheirFramesAndFormats) {
  for (const StripSpec& s : kStrips) {
    SCOPED_TRACE(s.name);
    const StoreObject* c = Component(s.name);
    ASSERT_TRUE(c);
    EXPECT_EQ(PropertyNames(*c),
              (std::vector<std::string>{"Bitmap.Data", "NumImages", "Transparent", "Width", "Left", "Top"}));
    ASSERT_TRUE(Property(*c, "NumImages") && Property(*c, "Width") && Property(*c, "Transparent"));
    EXPECT_EQ(Property(*c, "NumImages")->AsInt(), s.frames);
    EXPECT_EQ(Property(*c, "Width")->AsInt(), s.frame_w);
    EXPECT_FALSE(Property(*c, "Transparent")->AsBool());

    const Bytes bmp = BmpOf(*c);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 14), 40u) << "40-byte information header";
    EXPECT_EQ(I32(bmp, 18), s.frames * s.frame_w);
    EXPECT_EQ(I32(bmp, 22), s.h) << "bottom-up rows";
    EXPECT_EQ(U16(bmp, 28), unsigned(s.bpp));
    EXPECT_EQ(U32(bmp, 30), 0u) << "uncompressed";
    const std::uint32_t palette_bytes = U32(bmp, 10) - 54;
    EXPECT_EQ(palette_bytes, 4u * unsigned(s.colours));
    // Colours used: the palette size, or 0 for a full palette (and for 24 bits).
    const std::uint32_t used = U32(bmp, 46);
    EXPECT_TRUE(used == unsigned(s.colours) || (used == 0 && s.colours == (s.bpp < 24 ? 1 << s.bpp : 0))) << used;
    const std::size_t stride = (std::size_t(s.frames * s.frame_w) * unsigned(s.bpp) + 31) / 32 * 4;
    EXPECT_EQ(bmp.size(), 54 + palette_bytes + stride * unsigned(s.h));

    const plat::TBitmap px = Decoded(s.name);
    EXPECT_EQ(px.Width(), s.frames * s.frame_w);
    EXPECT_EQ(px.Height(), s.h);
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
  for (int f = 0; f < 13; ++f)
    for (auto [x, y] : {std::pair{f * 145, 0}, std::pair{f * 145 + 144, 0}, std::pair{f * 145, 140},
                        std::pair{f * 145 + 144, 140}})
      EXPECT_EQ(kao.Pixel(x, y), 0xFFFFFFu) << "kao frame " << f;
}

TEST(Catalogue, TitlePromptPlacesAreThePlainTitleColour) {
  const plat::TBitmap start = Decoded("start");
  std::string where;
  EXPECT_TRUE(Uniform(start, {40, 80, 163, 118}, kTitleColour, &where)) << "first prompt place: " << where;
  EXPECT_TRUE(Uniform(start, {500, 200, 623, 238}, kTitleColour, &where)) << "second prompt place: " << where;
  const plat::TBitmap blank = Decoded("clickB");
  EXPECT_TRUE(Uniform(blank, {0, 0, 246, 38}, kTitleColour, &where)) << "clickB: " << where;
  const plat::TBitmap click = Decoded("clickA");
  for (int f = 0; f < 2; ++f)
    for (auto [x, y] : {std::pair{f * 123, 0}, std::pair{f * 123 + 122, 37}})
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
    for (auto [prop, value] : {std::pair{"Left", 0}, std::pair{"Top", 0}, std::pair{"Width", 632},
                               std::pair{"Height", 453}})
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
        EXPECT_EQ(std::size_t(jpg[at + 5]) << 8 | jpg[at + 6], 453u);
        EXPECT_EQ(std::size_t(jpg[at + 7]) << 8 | jpg[at + 8], 632u);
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
    EXPECT_EQ(picture.Width(), 632);
    EXPECT_EQ(picture.Height(), 453);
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
  EXPECT_EQ(f->ClientWidth(), 632);
  EXPECT_EQ(f->ClientHeight(), 453);
  EXPECT_EQ(f->Color, plat::TColor(8388863));
  EXPECT_EQ(f->FontName, "ＭＳ Ｐゴシック");
  EXPECT_EQ(f->Icon.size(), 766u);
  EXPECT_EQ(f->Components().size(), 42u);
  for (plat::TImage* image : {f->Image1, f->Image2}) {
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->Visible());
    EXPECT_FALSE(image->Enabled);
    EXPECT_EQ(image->Picture().Width(), 632);
    EXPECT_EQ(image->Picture().Height(), 453);
  }
  ASSERT_TRUE(f->ApplicationEvents1);
  EXPECT_TRUE(f->ApplicationEvents1->OnIdle);
  EXPECT_TRUE(f->OnPaint);
  EXPECT_TRUE(f->OnMouseDown);
  // Every strip divided as stored (the bitmap first, then NumImages).
  const std::map<std::string, TBitmapList*> strips = {
      {"card_g", f->card_g}, {"start", f->start},     {"coin", f->coin},         {"player", f->player},
      {"mark", f->mark},     {"num", f->num},         {"yaku_logo", f->yaku_logo}, {"logo1a", f->logo1a},
      {"logo1b", f->logo1b}, {"logo2a", f->logo2a},   {"logo2b", f->logo2b},     {"clickA", f->clickA},
      {"clickB", f->clickB}, {"ura", f->ura},         {"kao", f->kao},           {"button", f->button},
      {"marupeke", f->marupeke}};
  for (const StripSpec& s : kStrips) {
    SCOPED_TRACE(s.name);
    TBitmapList* strip = strips.at(s.name);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->NumImages(), s.frames);
    EXPECT_EQ(strip->Width(), s.frame_w);
    EXPECT_EQ(strip->Height(), s.h);
  }
  const std::map<std::string, TWavePlayer*> players = {
      {"W_start1", f->W_start1}, {"W_start2", f->W_start2}, {"W_haifu", f->W_haifu},
      {"W_narabi", f->W_narabi}, {"W_bet", f->W_bet},       {"W_shoubu", f->W_shoubu},
      {"W_win1", f->W_win1},     {"W_win2", f->W_win2},     {"W_win3", f->W_win3},
      {"W_los1", f->W_los1},     {"W_los2", f->W_los2},     {"W_los3", f->W_los3},
      {"W_oriru1", f->W_oriru1}, {"W_oriru2", f->W_oriru2}, {"W_oriru3", f->W_oriru3},
      {"W_uwanose1", f->W_uwanose1}, {"W_uwanose2", f->W_uwanose2}, {"W_uwanose3", f->W_uwanose3},
      {"W_end1", f->W_end1},     {"W_end2", f->W_end2},     {"W_fin1", f->W_fin1},
      {"W_fin2", f->W_fin2}};
  for (const ClipSpec& s : Clips()) {
    TWavePlayer* p = players.at(s.name);
    ASSERT_TRUE(p) << s.name;
    EXPECT_EQ(p->Wave().Size(), Property(*Component(s.name), "Wave.Data")->AsBytes().size()) << s.name;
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
