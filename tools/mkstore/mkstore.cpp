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
//     ClientWidth = 600           an integer (stored in the smallest width)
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
// File paths are relative to the description's folder; each must be a regular
// file of at most 16 MB. Properties are stored in the order written.
//
// The store is read back as the game reads it before it is written: through
// the form reader and the window class the store names (the game's TForm1;
// for any other class, a window that has every component the description
// names and takes any handler name), with every picture decoded. Whatever the
// game would refuse is refused here, with the file and line of the
// description. The build knows the files a description names from its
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "media/Media.h"
#include "platform/graphics.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/jpeg.h"
#include "platform/printable.h"
#include "platform/shift_jis.h"
#include "platform/store.h"
#include "platform/vcl.h"

namespace fs = std::filesystem;
using plat::Bytes;
using plat::StoreObject;
using plat::StoreValue;

namespace {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A description and the files it names are regular files of at most this size
// (a device such as /dev/zero, a pipe or a folder is refused before reading).
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The whole of the file, or Error saying why not (without the description's place).
std::string ReadWhole(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (ec || !fs::exists(st)) throw Error("cannot read " + p.string());
  if (!fs::is_regular_file(st)) throw Error(p.string() + " is not a regular file");
  std::ifstream in(p, std::ios::binary);
  if (!in) throw Error("cannot read " + p.string());
  std::string all(kMaxFileBytes + 1, '\0');
  in.read(all.data(), std::streamsize(all.size()));
  if (in.bad()) throw Error("cannot read " + p.string());
  all.resize(std::size_t(in.gcount()));
  if (all.size() > kMaxFileBytes) throw Error(p.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  return all;
}

void PutU32(Bytes& b, std::size_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// Where a record and its properties are written in the description.
struct Lines {
  int line = 0;
  std::vector<int> properties;
  std::vector<Lines> children;
};

class Parser {
 public:
  Parser(std::string text, std::string file, fs::path base)
      : t_(std::move(text)), file_(std::move(file)), base_(std::move(base)) {}

  StoreObject Parse() {
    Skip();
    StoreObject root = Object(lines_);
    Skip();
    if (i_ != t_.size()) Fail("text after the last 'end'");
    return root;
  }
  const Lines& lines() const { return lines_; }
  const std::string& file() const { return file_; }

 private:
  // The line of position `at`, counted on from the last position asked for
  // (the parser asks in increasing order, so a description is counted once).
  int LineAt(std::size_t at) const {
    at = std::min(at, t_.size());
    if (at < counted_to_) {
      counted_to_ = 0;
      counted_line_ = 1;
    }
    counted_line_ += int(std::count(t_.begin() + std::ptrdiff_t(counted_to_), t_.begin() + std::ptrdiff_t(at), '\n'));
    counted_to_ = at;
    return counted_line_;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw Error(file_ + ":" + std::to_string(LineAt(i_)) + ": " + what);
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

  StoreObject Object(Lines& lines, int depth = 1) {
    if (depth > kMaxNesting) Fail("objects nested more than " + std::to_string(kMaxNesting) + " deep");
    Skip();
    lines.line = LineAt(i_);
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
        lines.children.emplace_back();
        o.children.push_back(Object(lines.children.back(), depth + 1));
        continue;
      }
      lines.properties.push_back(LineAt(at));
      Expect('=');
      o.properties.emplace_back(w, Value());
    }
    return o;
  }

  Bytes ReadFile(const std::string& rel) {
    try {
      const std::string all = ReadWhole(base_ / rel);
      return Bytes(all.begin(), all.end());
    } catch (const Error& e) {
      Fail(e.what());
    }
  }

  StoreValue Value() {
    Skip();
    if (i_ >= t_.size()) Fail("expected a value");
    const char c = t_[i_];
    if (c == '\'') {
      const std::string text = Quoted('\'');
      const std::optional<std::string> s = plat::ConvertShiftJis(text, plat::ShiftJis::kFromUtf8);
      if (!s) Fail("'" + text + "' has no Shift-JIS form");
      if (s->size() > 255) Fail("text longer than 255 bytes");
      return StoreValue(*s);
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
      if (cls.size() > 255) Fail("picture class name longer than 255 bytes");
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
  Lines lines_;
  mutable std::size_t counted_to_ = 0;
  mutable int counted_line_ = 1;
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

// ---------------------------------------------------------------- reading back

// A window of a class mkstore does not know (the tests' small window): it has
// every component its description names and takes any handler name, so that
// everything else is read as the game's reader reads it.
class AnyWindow : public plat::TForm {
 public:
  AnyWindow(plat::TApplication& app, const StoreObject& root) : plat::TForm(app), class_name_(root.class_name) {
    RegisterMediaClasses();
    for (const StoreObject& c : root.children) PublishField(c.name, {[](plat::TComponent*) { return true; }});
  }
  const char* ClassName() const override { return class_name_.c_str(); }
  plat::TNotifyEvent NotifyMethod(const std::string&) override { return [](plat::TComponent*) {}; }
  plat::TMouseEvent MouseMethod(const std::string&) override {
    return [](plat::TComponent*, plat::TMouseButton, unsigned, int, int) {};
  }
  plat::TIdleEvent IdleMethod(const std::string&) override { return [](plat::TComponent*, bool&) {}; }

 private:
  std::string class_name_;
};

std::unique_ptr<plat::TForm> WindowFor(plat::TApplication& app, const StoreObject& root) {
  if (root.class_name == "TForm1") return std::make_unique<TForm1>(app);
  return std::make_unique<AnyWindow>(app, root);
}

// The description's place of what the form reader refused.
Error Located(const Parser& p, const plat::FormStoreError& e) {
  const Lines* l = &p.lines();
  if (e.child >= 0 && std::size_t(e.child) < l->children.size()) l = &l->children[std::size_t(e.child)];
  int line = l->line;
  if (e.property >= 0 && std::size_t(e.property) < l->properties.size()) line = l->properties[std::size_t(e.property)];
  return Error(p.file() + ":" + std::to_string(line) + ": " + e.what());
}

// Decodes every stored picture whole (the game decodes the pictures of TImage
// only when they are first shown, and would show nothing for a damaged one).
void DecodePictures(const Parser& p, const StoreObject& root) {
  const auto check = [&](const StoreObject& o, const Lines& lines) {
    for (std::size_t k = 0; k < o.properties.size(); ++k) {
      const auto& [name, value] = o.properties[k];
      if (name != "Picture.Data") continue;
      const Bytes& b = value.AsBytes();  // the reader has checked its layout
      const std::size_t at = 1u + b[0] + 4u;
      try {
        plat::TBitmap picture;
        plat::DecodeJpeg(b.data() + at, b.size() - at, picture);
      } catch (const std::exception& e) {
        throw Error(p.file() + ":" + std::to_string(lines.properties[k]) + ": property " + name + ": " + e.what());
      }
    }
  };
  check(root, p.lines());
  for (std::size_t c = 0; c < root.children.size(); ++c) check(root.children[c], p.lines().children[c]);
}

// Reads `store` back as the game does: through the form reader into the window
// it describes, and for replacement pictures over the `base` store; then
// decodes its pictures. Throws Error with the file and line of the description
// of what the game would refuse.
void ReadBack(const Bytes& store, const Parser& p, const StoreObject& root, const Bytes* base = nullptr,
              const Parser* base_parser = nullptr, const StoreObject* base_root = nullptr) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  std::unique_ptr<plat::TForm> form = WindowFor(app, base_root ? *base_root : root);
  const Parser* reading = base ? base_parser : &p;
  try {
    if (base) plat::ReadFormStore(*form, base->data(), base->size());
    reading = &p;
    if (base) plat::ReadFormPictures(*form, store.data(), store.size());
    else plat::ReadFormStore(*form, store.data(), store.size());
  } catch (const plat::FormStoreError& e) {
    throw Located(*reading, e);
  } catch (const std::exception& e) {
    throw Error(reading->file() + ": the store does not read back: " + e.what());
  }
  DecodePictures(p, root);
}

// Writes `bytes` to `path` whole or not at all. Whatever `path` names, if
// anything, stays as it was until the new store is complete on the disk: it is
// written to a temporary file in the same folder, synced, and renamed over
// `path`. On any error the temporary file is removed and Error says why. A
// `path` that is not a regular file (a device, a folder, a link) is refused:
// renaming over it would replace it with the store.
void WriteWhole(const std::string& path, const Bytes& bytes) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw Error(path + " exists and is not a regular file");
  const auto failed = [](const std::string& what) {
    return Error("cannot write " + what + ": " + std::strerror(errno));
  };
  std::string tmp = path + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) throw failed(path);
  bool open = true;
  try {
    // mkstemp makes the file for its owner alone; a store is as readable as
    // any file made here.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) throw failed(tmp);
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw failed(tmp);
      done += std::size_t(n);
    }
    if (fsync(fd) != 0) throw failed(tmp);
    open = false;
    if (close(fd) != 0) throw failed(tmp);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw failed(path);
  } catch (...) {
    const int error = errno;
    if (open) close(fd);
    unlink(tmp.c_str());
    errno = error;
    throw;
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
    Parser p(ReadWhole(pos[0]), pos[0], fs::path(pos[0]).parent_path());
    const StoreObject root = p.Parse();
    const Bytes out = plat::WriteStore(root);
    // The store must read back as it was written, and as the game reads it.
    if (plat::WriteStore(plat::ParseStore(out.data(), out.size())) != out) throw Error("store does not read back");
    if (!base.empty()) {
      Parser b(ReadWhole(base), base, fs::path(base).parent_path());
      const StoreObject base_root = b.Parse();
      try {
        CheckReplacements(base_root, root);
      } catch (const std::exception& e) {
        throw Error(pos[0] + ": " + e.what());
      }
      const Bytes base_store = plat::WriteStore(base_root);
      ReadBack(out, p, root, &base_store, &b, &base_root);
    } else {
      ReadBack(out, p, root);
    }
    WriteWhole(pos[1], out);
  } catch (const std::exception& e) {
    std::cerr << "mkstore: " << plat::Printable(e.what()) << "\n";
    return 1;
  }
  return 0;
}
