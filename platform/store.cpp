// The binary form-storage format: parsing and writing.
//
// Every read is checked against the end of the buffer; anything that does not
// fit raises StoreError with the path of the object (Form1.card_g) and the
// property being read, so a damaged store is reported, never read past.
#include "platform/store.h"

#include <cstring>
#include <limits>

#include "platform/little_endian.h"

namespace plat {

// ---- StoreValue

namespace {
// The case numbers are positions in the variant StoreValue::Data, so a change to the order of its
// alternatives has to be repeated here. A variant left without a value has no position and ends as
// "nothing".
const char* TypeName(const StoreValue::Data& d) {
  switch (d.index()) {
    case 0: return "an integer";
    case 1: return "a string";
    case 2: return "an identifier";
    case 3: return "a Boolean";
    case 4: return "a block of bytes";
    case 5: return "a set";
    case 6: return "a block of bytes";
  }
  return "nothing";
}

template <class T>
const T& Get(const StoreValue::Data& d, const char* wanted) {
  if (const T* p = std::get_if<T>(&d)) return *p;
  throw StoreError(std::string("expected ") + wanted + ", found " + TypeName(d));
}
}  // namespace

std::int32_t StoreValue::AsInt() const { return Get<std::int32_t>(data_, "an integer"); }
const std::string& StoreValue::AsString() const { return Get<std::string>(data_, "a string"); }
const std::string& StoreValue::AsIdent() const { return Get<Ident>(data_, "an identifier").name; }
bool StoreValue::AsBool() const { return Get<bool>(data_, "a Boolean"); }
const Bytes& StoreValue::AsBytes() const { return Get<Bytes>(data_, "a block of bytes"); }
// Takes both forms of a block, the one left in place and the owned copy. The span owns nothing: it
// depends on the parsed buffer in the first case and on this StoreValue in the second.
std::span<const std::uint8_t> StoreValue::AsBlock() const {
  if (const auto* p = std::get_if<BytesInPlace>(&data_)) return {p->data, p->size};
  return AsBytes();
}
// True when the block was left in place and the parser was told that its buffer is lasting; false
// for an owned copy or another type.
bool StoreValue::Lasting() const {
  const auto* p = std::get_if<BytesInPlace>(&data_);
  return p && p->lasting;
}
const SetValue& StoreValue::AsSet() const { return Get<SetValue>(data_, "a set"); }

// ---- Parsing

namespace {

// Deeper nesting than this is taken as damage (the game's window has one level).
constexpr int kMaxDepth = 32;

// Recursive descent over one buffer. Need is called before bytes are taken, so pos_ stays at or
// below size_; path_ and prop_ follow the position for the text of errors.
class Reader {
 public:
  // `in_place`: blocks of bytes are left where they are (BytesInPlace).
  Reader(const std::uint8_t* data, std::size_t size, bool in_place, bool lasting)
      : p_(data), size_(size), in_place_(in_place), lasting_(lasting) {}

  StoreObject Parse() {
    if (size_ < 4 || std::memcmp(p_, "TPF0", 4) != 0) throw StoreError("store: wrong signature (not TPF0)");
    pos_ = 4;
    StoreObject root = Object("", 0);
    if (pos_ != size_)
      throw StoreError(root.name + ": " + std::to_string(size_ - pos_) + " stray bytes after the last record");
    return root;
  }

 private:
  // Context of the next error: the object path and, when inside one, the property.
  [[noreturn]] void Fail(const std::string& what) const {
    // With path_ "Form1.card_g" and prop_ "Width", a message begins "Form1.card_g: property
    // Width"; before the root's name is read it begins "store:".
    std::string where = path_.empty() ? std::string("store") : path_;
    where += prop_.empty() ? std::string(":") : ": property " + prop_;
    throw StoreError(where + " " + what);
  }
  void Need(std::size_t n, const char* what) const {
    // Compared by subtraction because pos_ + n could wrap round where size_t has 32 bits, as n may
    // come straight from a length in the store.
    if (n > size_ - pos_) Fail(std::string(what) + (*what ? " " : "") + "runs past the end of the store");
  }
  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return p_[pos_++];
  }
  std::uint32_t U32(const char* what) {
    Need(4, what);
    const std::uint8_t* b = p_ + pos_;
    pos_ += 4;
    return LoadLe32(b);
  }
  // One length byte, then that many bytes, so at most 255. A length of 0 gives the empty string,
  // which ends property lists and sets.
  std::string Short(const char* what) {
    const std::size_t n = Byte(what);
    Need(n, what);
    std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
    pos_ += n;
    return s;
  }

