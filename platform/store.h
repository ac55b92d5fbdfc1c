// The stored description of a form: the binary form-storage format.
//
//   "TPF0", then one object record. An object record is: class name, object
//   name, property entries, a zero byte, child object records, a zero byte.
//   A property entry is a name followed by a value: a type byte, then the
//   value's bytes. Names and strings are short strings (a length byte, then the
//   bytes); integers are little-endian, stored in the smallest width that holds
//   them.
//
// The build writes the game's description with WriteStore (tools/mkstore); the
// form reader (ReadFormStore in vcl.h) reads it back when the window is created.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace plat {

enum class ValueType : std::uint8_t {
  Null = 0,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
};

struct Ident {
  std::string name;
  bool operator==(const Ident&) const = default;
};
using Bytes = std::vector<std::uint8_t>;
using SetValue = std::vector<std::string>;
// A block of bytes read in place (ParseStoreInPlace): it points into the
// buffer the store was parsed from, and is valid while that buffer is.
// `lasting`: the buffer is built into the program and lives as long as it.
struct BytesInPlace {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  bool lasting = false;
  bool operator==(const BytesInPlace& o) const {
    return size == o.size && (size == 0 || std::equal(data, data + size, o.data));
  }
};

// One stored value. Integers keep their value whatever width they were stored in.
class StoreValue {
 public:
  using Data = std::variant<std::int32_t, std::string, Ident, bool, Bytes, SetValue, BytesInPlace>;
  StoreValue() = default;
  StoreValue(Data d) : data_(std::move(d)) {}
  const Data& data() const { return data_; }

  // Typed reads; each throws StoreError when the value has another type.
  std::int32_t AsInt() const;
  const std::string& AsString() const;
  const std::string& AsIdent() const;
  bool AsBool() const;
  // A block of bytes as ParseStore reads it: a copy.
  const Bytes& AsBytes() const;
  // A block of bytes however it was read (a copy, or in place), not copied.
  std::span<const std::uint8_t> AsBlock() const;
  // True when the block lies in a buffer built into the program (AsBlock
  // stays valid as long as the program runs).
  bool Lasting() const;
  const SetValue& AsSet() const;

 private:
  Data data_;
};

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the form reader refuses, and where in the store: the child record
// (-1: the window's own record) and the property within it (-1: the record as
// a whole), so that a tool can point at the line of a description.
class FormStoreError : public StoreError {
 public:
  FormStoreError(const std::string& what, int child_index, int property_index)
      : StoreError(what), child(child_index), property(property_index) {}
  int child = -1, property = -1;
};

// A parsed object record, for tools and tests (the form reader applies records
// as it parses them).
struct StoreObject {
  std::string class_name, name;
  std::vector<std::pair<std::string, StoreValue>> properties;
  std::vector<StoreObject> children;
};

// Parses a whole store. Throws StoreError (naming the object and property) on
// a wrong signature, anything that runs past the end, or an unknown value type.
StoreObject ParseStore(const std::uint8_t* data, std::size_t size);
// The same, with every block of bytes left in `data` (BytesInPlace): the
// record must not outlive `data`. The form reader reads this way, so that a
// store's 1.4 MB of pictures and clips are not copied only to be copied or
// decoded again. `lasting`: `data` is built into the program.
StoreObject ParseStoreInPlace(const std::uint8_t* data, std::size_t size, bool lasting);
// Writes a store; ParseStore(WriteStore(o)) == o.
Bytes WriteStore(const StoreObject& root);

}  // namespace plat
