// A damaged store is an error, never a crash: the small test store cut short
// at every length and with every single byte changed, read by the parser and
// by the form reader (the test suite also runs under AddressSanitizer, which
// turns any read past a buffer into a failure).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "assets/store_data.h"
#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/little_endian.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/store.h"
#include "platform/vcl.h"
#include "store_test_form.h"

using plat::Bytes;
using plat::StoreError;

namespace {

Bytes MiniStore() {
  std::ifstream in(TAMORIL_MINI_STORE, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Outcome { Read, StoreError, OtherError };

// Reads the store into the small window. With `use`, a window that was read
// is also used as the game uses its own: its picture shown and painted, every
// frame of its strip drawn, its clip decoded for the sound device.
Outcome ReadIntoForm(const Bytes& b, bool use = false, std::string* message = nullptr) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TMiniForm form(app);
  try {
    // A copy of exactly the damaged size, so that a read past its end is caught.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[b.size() ? b.size() : 1]);
    std::copy(b.begin(), b.end(), exact.get());
    plat::ReadFormStore(form, exact.get(), b.size());
  } catch (const StoreError& e) {
    if (message) *message = e.what();
    return Outcome::StoreError;
  } catch (const std::exception& e) {
    if (message) *message = e.what();
    return Outcome::OtherError;
  }
  if (use) {
    form.Image1->SetVisible(true);
    form.Invalidate();
    form.PaintInvalid();
    for (int i = 0; i < form.strip->NumImages(); ++i) form.strip->Draw(form.Canvas(), 1, 1, i);
    plat::SdlAudio audio;
    (void)audio.Prepare(form.W_clip->Wave().Memory(), form.W_clip->Wave().Size());
  }
  return Outcome::Read;
}

}  // namespace

TEST(DamagedStore, EveryTruncationIsAStoreError) {
  const Bytes good = MiniStore();
  ASSERT_GT(good.size(), 600u);
  ASSERT_EQ(ReadIntoForm(good), Outcome::Read);
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_THROW(plat::ParseStore(cut.data(), cut.size()), StoreError) << "cut to " << n << " bytes";
    EXPECT_EQ(ReadIntoForm(cut), Outcome::StoreError) << "cut to " << n << " bytes";
  }
}

TEST(DamagedStore, EveryChangedByteIsReadOrRefusedCleanly) {
  const Bytes good = MiniStore();
  int refused = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (std::uint8_t change : {std::uint8_t(0xFF), std::uint8_t(0x01), std::uint8_t(0x80)}) {
      Bytes bad = good;
      bad[at] ^= change;
      const Outcome o = ReadIntoForm(bad);
      EXPECT_NE(o, Outcome::OtherError) << "byte " << at << " xor " << int(change);
      refused += o == Outcome::StoreError;
    }
  }
  // Damage in the structure (names, lengths, type bytes) is found; damage
  // inside pixel or sample bytes may read as another picture or sound.
  EXPECT_GT(refused, 100);
}

TEST(DamagedStore, BadValueTypesAndSignatures) {
  const Bytes good = MiniStore();
  for (int sig = 0; sig < 4; ++sig) {
    Bytes bad = good;
    bad[sig] = 'x';
    EXPECT_EQ(ReadIntoForm(bad), Outcome::StoreError);
  }
  // The first property value of the window (Left = 192, an Int16): every
  // type byte the format does not use is refused.
  const std::size_t type_at = 4 + 1 + 9 + 1 + 8 + 1 + 4;  // TPF0, "TMiniForm", "MiniForm", "Left"
  ASSERT_EQ(good[type_at], 3);
  for (int t : {0, 1, 5, 12, 13, 14, 15, 16, 20, 255}) {
    Bytes bad = good;
    bad[type_at] = std::uint8_t(t);
    EXPECT_EQ(ReadIntoForm(bad), Outcome::StoreError) << "type " << t;
  }
}

// ---- Damage with structure

namespace {

// A field of the store that holds a size, a count or a length: where it is,
// how wide, and how many bytes follow it in what it describes (so that a
// value "just past the data" can be made).
struct Field {
  std::string what;
  std::size_t at = 0;
  int width = 1;  // bytes: 1, 2 or 4
  bool big_endian = false;
  std::size_t following = 0;
};

std::uint32_t ReadField(const Bytes& b, const Field& f) {
  std::uint32_t v = 0;
  for (int i = 0; i < f.width; ++i) {
    const std::uint32_t byte = b[f.at + std::size_t(f.big_endian ? i : f.width - 1 - i)];
    v = v << 8 | byte;
  }
  return v;
}
void WriteField(Bytes& b, const Field& f, std::uint64_t v) {
  for (int i = 0; i < f.width; ++i) {
    const int shift = 8 * (f.big_endian ? f.width - 1 - i : i);
    b[f.at + std::size_t(i)] = std::uint8_t(v >> shift);
  }
}

// Finds the fields inside the block of one stored property, by what the
// property holds: a strip's BMP, a picture's JPEG, the window's icon, a clip.
class FieldFinder {
 public:
  explicit FieldFinder(const Bytes& b) : b_(b) {}

