// A damaged store is an error, never a crash: the small test store cut short
// at every length and with every single byte changed, read by the parser and
// by the form reader (the test suite also runs under AddressSanitizer, which
// turns any read past a buffer into a failure).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/headless_backend.h"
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

Outcome ReadIntoForm(const Bytes& b) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TMiniForm form(app);
  try {
    // A copy of exactly the damaged size, so that a read past its end is caught.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[b.size() ? b.size() : 1]);
    std::copy(b.begin(), b.end(), exact.get());
    plat::ReadFormStore(form, exact.get(), b.size());
  } catch (const StoreError&) {
    return Outcome::StoreError;
  } catch (const std::exception&) {
    return Outcome::OtherError;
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