  // Reads class name, object name, properties up to an empty name, then children up to a zero
  // byte. The root has depth 0, so 32 levels below it are read and the 33rd fails.
  StoreObject Object(const std::string& parent, int depth) {
    if (depth > kMaxDepth) Fail("nests objects too deeply");
    StoreObject o;
    prop_.clear();
    o.class_name = Short("object record");
    if (o.class_name.empty()) Fail("has an object record without a class name");
    o.name = Short("object record");
    const std::string path = parent.empty() ? o.name : parent + "." + o.name;
    path_ = path;
    for (;;) {
      prop_.clear();
      std::string name = Short("property list");
      if (name.empty()) break;
      prop_ = name;
      StoreValue v = Value();
      o.properties.emplace_back(std::move(name), std::move(v));
    }
    for (;;) {
      path_ = path;
      prop_.clear();
      Need(1, "list of components");
      // Looks without taking the byte: 0 ends the children, while another value is the length of
      // the next child's class name and is left for Object to read.
      if (p_[pos_] == 0) {
        ++pos_;
        break;
      }
      o.children.push_back(Object(path, depth + 1));
    }
    path_ = parent;
    return o;
  }

  StoreValue Value() {
    const std::uint8_t type = Byte("");
    switch (ValueType(type)) {
      case ValueType::Int8: {
        Need(1, "");
        return StoreValue(std::int32_t(std::int8_t(p_[pos_++])));
      }
      case ValueType::Int16: {
        Need(2, "");
        // Low byte first, then the sign: bytes FE FF give 0xFFFE, which is -2.
        const std::uint16_t u = std::uint16_t(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
        return StoreValue(std::int32_t(std::int16_t(u)));
      }
      case ValueType::Int32:
        return StoreValue(std::int32_t(U32("")));
      case ValueType::String:
        return StoreValue(Short(""));
      case ValueType::Ident:
        return StoreValue(Ident{Short("")});
      case ValueType::False:
        return StoreValue(false);
      case ValueType::True:
        return StoreValue(true);
      case ValueType::Binary: {
        const std::uint32_t n = U32("");
        Need(n, "");
        const std::uint8_t* at = p_ + pos_;
        pos_ += n;
        if (in_place_) return StoreValue(BytesInPlace{at, n, lasting_});
        return StoreValue(Bytes(at, at + n));
      }
      case ValueType::Set: {
        SetValue s;
        for (;;) {
          std::string m = Short("");
          if (m.empty()) break;
          s.push_back(std::move(m));
        }
        return StoreValue(std::move(s));
      }
      default:
        Fail("has an unknown value type " + std::to_string(type));
    }
  }

  const std::uint8_t* p_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool in_place_, lasting_;
  std::string path_, prop_;
};

// ---- Writing

class Writer {
 public:
  // Moves the buffer out, so it is the last call on a Writer.
  Bytes Finish() { return std::move(out_); }

  // Writes what Reader::Object reads, in the same order. An empty class or property name is
  // refused, since in a list the reader would take its zero length for the end. Both closing zeros
  // are written even for an object with no properties or children.
  void Object(const StoreObject& o, const std::string& parent) {
    const std::string path = parent.empty() ? o.name : parent + "." + o.name;
    if (o.class_name.empty()) throw StoreError(path + ": an object needs a class name");
    Short(o.class_name, path + ": class name");
    Short(o.name, path + ": object name");
    for (const auto& [name, value] : o.properties) {
      const std::string where = path + ": property " + name;
      if (name.empty()) throw StoreError(path + ": a property needs a name");
      Short(name, where);
      Value(value, where);
    }
    out_.push_back(0);
    for (const auto& c : o.children) Object(c, path);
    out_.push_back(0);
  }