  std::vector<Field> Find() {
    pos_ = 4;  // "TPF0"
    Object("store");
    return fields_;
  }

 private:
  void Add(const std::string& what, std::size_t at, int width, std::size_t end, bool big_endian = false) {
    if (at + std::size_t(width) <= end) fields_.push_back({what, at, width, big_endian, end - at - std::size_t(width)});
  }
  std::uint32_t U16(std::size_t at) const { return plat::LoadLe16(&b_[at]); }
  std::uint32_t U32(std::size_t at) const { return plat::LoadLe32(&b_[at]); }
  std::string Short(const std::string& what) {
    Add(what + " length", pos_, 1, b_.size());
    const std::size_t n = b_[pos_];
    std::string s(reinterpret_cast<const char*>(&b_[pos_ + 1]), n);
    pos_ += 1 + n;
    return s;
  }
  void Object(const std::string& parent) {
    Short(parent + " class name");
    const std::string name = parent + "." + Short(parent + " object name");
    for (;;) {
      const std::string prop = Short(name + " property name");
      if (prop.empty()) break;
      Value(name + "." + prop, prop);
    }
    while (b_[pos_] != 0) Object(name);
    ++pos_;
  }
  void Value(const std::string& where, const std::string& prop) {
    const std::uint8_t type = b_[pos_++];
    switch (type) {
      case 2: pos_ += 1; break;
      case 3: pos_ += 2; break;
      case 4: pos_ += 4; break;
      case 6: case 7: Short(where); break;
      case 8: case 9: break;
      case 10: {
        Add(where + " block length", pos_, 4, b_.size());
        const std::size_t n = U32(pos_), at = pos_ + 4;
        pos_ = at + n;
        Block(where, prop, at, pos_);
        break;
      }
      case 11:
        while (b_[pos_] != 0) Short(where + " member");
        ++pos_;
        break;
      default: throw std::logic_error("unknown value type in the good store");
    }
  }
  void Block(const std::string& where, const std::string& prop, std::size_t at, std::size_t end) {
    if (prop == "Bitmap.Data") {
      Add(where + " length", at, 4, end);
      Bmp(where, at + 4, end);
    } else if (prop == "Picture.Data") {
      Add(where + " class name length", at, 1, end);
      const std::size_t m = at + 1 + b_[at];
      Add(where + " picture length", m, 4, end);
      Jpeg(where, m + 4, end);
    } else if (prop == "Icon.Data") {
      Ico(where, at, end);
    } else if (prop == "Wave.Data") {
      Wav(where, at, end);
    }
  }
  void Bmp(const std::string& w, std::size_t at, std::size_t end) {
    Add(w + " file size", at + 2, 4, end);
    Add(w + " pixel offset", at + 10, 4, end);
    Add(w + " header size", at + 14, 4, end);
    Add(w + " width", at + 18, 4, end);
    Add(w + " height", at + 22, 4, end);
    Add(w + " bits a pixel", at + 28, 2, end);
    Add(w + " image size", at + 34, 4, end);
    Add(w + " colours used", at + 46, 4, end);
  }
  void Jpeg(const std::string& w, std::size_t at, std::size_t end) {
    // Every marker segment's length up to the scan; the frame's height and width.
    std::size_t p = at + 2;
    while (p + 4 <= end && b_[p] == 0xFF) {
      const std::uint8_t marker = b_[p + 1];
      const std::size_t length = std::size_t(b_[p + 2]) << 8 | b_[p + 3];
      Add(w + " segment length", p + 2, 2, end, true);
      if (marker == 0xC0 || marker == 0xC2) {
        Add(w + " frame height", p + 5, 2, end, true);
        Add(w + " frame width", p + 7, 2, end, true);
        Add(w + " frame components", p + 9, 1, end);
      }
      if (marker == 0xDA) break;
      p += 2 + length;
    }
  }
  void Ico(const std::string& w, std::size_t at, std::size_t end) {
    Add(w + " image count", at + 4, 2, end);
    Add(w + " directory width", at + 6, 1, end);
    Add(w + " directory height", at + 7, 1, end);
    Add(w + " directory colours", at + 8, 1, end);
    Add(w + " directory bits", at + 12, 2, end);
    Add(w + " image bytes", at + 14, 4, end);
    Add(w + " image offset", at + 18, 4, end);
    const std::size_t h = at + U32(at + 18);
    Add(w + " image header size", h, 4, end);
    Add(w + " image width", h + 4, 4, end);
    Add(w + " image height", h + 8, 4, end);
    Add(w + " image planes", h + 12, 2, end);
    Add(w + " image bits", h + 14, 2, end);
    Add(w + " image colours", h + 32, 4, end);
  }
  void Wav(const std::string& w, std::size_t at, std::size_t end) {
    Add(w + " RIFF size", at + 4, 4, end);
    for (std::size_t p = at + 12; p + 8 <= end;) {
      const std::string id(reinterpret_cast<const char*>(&b_[p]), 4);
      Add(w + " " + id + " size", p + 4, 4, end);
      if (id == "fmt ") {
        Add(w + " channels", p + 10, 2, end);
        Add(w + " sample rate", p + 12, 4, end);
        Add(w + " bytes a second", p + 16, 4, end);
        Add(w + " block size", p + 20, 2, end);
        Add(w + " bits a sample", p + 22, 2, end);
      }
      const std::size_t n = U32(p + 4);
      p += 8 + n + (n & 1);
    }
  }

