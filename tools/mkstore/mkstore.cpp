// mkstore: writes the binary store of a window from its text description.
//
//   mkstore DESCRIPTION.txt OUT.store [--replaces BASE.txt]
//
// The text description:
//
//   # a comment, to the end of the line
//   object Form1: TForm1          an object record: name, then class
//     Caption = 'Tamoril'         a string (UTF-8 here, stored in Shift-JIS);
//                                 '' inside quotes is one quote
//     ClientWidth = 632           an integer (stored in the smallest width)
//     BorderStyle = bsSingle      an identifier
//     Scaled = False              False and True are the Boolean values
//     BorderIcons = [biSystemMenu, biMinimize]   a set ([] is the empty set)
//     Icon.Data = file("generated/tamoril.ico")  a block: the file as it is
//     object card_g: TBitmapList  a component: a child record
//       Bitmap.Data = bitmap("generated/card_g.bmp")
//                                 a block: 32-bit length, then the file, a
//                                 BMP in the one layout the game reads
//                                 (anything else is refused)
//     end
//     object Image1: TImage
//       Picture.Data = picture(TJPEGImage, "generated/Image1.jpg")
//                                 a block: the class name as a short string,
//                                 32-bit length, then the file
//     end
//   end
//
// File paths are relative to the description's folder. Properties are stored
// in the order written. The build knows the files a description names from its
// own reading of it (assets/CMakeLists.txt), which also stops the configure
// step when one is missing.
//
// --replaces BASE.txt makes a store of replacement pictures for the window that
// BASE.txt describes (another language's lettering): the same window record
// with no properties of its own, and children that name components of BASE.txt
// with the same class. A child sets pictures (Bitmap.Data, Picture.Data) that
// differ from the base's, and may repeat the base's other values (NumImages,
// which divides a new bitmap into frames) but not change them. Every
// replacement must show frames of the same size and number as the base's.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/jpeg.h"
#include "platform/shift_jis.h"
#include "platform/store.h"

namespace fs = std::filesystem;
using plat::Bytes;
using plat::StoreObject;
using plat::StoreValue;

