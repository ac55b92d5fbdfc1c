// The bytes pictures and clips keep: a copy that outlives what it was made
// from, or the program's own bytes where they lie; never a view of bytes the
// holder gave away.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/held_bytes.h"

namespace {

using plat::HeldBytes;

TEST(HeldBytes, ACopyOutlivesItsSourceAndTheProgramsBytesAreReadWhereTheyLie) {
  static const std::uint8_t kBuiltIn[] = {1, 2, 3};
  for (const bool lasting : {false, true}) {
    SCOPED_TRACE(lasting ? "where they lie" : "a copy");
    auto source = std::make_unique<std::vector<std::uint8_t>>(kBuiltIn, kBuiltIn + 3);
    const HeldBytes h = HeldBytes::Hold(lasting ? std::span<const std::uint8_t>(kBuiltIn) : *source, lasting);
    source.reset();  // a copy must not be a view of it
    EXPECT_EQ(h.Lasting(), lasting);
    EXPECT_EQ(std::vector<std::uint8_t>(h.Bytes().begin(), h.Bytes().end()), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(h.Data() == kBuiltIn, lasting);
  }
}

TEST(HeldBytes, CopiesShareMovesEmptyTheSourceAndARefillMayComeFromItself) {
  const std::vector<std::uint8_t> file = {7, 8, 9, 10};
  HeldBytes a = HeldBytes::Hold(file, false);
  HeldBytes b = a;  // shares the one copy
  EXPECT_EQ(b.Data(), a.Data());
  a.Reset();
  ASSERT_EQ(b.Size(), 4u);
  EXPECT_EQ(b.Bytes()[3], 10) << "a shared copy went with the first holder";

  HeldBytes c = std::move(b);
  EXPECT_TRUE(b.Empty()) << "a holder moved from still views bytes it gave away";  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.Data(), nullptr);
  EXPECT_FALSE(c.Empty());

  // Refilled from a part of its own bytes: the copy is made before they go.
  c = HeldBytes::Hold(c.Bytes().subspan(1, 2), false);
  EXPECT_EQ(std::vector<std::uint8_t>(c.Bytes().begin(), c.Bytes().end()), (std::vector<std::uint8_t>{8, 9}));
}

}  // namespace