  // Byte by byte: GCC 12 takes a range insert into the still empty buffer for
  // an overflow (-Wstringop-overflow), though it is none.
  void Signature() {
    for (const char c : {'T', 'P', 'F', '0'}) out_.push_back(std::uint8_t(c));
  }

 private:
  void Short(const std::string& s, const std::string& where) {
    if (s.size() > 255) throw StoreError(where + " is longer than 255 bytes");
    out_.push_back(std::uint8_t(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void U32(std::uint32_t v) {
    // Low byte first, as LoadLe32 reads it: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
  }
  void Type(ValueType t) { out_.push_back(std::uint8_t(t)); }

  void Value(const StoreValue& v, const std::string& where) {
    struct Visit {
      Writer& w;
      const std::string& where;
      void operator()(std::int32_t i) const {
        // Takes the narrowest type that holds the number: 127 fits Int8, 128 becomes Int16 with
        // bytes 80 00, 40000 needs Int32. A number read from a wider type may therefore be written
        // shorter.
        if (i >= -128 && i <= 127) {
          w.Type(ValueType::Int8);
          w.out_.push_back(std::uint8_t(i));
        } else if (i >= -32768 && i <= 32767) {
          w.Type(ValueType::Int16);
          w.out_.push_back(std::uint8_t(i));
          w.out_.push_back(std::uint8_t(i >> 8));
        } else {
          w.Type(ValueType::Int32);
          w.U32(std::uint32_t(i));
        }
      }
      void operator()(const std::string& s) const {
        w.Type(ValueType::String);
        w.Short(s, where);
      }
      void operator()(const Ident& id) const {
        if (id.name.empty()) throw StoreError(where + ": an identifier cannot be empty");
        w.Type(ValueType::Ident);
        w.Short(id.name, where);
      }
      void operator()(bool b) const { w.Type(b ? ValueType::True : ValueType::False); }
      void operator()(const Bytes& b) const { Block(b); }
      void operator()(const BytesInPlace& b) const { Block({b.data, b.size}); }
      void Block(std::span<const std::uint8_t> b) const {
        if (b.size() > std::numeric_limits<std::uint32_t>::max())
          throw StoreError(where + ": block too large");
        w.Type(ValueType::Binary);
        w.U32(std::uint32_t(b.size()));
        w.out_.insert(w.out_.end(), b.begin(), b.end());
      }
      void operator()(const SetValue& s) const {
        w.Type(ValueType::Set);
        for (const auto& m : s) {
          // An empty member would be one zero byte, the mark that ends the set.
          if (m.empty()) throw StoreError(where + ": a set member cannot be empty");
          w.Short(m, where);
        }
        w.out_.push_back(0);
      }
    };
    std::visit(Visit{*this, where}, v.data());
  }

  Bytes out_;
};

}  // namespace

StoreObject ParseStore(const std::uint8_t* data, std::size_t size) {
  // A null pointer counts as an empty store, so Parse fails on the signature instead of reading
  // through it.
  if (!data) size = 0;
  return Reader(data, size, false, false).Parse();
}

// Saves copying the blocks: they point into data, which has to stay alive and unchanged as long as
// they are used. Names and strings are still copied. The lasting flag does not alter parsing; it
// is passed on for StoreValue::Lasting to return.
StoreObject ParseStoreInPlace(const std::uint8_t* data, std::size_t size, bool lasting) {
  if (!data) size = 0;
  return Reader(data, size, true, lasting).Parse();
}

Bytes WriteStore(const StoreObject& root) {
  Writer w;
  // The signature has to come first, where Parse looks for it. A StoreError from Object leaves no
  // partial result, since the buffer goes with the Writer.
  w.Signature();
  w.Object(root, "");
  return w.Finish();
}

}  // namespace plat