  const Bytes& b_;
  std::size_t pos_ = 0;
  std::vector<Field> fields_;
};

}  // namespace

// Each component removed in turn, from the small window's store and from the
// game's own: the reader refuses the store and names the missing component.
TEST(DamagedStore, EachMissingComponentIsNamed) {
  struct Case {
    const char* form;
    const char* form_class;
    Bytes store;
    // Reads a store into the window: the store error's message, or "read".
    std::function<std::string(const Bytes&)> read;
  };
  const Case cases[] = {
      {"MiniForm", "TMiniForm", MiniStore(),
       [](const Bytes& b) {
         std::string message;
         return ReadIntoForm(b, false, &message) == Outcome::StoreError ? message : "read";
       }},
      {"Form1", "TForm1", Bytes(tamoril::StoreData(), tamoril::StoreData() + tamoril::StoreSize()),
       [](const Bytes& b) {
         plat::HeadlessBackend backend;
         plat::TApplication app(backend);
         try {
           app.CreateForm<TForm1>(b.data(), b.size());
         } catch (const StoreError& e) {
           return std::string(e.what());
         }
         return std::string("read");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const plat::StoreObject whole = plat::ParseStore(c.store.data(), c.store.size());
    ASSERT_FALSE(whole.children.empty());
    for (std::size_t i = 0; i < whole.children.size(); ++i) {
      plat::StoreObject o = whole;
      o.children.erase(o.children.begin() + std::ptrdiff_t(i));
      EXPECT_EQ(c.read(plat::WriteStore(o)), std::string(c.form) + "." + whole.children[i].name +
                                                 ": missing; the " + c.form_class + " needs this component");
    }
  }
}

// Every size, count and length field of the store and of the files inside it
// (the strip's BMP, the picture's JPEG, the icon, the clip) set to 0, 1, its
// largest value and one past the bytes it describes: the store is read or
// refused as damaged, and a window that was read can be painted and its clip
// decoded, all without a fault.
TEST(DamagedStore, EverySizeCountAndLengthFieldAtItsEdges) {
  const Bytes good = MiniStore();
  const std::vector<Field> fields = FieldFinder(good).Find();
  // The finder knows the small store's layout: it finds fields of every kind.
  for (const char* kind : {"block length", "file size", "picture length", "frame width", "image bytes", "image height",
                           "RIFF size", "data size", "sample rate", "channels", "property name length"}) {
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                            [&](const Field& f) { return f.what.find(kind) != std::string::npos; }))
        << "no field " << kind;
  }
  for (const Field& f : fields) {
    const std::uint64_t largest = f.width == 4 ? 0xFFFFFFFFu : f.width == 2 ? 0xFFFFu : 0xFFu;
    for (const std::uint64_t v : {std::uint64_t(0), std::uint64_t(1), largest,
                                  std::min<std::uint64_t>(f.following + 1, largest)}) {
      if (v == ReadField(good, f)) continue;
      Bytes bad = good;
      WriteField(bad, f, v);
      std::string message;
      const Outcome o = ReadIntoForm(bad, true, &message);
      EXPECT_NE(o, Outcome::OtherError) << f.what << " at " << f.at << " = " << v << ": " << message;
    }
  }
}