namespace {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ToShiftJis(const std::string& s) {
  std::optional<std::string> text = plat::ConvertShiftJis(s, plat::ShiftJis::kFromUtf8);
  if (!text) throw Error("'" + s + "' has no Shift-JIS form");
  return *text;
}

void PutU32(Bytes& b, std::size_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

class Parser {
 public:
  Parser(std::string text, std::string file, fs::path base)
      : t_(std::move(text)), file_(std::move(file)), base_(std::move(base)) {}

  StoreObject Parse() {
    Skip();
    StoreObject root = Object();
    Skip();
    if (i_ != t_.size()) Fail("text after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    int line = 1;
    for (std::size_t k = 0; k < i_ && k < t_.size(); ++k) line += t_[k] == '\n';
    throw Error(file_ + ":" + std::to_string(line) + ": " + what);
  }
  void Skip() {
    while (i_ < t_.size()) {
      if (std::isspace(static_cast<unsigned char>(t_[i_]))) {
        ++i_;
      } else if (t_[i_] == '#') {
        while (i_ < t_.size() && t_[i_] != '\n') ++i_;
      } else {
        break;
      }
    }
  }
  bool Peek(char c) {
    Skip();
    return i_ < t_.size() && t_[i_] == c;
  }
  void Expect(char c) {
    if (!Peek(c)) Fail(std::string("expected '") + c + "'");
    ++i_;
  }
  static bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
  std::string Word(const char* what) {
    Skip();
    const std::size_t s = i_;
    while (i_ < t_.size() && WordChar(t_[i_])) ++i_;
    if (s == i_) Fail(std::string("expected ") + what);
    return t_.substr(s, i_ - s);
  }
  std::string Quoted(char q) {
    Expect(q);
    std::string s;
    for (;;) {
      if (i_ >= t_.size() || t_[i_] == '\n') Fail("unterminated text");
      const char c = t_[i_++];
      if (c == q) {
        if (q == '\'' && i_ < t_.size() && t_[i_] == '\'') {
          s += '\'';
          ++i_;
          continue;
        }
        return s;
      }
      s += c;
    }
  }

  // Objects inside objects: the window's description has two levels. A deeper
  // nesting is a mistake, refused before it can exhaust the stack.
  static constexpr int kMaxNesting = 16;

  StoreObject Object(int depth = 1) {
    if (depth > kMaxNesting) Fail("objects nested more than " + std::to_string(kMaxNesting) + " deep");
    if (Word("'object'") != "object") Fail("expected 'object'");
    StoreObject o;
    o.name = Word("an object name");
    Expect(':');
    o.class_name = Word("a class name");
    for (;;) {
      Skip();
      const std::size_t at = i_;
      const std::string w = Word("a property, 'object' or 'end'");
      if (w == "end") break;
      if (w == "object") {
        i_ = at;
        o.children.push_back(Object(depth + 1));
        continue;
      }
      Expect('=');
      o.properties.emplace_back(w, Value());
    }
    return o;
  }

  Bytes ReadFile(const std::string& rel) {
    const fs::path p = base_ / rel;
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail("cannot read " + p.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  StoreValue Value() {
    Skip();
    if (i_ >= t_.size()) Fail("expected a value");
    const char c = t_[i_];
    if (c == '\'') {
      const std::string s = ToShiftJis(Quoted('\''));
      if (s.size() > 255) Fail("text longer than 255 bytes");
      return StoreValue(s);
    }
    if (c == '[') {
      ++i_;
      plat::SetValue set;
      if (Peek(']')) {
        ++i_;
        return StoreValue(set);
      }
      for (;;) {
        set.push_back(Word("a set member"));
        if (Peek(']')) {
          ++i_;
          return StoreValue(set);
        }
        Expect(',');
      }
    }
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      const std::size_t s = i_++;
      while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_]))) ++i_;
      long long v = 0;
      try {
        v = std::stoll(t_.substr(s, i_ - s));
      } catch (const std::exception&) {
        Fail("bad integer");
      }
      if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of the 32-bit range");
      return StoreValue(std::int32_t(v));
    }
    const std::string w = Word("a value");
    if (w == "True") return StoreValue(true);
    if (w == "False") return StoreValue(false);
    if (!Peek('(')) return StoreValue(plat::Ident{w});
    ++i_;
    Bytes block;
    if (w == "file") {
      block = ReadFile(Quoted('"'));
    } else if (w == "bitmap") {
      const std::string name = Quoted('"');
      const Bytes f = ReadFile(name);
      if (!f.empty()) {
        // The game reads strips in one layout only: refuse any other now,
        // with the file's name, rather than when the window is created.
        try {
          plat::TBitmap().LoadFromBmp(f.data(), f.size());
        } catch (const std::exception& e) {
          Fail(name + ": " + e.what());
        }
        PutU32(block, f.size());
        block.insert(block.end(), f.begin(), f.end());
      }
    } else if (w == "picture") {
      const std::string cls = Word("a picture class");
      Expect(',');
      const Bytes f = ReadFile(Quoted('"'));
      if (!f.empty()) {
        block.push_back(std::uint8_t(cls.size()));
        block.insert(block.end(), cls.begin(), cls.end());
        PutU32(block, f.size());
        block.insert(block.end(), f.begin(), f.end());
      }
    } else {
      Fail("unknown block kind " + w + " (file, bitmap or picture)");
    }
    Expect(')');
    return StoreValue(std::move(block));
  }

  std::string t_, file_;
  fs::path base_;
  std::size_t i_ = 0;
};

// ---------------------------------------------------------------- replacements

struct Frames {
  int width = 0, height = 0, count = 0;
  bool operator==(const Frames&) const = default;
  std::string Text() const {
    return std::to_string(count) + (count == 1 ? " frame" : " frames") + " of " + std::to_string(width) + " x " +
           std::to_string(height);
  }
};

const StoreValue* Find(const StoreObject& o, const std::string& prop) {
  for (const auto& [name, value] : o.properties)
    if (name == prop) return &value;
  return nullptr;
}

