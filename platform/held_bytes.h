// Bytes a picture or a clip keeps: where they lie in the program, when they
// are built into it and outlive every holder (the stores), or else an owned
// copy. Copies of a holder share its bytes, which never change: a copy made
// by Hold is the only one ever made.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace plat {

class HeldBytes {
 public:
  HeldBytes() = default;
  HeldBytes(const HeldBytes&) = default;
  HeldBytes& operator=(const HeldBytes&) = default;
  // A holder moved from holds nothing (never a view of bytes it gave away).
  HeldBytes(HeldBytes&& o) noexcept
      : bytes_(std::exchange(o.bytes_, {})), copy_(std::move(o.copy_)), lasting_(std::exchange(o.lasting_, false)) {}
  HeldBytes& operator=(HeldBytes&& o) noexcept {
    if (this != &o) {
      bytes_ = std::exchange(o.bytes_, {});
      copy_ = std::move(o.copy_);
      lasting_ = std::exchange(o.lasting_, false);
    }
    return *this;
  }

  // `bytes` where they lie when `lasting` (they must outlive this holder and
  // every copy of it), else a copy of them. `bytes` may lie inside the bytes
  // this holder replaces: the copy is made first.
  static HeldBytes Hold(std::span<const std::uint8_t> bytes, bool lasting) {
    HeldBytes h;
    if (lasting) {
      h.bytes_ = bytes;
    } else if (!bytes.empty()) {
      h.copy_ = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
      h.bytes_ = *h.copy_;
    }
    h.lasting_ = lasting;
    return h;
  }

  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  const std::uint8_t* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  // True for bytes held where they lie in the program.
  bool Lasting() const { return lasting_; }
  // Lets the bytes go (a copy is freed once no holder shares it).
  void Reset() { *this = HeldBytes(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::shared_ptr<const std::vector<std::uint8_t>> copy_;
  bool lasting_ = false;
};

}  // namespace plat
