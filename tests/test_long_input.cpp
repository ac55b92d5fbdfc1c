// Inputs far longer than any game or script has, so that work done again and
// again for each item (an action taken from the front of a long list, every
// list scanned at every idle call) would run for many minutes: each program
// here has a time limit of its own (tests/CMakeLists.txt) that catches that,
// while the linear work takes well under a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backends/headless/headless_backend.h"

namespace {

using plat::HeadlessBackend;

constexpr int kActions = 400000;

HeadlessBackend::Action Note(std::vector<int>& order, int i) {
  return {std::nullopt, [&order, i] { order.push_back(i); }};
}

// Many actions at one moment happen in the order they were added, and so do
// those of one idle call; idle calls take theirs whatever the order they were
// added in.
TEST(LongInput, TheHeadlessBackendTakesManyActionsInTheirOrder) {
  HeadlessBackend b;
  std::vector<int> order;
  for (int i = 0; i < kActions; ++i) b.At(i < kActions / 2 ? 0 : 5, Note(order, i));
  plat::InputEvent e;
  EXPECT_FALSE(b.PollEvent(e));
  ASSERT_EQ(order.size(), std::size_t(kActions / 2)) << "only the actions due at 0";
  EXPECT_TRUE(b.WaitEvent(std::nullopt));
  EXPECT_EQ(b.Elapsed(), 5u);
  EXPECT_FALSE(b.PollEvent(e));
  ASSERT_EQ(order.size(), std::size_t(kActions));
  for (int i = 0; i < kActions; ++i) ASSERT_EQ(order[std::size_t(i)], i);

  // Two actions for each idle call, added from the last call to the first.
  HeadlessBackend c;
  order.clear();
  const unsigned calls = kActions / 2;
  for (unsigned n = calls; n >= 1; --n) {
    c.AtIdle(n, Note(order, int(2 * n)));
    c.AtIdle(n, Note(order, int(2 * n + 1)));
  }
  for (unsigned n = 1; n <= calls; ++n) {
    c.IdleCall(n, true);
    EXPECT_FALSE(c.PollEvent(e));
    c.IdleCall(n, false);
    ASSERT_EQ(order.size(), std::size_t(2 * n));
    ASSERT_EQ(order[2 * n - 2], int(2 * n));
    ASSERT_EQ(order[2 * n - 1], int(2 * n + 1));
  }
  EXPECT_FALSE(c.Pending());
}

}  // namespace
