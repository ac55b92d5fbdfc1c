// The binary store: value encoding, round trips through the writer and the
// parser, and the form reader building a window from a store made by mkstore.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "media/BmpList.h"
#include "media/WavePlay.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/store.h"
#include "platform/vcl.h"
#include "store_test_form.h"

using plat::Bytes;
using plat::Ident;
using plat::ParseStore;
using plat::SetValue;
using plat::StoreError;
using plat::StoreObject;
using plat::StoreValue;
using plat::WriteStore;

namespace {

// A stored value of any of the kinds.
template <class T>
StoreValue V(T t) {
  // T is deduced from the argument, so the argument's type picks the stored kind: V(192) makes an
  // integer, V(Bytes{}) a block. Callers write std::string("x") in full because a bare literal
  // would arrive as a const char*.
  return StoreValue(StoreValue::Data(std::move(t)));
}

// The class and object names are fixed because ValueBytes counts their lengths to find the value;
// changing either one means changing the sum there.
StoreObject OneProperty(const std::string& name, StoreValue v) {
  StoreObject o{"TForm1", "Form1", {}, {}};
  o.properties.emplace_back(name, std::move(v));
  return o;
}

// The bytes of the value of a store holding one property "P" on Form1.
Bytes ValueBytes(const Bytes& store) {
  // A name is stored as a length byte and its characters, so the terms are 4 for the signature, 1
  // + 6, 1 + 5 and 1 + 1, and the value begins at offset 19. This holds only for a store from
  // OneProperty with a one-letter property name.
  const std::size_t head = 4 + 7 + 6 + 2;  // TPF0, "TForm1", "Form1", "P"
  // The two bytes dropped at the end are zeros: one ends the property list, the other ends the
  // empty list of components.
  return Bytes(store.begin() + head, store.end() - 2);
}

// An empty result means the store parsed. Only StoreError is turned into text; an exception of
// another type leaves the function and fails the test that called it.
std::string ErrorOf(const Bytes& b) {
  try {
    ParseStore(b.data(), b.size());
  } catch (const StoreError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

// The type byte gives the width: 2 for one byte, 3 for two, 4 for four. The value follows as two's
// complement, low byte first, so 600 (0x0258) becomes 3, 0x58, 0x02.
TEST(StoreValues, IntegersTakeTheSmallestWidth) {
  struct Case {
    std::int32_t v;
    Bytes encoded;
  };
  // The values sit on both sides of each change of width: 127 and 128, -128 and -129, 32767 and
  // 32768, -32768 and -32769. 8388863 is 0x008000FF, whose uneven bytes would show a wrong byte
  // order in the four-byte form.
  const Case cases[] = {
      {0, {2, 0x00}},
      {127, {2, 0x7F}},
      {-128, {2, 0x80}},
      {52, {2, 52}},
      {128, {3, 0x80, 0x00}},
      {-129, {3, 0x7F, 0xFF}},
      {600, {3, 0x58, 0x02}},
      {32767, {3, 0xFF, 0x7F}},
      {-32768, {3, 0x00, 0x80}},
      {32768, {4, 0x00, 0x80, 0x00, 0x00}},
      {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
      {8388863, {4, 0xFF, 0x00, 0x80, 0x00}},
      {INT32_MAX, {4, 0xFF, 0xFF, 0xFF, 0x7F}},
      {INT32_MIN, {4, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    const Bytes store = WriteStore(OneProperty("P", V(c.v)));
    EXPECT_EQ(ValueBytes(store), c.encoded);
    const StoreObject back = ParseStore(store.data(), store.size());
    EXPECT_EQ(back.properties.at(0).second.AsInt(), c.v);
  }
}

// Type bytes 8 and 9 are themselves the values false and true, with nothing after them. Strings
// and identifiers have a one-byte length, a block has a four-byte length, low byte first, and a
// set is a run of names closed by a zero byte.
TEST(StoreValues, EveryKindEncodesAsDocumented) {
  struct Case {
    const char* what;
    StoreValue v;
    Bytes encoded;
  };
  const Case cases[] = {
      {"string", V(std::string("Tamoril")), {6, 7, 'T', 'a', 'm', 'o', 'r', 'i', 'l'}},
      {"empty string", V(std::string()), {6, 0}},
      {"identifier", V(Ident{"bsSingle"}), {7, 8, 'b', 's', 'S', 'i', 'n', 'g', 'l', 'e'}},
      {"false", V(false), {8}},
      {"true", V(true), {9}},
      {"block", V(Bytes{1, 2, 3}), {10, 3, 0, 0, 0, 1, 2, 3}},
      {"empty block", V(Bytes{}), {10, 0, 0, 0, 0}},
      {"set", V(SetValue{"biSystemMenu", "biMinimize"}),
       {11, 12, 'b', 'i', 'S', 'y', 's', 't', 'e', 'm', 'M', 'e', 'n', 'u', 10, 'b', 'i', 'M', 'i', 'n', 'i', 'm',
        'i', 'z', 'e', 0}},
      {"empty set", V(SetValue{}), {11, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes store = WriteStore(OneProperty("P", c.v));
    EXPECT_EQ(ValueBytes(store), c.encoded);
    const StoreObject back = ParseStore(store.data(), store.size());
    EXPECT_TRUE(back.properties.at(0).second.data() == c.v.data());
  }
}

// A read does not convert between kinds. Even a string and an identifier, which both hold text and
// differ in the store only by their type byte, are refused in each other's place.
TEST(StoreValues, TypedReadsRefuseOtherTypes) {
  EXPECT_THROW(V(std::int32_t(1)).AsString(), StoreError);
  EXPECT_THROW(V(std::string("x")).AsIdent(), StoreError);
  EXPECT_THROW(V(Ident{"x"}).AsString(), StoreError);
  EXPECT_THROW(V(true).AsInt(), StoreError);
  EXPECT_THROW(V(SetValue{}).AsBytes(), StoreError);
  EXPECT_THROW(V(Bytes{}).AsSet(), StoreError);
  EXPECT_THROW(V(Bytes{}).AsBool(), StoreError);
}

TEST(StoreFormat, ReadsAHandWrittenStore) {
  // A window with one property and one component with a block, byte by byte.
  const Bytes b = {'T', 'P', 'F', '0',
                   6, 'T', 'F', 'o', 'r', 'm', '1', 5, 'F', 'o', 'r', 'm', '1',
                   11, 'C', 'l', 'i', 'e', 'n', 't', 'W', 'i', 'd', 't', 'h', 3, 0x58, 0x02,
                   0,
                   11, 'T', 'B', 'i', 't', 'm', 'a', 'p', 'L', 'i', 's', 't', 2, 'b', 'm',
                   11, 'B', 'i', 't', 'm', 'a', 'p', '.', 'D', 'a', 't', 'a', 10, 2, 0, 0, 0, 0xAB, 0xCD,
                   9, 'N', 'u', 'm', 'I', 'm', 'a', 'g', 'e', 's', 2, 52,
                   0, 0,
                   0};
  // The zeros in the bytes above close lists: the first ends the window's properties, the pair
  // after NumImages ends the component's properties and its own empty component list, and the last
  // ends the window's components. A component has the window's layout without the signature.
  const StoreObject o = ParseStore(b.data(), b.size());
  EXPECT_EQ(o.class_name, "TForm1");
  EXPECT_EQ(o.name, "Form1");
  ASSERT_EQ(o.properties.size(), 1u);
  EXPECT_EQ(o.properties[0].first, "ClientWidth");
  EXPECT_EQ(o.properties[0].second.AsInt(), 600);
  ASSERT_EQ(o.children.size(), 1u);
  const StoreObject& c = o.children[0];
  EXPECT_EQ(c.class_name, "TBitmapList");
  EXPECT_EQ(c.name, "bm");
  ASSERT_EQ(c.properties.size(), 2u);
  EXPECT_EQ(c.properties[0].first, "Bitmap.Data");
  EXPECT_EQ(c.properties[0].second.AsBytes(), (Bytes{0xAB, 0xCD}));
  EXPECT_EQ(c.properties[1].second.AsInt(), 52);
  // Writing gives back the same bytes because the hand-written integers already use the smallest
  // width: 600 as type 3, 52 as type 2. A 52 written with type 3 would come back shorter.
  EXPECT_EQ(WriteStore(o), b);
}

TEST(StoreFormat, RoundTripKeepsOrderAndNesting) {
  StoreObject root{"TForm1", "Form1", {}, {}};
  root.properties = {{"Caption", V(std::string("Tamoril"))}, {"Left", V(192)}, {"Scaled", V(false)}};
  for (int i = 0; i < 3; ++i) {
    // The blocks are 0, 100 and 200 bytes long, so the first component also takes an empty block
    // through the round trip, and Top runs through 0, -1 and -2.
    StoreObject c{"TWavePlayer", "W_" + std::to_string(i), {}, {}};
    c.properties = {{"Wave.Data", V(Bytes(std::size_t(i * 100), std::uint8_t(i)))}, {"Left", V(i)}, {"Top", V(-i)}};
    root.children.push_back(c);
  }
  const Bytes once = WriteStore(root);
  const StoreObject back = ParseStore(once.data(), once.size());
  ASSERT_EQ(back.children.size(), 3u);
  EXPECT_EQ(back.children[2].name, "W_2");
  EXPECT_EQ(back.children[2].properties[0].second.AsBytes().size(), 200u);
  EXPECT_EQ(back.properties[1].first, "Left");
  // Comparing the second writing with the first covers all that the checks above don't look at,
  // since a lost, changed or reordered property would alter the bytes.
  EXPECT_EQ(WriteStore(back), once);
}

TEST(StoreFormat, WriterRefusesWhatTheFormatCannotHold) {
  // The length of a string is a single byte, so 255 characters is the longest that fits and 256
  // must be refused, not cut or wrapped to 0.
  EXPECT_THROW(WriteStore(OneProperty("P", V(std::string(256, 'x')))), StoreError);
  EXPECT_NO_THROW(WriteStore(OneProperty("P", V(std::string(255, 'x')))));
  // An empty name would be written as a lone zero byte, which is the mark that ends a set or a
  // list. The set here would then end after "a" and its real end mark would be read as something
  // else; the empty property and class names below clash with end marks in the same way.
  EXPECT_THROW(WriteStore(OneProperty("P", V(SetValue{"a", ""}))), StoreError);
  EXPECT_THROW(WriteStore(OneProperty("P", V(Ident{""}))), StoreError);
  EXPECT_THROW(WriteStore(OneProperty("", V(std::int32_t(1)))), StoreError);
  EXPECT_THROW(WriteStore(StoreObject{"", "Form1", {}, {}}), StoreError);
}

TEST(StoreFormat, ErrorsNameTheObjectAndProperty) {
  StoreObject root{"TForm1", "Form1", {{"Left", V(192)}}, {}};
  root.children.push_back(StoreObject{"TBitmapList", "card_g", {{"Bitmap.Data", V(Bytes(100, 7))}}, {}});
  const Bytes good = WriteStore(root);

  // The store ends with the 100 bytes of the block and three closing zeros. Cutting 50 bytes takes
  // those zeros and 47 bytes of the block, so 53 bytes are left where the length still says 100.
  Bytes cut(good.begin(), good.end() - 50);
  EXPECT_EQ(ErrorOf(cut), "Form1.card_g: property Bitmap.Data runs past the end of the store");

  // The index adds up what stands before the type byte: signature 4, TForm1 7, Form1 6 and the
  // name Left 5, which makes offset 22. If a name in root changes, this sum must change with it.
  Bytes bad_type = good;
  bad_type[4 + 7 + 6 + 5] = 5;  // the type byte of Left
  EXPECT_EQ(ErrorOf(bad_type), "Form1: property Left has an unknown value type 5");

  Bytes bad_sig = good;
  bad_sig[3] = '1';
  EXPECT_NE(ErrorOf(bad_sig).find("signature"), std::string::npos);

  // The store must end exactly where the window's component list ends; even a single zero after it
  // is refused.
  Bytes extra = good;
  extra.push_back(0);
  EXPECT_NE(ErrorOf(extra).find("stray bytes"), std::string::npos);

  EXPECT_NE(ErrorOf({}).find("signature"), std::string::npos);
  // With the signature intact and nothing behind it, the parser gets past the first check and
  // fails on reading the class name, so the message differs from that for an empty input.
  EXPECT_NE(ErrorOf({'T', 'P', 'F', '0'}).find("runs past the end"), std::string::npos);
}

// ---- The form reader

namespace {

Bytes MiniStore() {
  std::ifstream in(TAMORIL_MINI_STORE, std::ios::binary);
  // A fatal ASSERT can't be used in a function that returns a value, so a file that doesn't open
  // is only recorded as a failure and the caller goes on with empty bytes.
  EXPECT_TRUE(in) << TAMORIL_MINI_STORE;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadError(const StoreObject& o) {
  // The form uses the application and the application uses the backend, so they are declared in
  // this order and destroyed in the reverse one.
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TMiniForm form(app);
  // Writing stays outside the try block: if the writer refuses the damaged object, the exception
  // leaves this function and is not mistaken for an error of the form reader.
  const Bytes b = WriteStore(o);
  try {
    plat::ReadFormStore(form, b.data(), b.size());
  } catch (const StoreError& e) {
    return e.what();
  }
  return "";
}

StoreObject MiniObject() {
  const Bytes b = MiniStore();
  return ParseStore(b.data(), b.size());
}

using Props = std::vector<std::pair<std::string, StoreValue>>;

// The result points into root, so edits through it change the object itself. It is null when no
// component has the name, which the callers don't check, and adding or removing components can
// leave it dangling.
Props* PropsOf(StoreObject& root, const std::string& child) {
  for (auto& c : root.children)
    if (c.name == child) return &c.properties;
  return nullptr;
}

// The window's stored icon, to be damaged in place.
Bytes& IconBytes(StoreObject& o) {
  // AsBytes gives a const reference; casting the const away is allowed because the object passed
  // in is not const itself. Callers index by the ICO layout: a 6-byte header with the image count
  // at offset 4, then a 16-byte directory entry with the data size at 8, so the first image begins
  // at 22, with its width 4 bytes in.
  for (auto& [name, value] : o.properties)
    if (name == "Icon.Data") return const_cast<Bytes&>(value.AsBytes());
  throw std::logic_error("no Icon.Data");
}

}  // namespace

TEST(FormReader, BuildsTheWindowFromTheTextDescription) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  int shown = 0;
  // The watch is in place before the form reads its store, so it would count a picture that became
  // visible even for a moment during reading. It refers to shown, which therefore has to be
  // declared before it.
  const plat::TApplicationWatch watch(app, {.picture_shown = [&](const plat::TImage&) { ++shown; }});
  TMiniForm form(app);
  const Bytes b = MiniStore();
  ASSERT_FALSE(b.empty());
  plat::ReadFormStore(form, b.data(), b.size());

  EXPECT_EQ(form.Name, "MiniForm");
  EXPECT_EQ(form.Caption, "Mini");
  EXPECT_EQ(form.Left, 192);
  EXPECT_EQ(form.Top, 107);
  EXPECT_EQ(form.ClientWidth(), 16);
  EXPECT_EQ(form.ClientHeight(), 8);
  EXPECT_EQ(form.Color, plat::RGB(255, 0, 128));
  EXPECT_EQ(form.BorderStyle, "bsSingle");
  EXPECT_EQ(form.BorderIcons, (SetValue{"biSystemMenu", "biMinimize"}));
  EXPECT_EQ(form.FontCharset, "SHIFTJIS_CHARSET");
  EXPECT_EQ(form.FontHeight, -12);
  EXPECT_EQ(form.FontName, "ＭＳ Ｐゴシック");  // stored in Shift-JIS, read back as UTF-8
  EXPECT_TRUE(form.FontStyle.empty());
  EXPECT_FALSE(form.Scaled);
  EXPECT_FALSE(form.OldCreateOrder);
  EXPECT_EQ(form.PixelsPerInch, 96);
  EXPECT_FALSE(form.Icon.empty());

  // Components in stored order, bound to their fields.
  const auto& comps = form.Components();
  // A fatal check, since the lines below index the list. They compare addresses: the form's fields
  // must point at the very objects the component list owns, not at equal copies.
  ASSERT_EQ(comps.size(), 4u);
  EXPECT_EQ(comps[0].get(), form.Image1);
  EXPECT_EQ(comps[1].get(), form.strip);
  EXPECT_EQ(comps[2].get(), form.ApplicationEvents1);
  EXPECT_EQ(comps[3].get(), form.W_clip);

  // The picture: hidden and disabled as stored, without being "shown" on the way.
  EXPECT_FALSE(form.Image1->Visible());
  EXPECT_FALSE(form.Image1->Enabled);
  EXPECT_FALSE(form.Image1->ShowHint);
  EXPECT_FALSE(form.Image1->ParentShowHint);
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(form.Image1->Picture().Width(), 16);
  ASSERT_EQ(form.Image1->Picture().Height(), 8);
  // JPEG loses exactness, so the colours are tested against a threshold and not for equality. Both
  // samples lie well inside their half of the 16-pixel width. In a TColor red is the low byte and
  // blue the third, hence the shift by 16 for the right half.
  const plat::TColor left = plat::FromPixel(form.Image1->Picture().Pixel(2, 4));
  const plat::TColor right = plat::FromPixel(form.Image1->Picture().Pixel(13, 4));
  EXPECT_GT(left & 0xFF, 200u);            // red
  EXPECT_GT((right >> 16) & 0xFF, 200u);   // blue

  // The strip: bitmap first, then divided into its two frames.
  EXPECT_EQ(form.strip->NumImages(), 2);
  // Width is that of one frame, not of the bitmap: 6 pixels divided into 2 frames gives 3.
  EXPECT_EQ(form.strip->Width(), 3);
  EXPECT_EQ(form.strip->Height(), 2);
  EXPECT_FALSE(form.strip->Transparent);

  // The clip: the whole WAV file.
  EXPECT_EQ(form.W_clip->Wave().Size(), 66u);

  // Event handlers bound by name.
  ASSERT_TRUE(form.OnCreate);
  ASSERT_TRUE(form.OnPaint);
  ASSERT_TRUE(form.OnMouseDown);
  ASSERT_TRUE(form.ApplicationEvents1->OnIdle);
  // A handler being set doesn't show that it is the right one, so three of them are called and the
  // form's own record in calls tells which methods ran, in which order and with which coordinates.
  form.OnCreate(&form);
  form.OnMouseDown(&form, plat::TMouseButton::mbRight, 0, 3, 4);
  bool done = true;
  form.ApplicationEvents1->OnIdle(form.ApplicationEvents1, done);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"FormCreate", "FormMouseDown 3 4", "ApplicationEvents1Idle"}));
}

TEST(FormReader, RefusesWhatItCannotBuild) {
  struct Case {
    const char* what;
    std::function<void(StoreObject&)> damage;
    // The whole expected text, or null where the test asks only for some error and doesn't fix its
    // wording.
    const char* message;
  };
  // Several cases pick a property by its place in the mini store: for Image1 0 to 3 are Left, Top,
  // Width and Height and 5 is the picture, for strip 0 is the bitmap and 1 is NumImages.
  // Reordering properties in that store's description breaks these indices.
  const Case cases[] = {
      {"unknown class", [](StoreObject& o) { o.children[1].class_name = "TGizmo"; },
       "MiniForm.strip: unknown class TGizmo for strip"},
      {"no such field", [](StoreObject& o) { o.children[1].name = "strip2"; },
       "MiniForm.strip2: no published field strip2 in TMiniForm"},
      {"class does not fit the field", [](StoreObject& o) { o.children[1].class_name = "TWavePlayer"; },
       "MiniForm.strip: class TWavePlayer does not fit field strip"},
      {"unknown property", [](StoreObject& o) { PropsOf(o, "strip")->emplace_back("Stretch", V(true)); },
       "MiniForm.strip: property Stretch is unknown to class TBitmapList"},
      {"unknown window property", [](StoreObject& o) { o.properties.emplace_back("WindowState", V(Ident{"wsMaximized"})); },
       "MiniForm: property WindowState is unknown to class TMiniForm"},
      {"wrong value type", [](StoreObject& o) { PropsOf(o, "strip")->at(1).second = V(std::string("52")); },
       "MiniForm.strip: property NumImages: expected an integer, found a string"},
      {"unknown handler", [](StoreObject& o) { o.properties.emplace_back("OnPaint", V(Ident{"FormPaint2"})); },
       "MiniForm: property OnPaint: no event handler FormPaint2 in TMiniForm"},
      {"unknown idle handler", [](StoreObject& o) { PropsOf(o, "ApplicationEvents1")->at(0).second = V(Ident{"Idle"}); },
       "MiniForm.ApplicationEvents1: property OnIdle: no event handler Idle in TMiniForm"},
      {"another window class", [](StoreObject& o) { o.class_name = "TForm2"; },
       "MiniForm: the store describes a TForm2, not a TMiniForm"},
      {"nested component", [](StoreObject& o) { o.children[3].children.push_back(o.children[1]); },
       "MiniForm.W_clip: a TWavePlayer cannot own components"},
      {"unknown picture class", [](StoreObject& o) {
         // The picture block opens with its class name as a length byte and characters, so b[1] is
         // the first letter and TJPEGImage turns into XJPEGImage.
         auto& b = const_cast<Bytes&>(PropsOf(o, "Image1")->at(5).second.AsBytes());
         b[1] = 'X';
       }, "MiniForm.Image1: property Picture.Data: unknown picture class XJPEGImage"},
      {"picture not a JPEG", [](StoreObject& o) {
         // The class name takes bytes 0 to 10 and a four-byte size follows, so byte 15 is the
         // first of the JPEG itself, which has to be 0xFF.
         auto& b = const_cast<Bytes&>(PropsOf(o, "Image1")->at(5).second.AsBytes());
         b[15] = 0;
       }, nullptr},
      {"bitmap not a BMP", [](StoreObject& o) {
         // Four bytes of size stand before the bitmap file, so byte 4 is the B of its BM mark.
         auto& b = const_cast<Bytes&>(PropsOf(o, "strip")->at(0).second.AsBytes());
         b[4] = 'X';
       }, nullptr},
      {"client size out of range", [](StoreObject& o) { o.properties.emplace_back("ClientWidth", V(100000)); },
       "MiniForm: property ClientWidth: client size 100000 out of range"},
      // The window reaches its components without looking: a missing one is damage.
      {"a component missing", [](StoreObject& o) { o.children.erase(o.children.begin() + 1); },
       "MiniForm.strip: missing; the TMiniForm needs this component"},
      // Places and sizes that the painting could not add up in 32 bits.
      {"picture at the largest place", [](StoreObject& o) { PropsOf(o, "Image1")->at(0).second = V(2147483647); },
       "MiniForm.Image1: property Left: place 2147483647 out of range"},
      {"picture at the smallest place", [](StoreObject& o) { PropsOf(o, "Image1")->at(1).second = V(-2147483647 - 1); },
       "MiniForm.Image1: property Top: place -2147483648 out of range"},
      {"picture of negative width", [](StoreObject& o) { PropsOf(o, "Image1")->at(2).second = V(-1); },
       "MiniForm.Image1: property Width: size -1 out of range"},
      {"picture just too high", [](StoreObject& o) { PropsOf(o, "Image1")->at(3).second = V(plat::kMaxPicturePlace + 1); },
       "MiniForm.Image1: property Height: size 16777217 out of range"},
      // The icon is checked before anything is allocated for it.
      {"icon directory claiming a huge image", [](StoreObject& o) { IconBytes(o)[6 + 8 + 3] = 0x7F; },
       "MiniForm: property Icon.Data: icon image runs past the end"},
      {"icon header claiming a huge picture", [](StoreObject& o) { IconBytes(o)[22 + 4 + 3] = 0x40; },
       "MiniForm: property Icon.Data: icon size out of range"},
      {"icon without images", [](StoreObject& o) { IconBytes(o)[4] = 0; },
       "MiniForm: property Icon.Data: icon without images"},
      {"icon that is a bitmap", [](StoreObject& o) {
         // An ICO file begins with two zero bytes; the BM of a bitmap file in their place must be
         // noticed before the rest is read as an icon directory.
         Bytes& b = IconBytes(o);
         b[0] = 'B';
         b[1] = 'M';
       }, "MiniForm: property Icon.Data: not an ICO file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy, parsed anew from the file, so that no damage carries over
    // into the next case.
    StoreObject o = MiniObject();
    c.damage(o);
    const std::string e = ReadError(o);
    if (c.message) {
      EXPECT_EQ(e, c.message);
    } else {
      EXPECT_FALSE(e.empty());
    }
  }
  // The undamaged store must read without error; otherwise the cases above could fail for a reason
  // that has nothing to do with their damage.
  EXPECT_EQ(ReadError(MiniObject()), "");
}

// A sound player's stored wave: the block is the whole wave, the last block wins,
// and a player with nothing stored has an empty wave.
TEST(FormReader, WaveDataBlocks) {
  struct Case {
    const char* what;
    std::vector<Bytes> blocks;
    Bytes expected;
  };
  const Case cases[] = {
      {"no Data stored", {}, {}},
      {"n bytes", {Bytes(1000, 0x80)}, Bytes(1000, 0x80)},
      {"odd size", {Bytes{1, 2, 3}}, Bytes{1, 2, 3}},
      {"twice: the second wins", {Bytes(500, 1), Bytes{9, 8}}, Bytes{9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreObject o = MiniObject();
    Props* props = PropsOf(o, "W_clip");
    Props replaced;
    // A case with two blocks stores two properties of the same name. The format allows this, and
    // the reader applies them in stored order, which is why the later one wins.
    for (const Bytes& b : c.blocks) replaced.emplace_back("Wave.Data", V(b));
    // The first stored property of W_clip is its own Wave.Data, skipped here so that the case's
    // blocks are the only ones. With no blocks at all, only the place is left.
    replaced.insert(replaced.end(), props->begin() + 1, props->end());  // Left, Top
    *props = replaced;
    plat::HeadlessBackend backend;
    plat::TApplication app(backend);
    TMiniForm form(app);
    const Bytes store = WriteStore(o);
    plat::ReadFormStore(form, store.data(), store.size());
    EXPECT_EQ(Bytes(form.W_clip->Wave().Data().begin(), form.W_clip->Wave().Data().end()), c.expected);
    EXPECT_EQ(form.W_clip->Wave().HasData(), !c.expected.empty());
    // Memory must be null exactly when there is no data, so a caller may test either the pointer
    // or HasData.
    EXPECT_EQ(form.W_clip->Wave().Memory() == nullptr, c.expected.empty());
  }
}

// A picture may sit anywhere in the range the reader takes, however far off
// the window, and painting it draws the part on the window and nothing else
// (no arithmetic leaves 32 bits; the sanitizer build checks).
TEST(FormReader, PicturesAtTheEndsOfTheirRangePaintClipped) {
  // This is 16777216, the largest place and size the reader accepts. Even place and size added
  // together reach only 33554432, far below the 32-bit limit.
  constexpr int kFar = plat::kMaxPicturePlace;
  struct Case {
    int left, top, width, height;
    bool changes;  // whether the window shows any of it
  };
  // The picture is drawn at its own 16 x 8 and not stretched to the control. In the third case the
  // rectangle ends at (4, 3) on the window, but the picture lies at its far left end. In the last,
  // 13 columns and 6 rows of the picture remain on the window.
  const Case cases[] = {
      {kFar, kFar, kFar, kFar, false},
      {-kFar, -kFar, kFar, kFar, false},
      {4 - kFar, 3 - kFar, kFar, kFar, false},  // its rectangle reaches the window, its picture does not
      {0, 0, 0, 0, false},
      {-3, -2, 16, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ", " << c.top << ", " << c.width << " x " << c.height);
    StoreObject o = MiniObject();
    Props& p = *PropsOf(o, "Image1");
    p[0].second = V(c.left);
    p[1].second = V(c.top);
    p[2].second = V(c.width);
    p[3].second = V(c.height);
    plat::HeadlessBackend backend;
    plat::TApplication app(backend);
    TMiniForm form(app);
    const Bytes b = WriteStore(o);
    ASSERT_NO_THROW(plat::ReadFormStore(form, b.data(), b.size()));
    // A copy, taken while the picture is still hidden as stored, so that the comparison after
    // painting shows what making it visible has changed.
    const std::vector<std::uint32_t> before = form.Framebuffer();
    form.Image1->SetVisible(true);
    form.PaintInvalid();
    // The picture is painted at its place at its own size, inside the
    // control's rectangle.
    EXPECT_EQ(form.Framebuffer() != before, c.changes);
    // A press goes to the window whatever the picture's rectangle (it is disabled).
    form.MouseDown(plat::TMouseButton::mbLeft, 1, 1);
    EXPECT_EQ(form.calls.back(), "FormMouseDown 1 1");
  }
}

// ---- Replacement pictures (another language's lettering)

namespace {

Bytes MiniEnglishStore() {
  std::ifstream in(TAMORIL_MINI_EN_STORE, std::ios::binary);
  EXPECT_TRUE(in) << TAMORIL_MINI_EN_STORE;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the mini store, then `pictures` over it; the error, or "" and the
// strip's frames in `strip`.
std::string ReadPicturesError(const StoreObject& pictures, plat::PictureFrames* strip = nullptr) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TMiniForm form(app);
  const Bytes base = MiniStore();
  // The first store has to be read before the pictures, which only replace what existing
  // components hold. It is read outside the try block, so a failure here is not reported as an
  // error of the replacement.
  plat::ReadFormStore(form, base.data(), base.size());
  const Bytes b = WriteStore(pictures);
  try {
    plat::ReadFormPictures(form, b.data(), b.size());
  } catch (const StoreError& e) {
    return e.what();
  }
  // Filled in only when the replacement succeeded and the caller asked for it; after an error the
  // caller's value stays as it was.
  if (strip) *strip = form.strip->ShownFrames();
  return "";
}

}  // namespace

TEST(FormReader, ReplacementPicturesTakeThePlaceOfTheFirstStores) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TMiniForm form(app);
  const Bytes base = MiniStore(), english = MiniEnglishStore();
  plat::ReadFormStore(form, base.data(), base.size());
  // The pixel is kept by value before the replacement, because the bitmap it comes from is about
  // to change.
  const std::uint32_t before = form.strip->Bitmap().Pixel(0, 0);
  plat::ReadFormPictures(form, english.data(), english.size());

  EXPECT_NE(form.strip->Bitmap().Pixel(0, 0), before);
  // A frame of 3 x 2, two of them: the same division as in the first store, although the pixels
  // differ.
  EXPECT_EQ(form.strip->ShownFrames(), (plat::PictureFrames{3, 2, 2}));
  EXPECT_EQ(form.Components().size(), 4u) << "no component added";
  EXPECT_EQ(form.Caption, "Mini") << "the window's settings stay";
  EXPECT_EQ(form.W_clip->Wave().Size(), 66u) << "what is not named stays";
}

TEST(FormReader, ReplacementPicturesMustFitWhatTheyReplace) {
  struct Case {
    const char* what;
    std::function<void(StoreObject&)> damage;
    const char* message;
  };
  // The last property of the strip is NumImages. Without it the 6 x 2 bitmap counts as one frame;
  // with 3 it divides into frames 2 wide. Either would change what a frame number shows, so both
  // the count and the size must match the picture being replaced.
  const Case cases[] = {
      {"no frame division", [](StoreObject& o) { o.children[0].properties.pop_back(); },
       "MiniForm.strip: the replacement shows 1 frame of 6 x 2 instead of 2 frames of 3 x 2"},
      {"other frame count", [](StoreObject& o) { o.children[0].properties.back().second = V(3); },
       "MiniForm.strip: the replacement shows 3 frames of 2 x 2 instead of 2 frames of 3 x 2"},
      {"no such component", [](StoreObject& o) { o.children[0].name = "stripe"; },
       "MiniForm.stripe: no such component to take the picture"},
      {"another class", [](StoreObject& o) { o.children[0].class_name = "TWavePlayer"; },
       "MiniForm.strip: the picture is for a TWavePlayer, the component is a TBitmapList"},
      {"another window", [](StoreObject& o) { o.class_name = "TForm1"; },
       "MiniForm: the pictures are for a TForm1, not a TMiniForm"},
      {"the window's settings", [](StoreObject& o) { o.properties.emplace_back("Caption", V(std::string("x"))); },
       "MiniForm: property Caption: the pictures' store changes components only, not the window"},
      {"unknown property", [](StoreObject& o) { o.children[0].properties.emplace_back("Stretch", V(true)); },
       "MiniForm.strip: property Stretch is unknown to class TBitmapList"},
  };
  const Bytes english = MiniEnglishStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreObject o = ParseStore(english.data(), english.size());
    c.damage(o);
    EXPECT_EQ(ReadPicturesError(o), c.message);
  }
  plat::PictureFrames strip;
  // The undamaged pictures must be accepted, which shows that the refusals above come from the
  // damage alone.
  EXPECT_EQ(ReadPicturesError(ParseStore(english.data(), english.size()), &strip), "");
  EXPECT_EQ(strip, (plat::PictureFrames{3, 2, 2}));
}