// What a record shows, worked out as the form reader builds it: a strip's
// bitmap resets it to one frame of the whole width, and NumImages or Width
// then divide it (a value out of range changes nothing).
Frames FramesOf(const StoreObject& o, const std::string& path) {
  Frames f;
  int bitmap_w = 0;
  for (const auto& [name, value] : o.properties) {
    if (name == "Bitmap.Data") {
      const Bytes& b = value.AsBytes();
      if (b.size() < 4) throw Error(path + ": Bitmap.Data is empty");
      plat::TBitmap bmp;
      try {
        bmp.LoadFromBmp(b.data() + 4, b.size() - 4);
      } catch (const std::exception& e) {
        throw Error(path + ": Bitmap.Data: " + e.what());
      }
      bitmap_w = bmp.Width();
      f = {bmp.Width(), bmp.Height(), 1};
    } else if (name == "Picture.Data") {
      const Bytes& b = value.AsBytes();
      if (b.empty() || b.size() < 1u + b[0] + 4u) throw Error(path + ": Picture.Data is empty");
      const std::size_t at = 1u + b[0] + 4u;
      try {
        const plat::JpegSize s = plat::CheckJpegHeader(b.data() + at, b.size() - at);
        f = {s.width, s.height, 1};
      } catch (const std::exception& e) {
        throw Error(path + ": Picture.Data: " + e.what());
      }
    } else if ((name == "NumImages" || name == "Width") && bitmap_w > 0) {
      const std::int32_t v = value.AsInt();
      if (v <= 0 || v > bitmap_w) continue;
      if (name == "NumImages" && v != f.count) f = {bitmap_w / v, f.height, v};
      if (name == "Width" && v != f.width) f = {v, f.height, bitmap_w / v};
    }
  }
  return f;
}

void CheckReplacements(const StoreObject& base, const StoreObject& over) {
  if (over.class_name != base.class_name || over.name != base.name)
    throw Error("the pictures are for " + over.name + ": " + over.class_name + ", the base describes " + base.name +
                ": " + base.class_name);
  if (!over.properties.empty())
    throw Error(over.name + ": property " + over.properties.front().first +
                ": only components' pictures are replaced, not the window's settings");
  std::set<std::string> seen;
  for (const StoreObject& child : over.children) {
    const std::string path = over.name + "." + child.name;
    if (!seen.insert(child.name).second) throw Error(path + ": replaced twice");
    const StoreObject* orig = nullptr;
    for (const StoreObject& c : base.children)
      if (c.name == child.name) orig = &c;
    if (!orig) throw Error(path + ": the base has no component " + child.name);
    if (child.class_name != orig->class_name)
      throw Error(path + ": a " + child.class_name + " here, a " + orig->class_name + " in the base");
    if (!child.children.empty()) throw Error(path + ": a replacement owns no components");
    bool pictures = false;
    for (const auto& [prop, value] : child.properties) {
      const StoreValue* was = Find(*orig, prop);
      if (!was) throw Error(path + ": property " + prop + " is not in the base");
      const bool block = std::holds_alternative<Bytes>(value.data());
      if (block && prop != "Bitmap.Data" && prop != "Picture.Data")
        throw Error(path + ": property " + prop + ": only pictures are replaced");
      if (block && value.data() == was->data())
        throw Error(path + ": property " + prop + " is the base's own picture: leave it out, it is shared");
      if (!block && value.data() != was->data())
        throw Error(path + ": property " + prop + " differs from the base's");
      pictures = pictures || block;
    }
    if (!pictures) throw Error(path + ": replaces no picture");
    const Frames want = FramesOf(*orig, path), got = FramesOf(child, path);
    if (got != want) throw Error(path + ": shows " + got.Text() + ", the base " + want.Text());
  }
}


}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> pos;
  std::string base;
  for (int a = 1; a < argc; ++a) {
    const std::string s = argv[a];
    if (s == "--replaces" && a + 1 < argc) base = argv[++a];
    else pos.push_back(s);
  }
  if (pos.size() != 2) {
    std::cerr << "usage: mkstore DESCRIPTION.txt OUT.store [--replaces BASE.txt]\n";
    return 2;
  }
  try {
    const auto read = [](const std::string& file) {
      std::ifstream in(file, std::ios::binary);
      if (!in) throw Error("cannot read " + file);
      std::stringstream ss;
      ss << in.rdbuf();
      return ss.str();
    };
    Parser p(read(pos[0]), pos[0], fs::path(pos[0]).parent_path());
    const StoreObject root = p.Parse();
    if (!base.empty()) {
      Parser b(read(base), base, fs::path(base).parent_path());
      const StoreObject base_root = b.Parse();
      try {
        CheckReplacements(base_root, root);
      } catch (const std::exception& e) {
        throw Error(pos[0] + ": " + e.what());
      }
    }
    const Bytes out = plat::WriteStore(root);
    // The store must read back as it was written.
    if (plat::WriteStore(plat::ParseStore(out.data(), out.size())) != out) throw Error("store does not read back");
    const std::string tmp = pos[1] + ".tmp";
    {
      std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
      o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
      if (!o) throw Error("cannot write " + tmp);
    }
    fs::rename(tmp, pos[1]);
  } catch (const std::exception& e) {
    std::cerr << "mkstore: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
