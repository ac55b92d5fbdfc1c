// The rules of the cards: orders, the exchange sort, evaluation and judgement.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "game/Cards.h"
#include "platform/random.h"

using namespace cards;
using Hand = std::array<std::int32_t, 5>;
using Result = std::array<std::int32_t, 5>;

namespace {
// The five results are, in order: the category, where a lower number is better; the suit of a
// flush, otherwise 0; the sum of the rank values; the strongest card's code; and the made value,
// which counts each rank held at least twice once. Rank values run from 1 for a two to 13 for an
// ace.
Result Eval(Hand h) {
  Result r{};
  Evaluate(h.data(), r.data());
  return r;
}
// Works on its own copy, so the caller's hand keeps its order.
Hand Sorted(Hand h) {
  SortHand(h.data());
  return h;
}
}  // namespace

TEST(CardOrder, DisplayAndStrengthOrders) {
  // A code is suit * 13 + rank, with ace as rank 0 and the suits in the order spades, hearts,
  // diamonds, clubs. Display order goes by rank with aces first, then by suit: 39 is the ace of
  // clubs and comes before 1, the two of spades.
  EXPECT_EQ(Sorted({0, 25, 35, 39, 1}), (Hand{0, 39, 1, 35, 25}));
  // Strongest card of that hand: the ace of spades.
  Hand h{0, 25, 35, 39, 1};
  // max_element asks whether a is less than b, which here means that b is the stronger, hence the
  // swapped arguments.
  EXPECT_EQ(*std::max_element(h.begin(), h.end(), [](int a, int b) { return Stronger(b, a); }), 0);
  EXPECT_TRUE(Stronger(4, 17));   // five of spades over five of hearts
  EXPECT_TRUE(Stronger(17, 40));  // five of hearts over two of clubs
  EXPECT_TRUE(Stronger(39, 12));  // ace of clubs over king of spades
}

TEST(CardOrder, SortVisitsTenPairsWithoutSkipping) {
  // Already sorted: no visit swaps.
  Hand sorted{0, 14, 28, 42, 4};
  SortHand(sorted.data());
  int swaps = 0;
  Hand again = sorted;
  // The loops make 4 + 3 + 2 + 1 = 10 visits, the same pairs in the same order as the stepped
  // sort's table.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j <= 4; ++j) swaps += VisitPair(again.data(), i, j);
  EXPECT_EQ(swaps, 0);
  // Exactly reverse order ends sorted after the same ten visits.
  EXPECT_EQ(Sorted({12, 11, 10, 9, 8}), (Hand{8, 9, 10, 11, 12}));
}

TEST(CardOrder, SteppedSortFollowsTheTable) {
  const std::pair<int, int> pairs[10] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  // The state kept between steps is one short of the next pair, because the caller adds 1 to sj
  // before visiting. After the visit of (0, 4) the state becomes (1, 1), so the next step visits
  // (1, 2).
  const std::pair<int, int> after[10] = {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}, {4, 4}};
  std::int32_t si = 0, sj = 0, done = 0;
  for (int step = 0; step < 10; ++step) {
    EXPECT_EQ(done, 0) << "step " << step + 1;
    // This increment belongs to the caller and must come before AdvanceSort, which only moves on
    // to the next row or sets done.
    sj += 1;
    EXPECT_EQ(std::make_pair(int(si), int(sj)), pairs[step]) << "visit of step " << step + 1;
    AdvanceSort(si, sj, done);
    EXPECT_EQ(std::make_pair(int(si), int(sj)), after[step]) << "after step " << step + 1;
  }
  EXPECT_EQ(done, 1);
}

struct EvalCase {
  const char* what;
  Hand hand;
  Result expected;
};

TEST(Evaluate, ListedHands) {
  const EvalCase cases[] = {
      {"royal straight flush in spades", {0, 9, 10, 11, 12}, {0, 0, 55, 0, 0}},
      {"ace-to-five straight flush in hearts", {13, 14, 15, 16, 17}, {1, 1, 23, 13, 0}},
      {"nine-to-king straight flush in spades", {8, 9, 10, 11, 12}, {1, 0, 50, 12, 0}},
      {"royal straight of mixed suits", {39, 22, 36, 50, 12}, {5, 0, 55, 39, 0}},
      {"ace-to-five straight of mixed suits", {13, 27, 41, 16, 17}, {6, 0, 23, 13, 0}},
      {"four aces and a six", {0, 13, 26, 39, 5}, {2, 0, 57, 0, 13}},
      {"three twos and two kings", {1, 14, 27, 12, 25}, {3, 0, 27, 12, 13}},
      {"two fives and three nines", {4, 17, 8, 21, 34}, {3, 0, 32, 8, 12}},
      {"two kings, two twos, a five", {1, 14, 30, 12, 25}, {8, 0, 30, 12, 13}},
      {"two threes, a five, two nines", {2, 15, 4, 8, 21}, {8, 0, 24, 8, 10}},
      {"three aces, a four, a six", {0, 13, 26, 3, 5}, {7, 0, 47, 0, 13}},
      {"pair of sixes", {26, 5, 18, 48, 10}, {9, 0, 42, 26, 5}},
      {"no pair, ace of clubs high", {39, 16, 31, 46, 9}, {10, 0, 37, 39, 0}},
      {"spades flush", {1, 3, 5, 8, 11}, {4, 0, 28, 11, 0}},
      {"clubs flush", {40, 42, 44, 47, 50}, {4, 3, 28, 50, 0}},
  };
  // The hands are passed as listed, without Sorted, so each row is written in display order
  // already.
  for (const auto& c : cases) EXPECT_EQ(Eval(c.hand), c.expected) << c.what;
}

TEST(Evaluate, StraightRankSumsPlaceAceToFiveBetweenThreeAndFourHigh) {
  std::vector<int> sums;
  for (int low = 1; low <= 8; ++low) {  // two-to-six ... nine-to-king, mixed suits
    // The suits run spades, hearts, diamonds, clubs, spades, which keeps the hand from being a
    // flush. The sum is 5 * low + 10: 15 for low = 1 and 50 for low = 8.
    Hand h{low, 13 + low + 1, 26 + low + 2, 39 + low + 3, low + 4};
    Result r = Eval(Sorted(h));
    EXPECT_EQ(r[0], kStraight);
    sums.push_back(r[2]);
  }
  EXPECT_EQ(sums, (std::vector<int>{15, 20, 25, 30, 35, 40, 45, 50}));
  // The ace counts 13 even at the low end: 13 + 1 + 2 + 3 + 4 = 23, between three-to-seven at 20
  // and four-to-eight at 25.
  EXPECT_EQ(Eval(Sorted({13, 27, 41, 16, 4}))[2], 23);
  // Jack-queen-king-ace-two is no straight.
  EXPECT_EQ(Eval(Sorted({10, 24, 38, 0, 14}))[0], kNoPair);
}

struct JudgeCase {
  const char* what;
  // The opponent's hand comes first in each row, as in the call of Judge.
  Hand cpu, player;
  int player_wins;
};

TEST(Judge, ListedPairsOfHands) {
  // Rows with equal leading values test the next tie-break. Twos with kings make 1 + 12 = 13 and
  // threes with queens 2 + 11 = 13, so the strongest card decides. In the row on flush suits the
  // hearts sum to 54 against 16 and still lose.
  const JudgeCase cases[] = {
      {"pair of twos beats ace high", {0, 15, 29, 43, 6}, {1, 14, 3, 17, 32}, 1},
      {"straight flush beats four aces", {0, 13, 26, 39, 5}, {14, 15, 16, 17, 18}, 1},
      {"spades flush beats hearts flush: suit before ranks", {1, 2, 3, 4, 6}, {13, 21, 23, 24, 25}, 0},
      {"same-suit flushes, equal sums: high cards decide", {0, 1, 4, 6, 11}, {2, 3, 8, 10, 12}, 0},
      {"nine-to-king straight flush beats ace-to-five", {8, 9, 10, 11, 12}, {13, 14, 15, 16, 17}, 0},
      {"ace-to-five straight beats three-to-seven", {2, 16, 30, 44, 6}, {13, 27, 41, 16, 4}, 1},
      {"ace-to-five straight loses to four-to-eight", {3, 17, 31, 45, 7}, {13, 27, 41, 16, 4}, 0},
      {"full houses with equal made values: king over queen", {1, 14, 27, 12, 25}, {2, 15, 28, 11, 24}, 0},
      {"two pairs, equal made values: the player's ace", {1, 14, 4, 12, 25}, {2, 15, 39, 11, 24}, 1},
      {"queens and jacks beat kings and twos", {1, 14, 4, 12, 25}, {10, 23, 11, 24, 5}, 1},
      {"pairs of sixes: ace of spades beats ace of diamonds", {26, 5, 18, 48, 10}, {0, 31, 44, 9, 47}, 1},
      {"three aces beat three kings", {12, 25, 38, 2, 4}, {0, 13, 26, 3, 5}, 1},
      {"four aces beat four kings", {12, 25, 38, 51, 2}, {0, 13, 26, 39, 5}, 1},
      {"royal straights: ace of diamonds beats ace of clubs", {39, 22, 36, 50, 12}, {26, 9, 23, 37, 51}, 1},
      {"no pair: ace of diamonds beats ace of clubs", {39, 16, 31, 46, 9}, {26, 2, 17, 45, 11}, 1},
  };
  for (const auto& c : cases) {
    Result cr = Eval(Sorted(c.cpu)), pr = Eval(Sorted(c.player));
    EXPECT_EQ(Judge(cr.data(), pr.data()), c.player_wins) << c.what;
  }
}

// An independent count of equal ranks, to check the group scan over many deals.
TEST(Evaluate, AgreesWithAnIndependentCountAndJudgementIsAntisymmetric) {
  // The fixed seed makes a failing round repeatable with the same standard library; the checks
  // themselves hold for any deal.
  std::mt19937 gen(12345);
  for (int round = 0; round < 20000; ++round) {
    std::array<std::int32_t, 52> deck;
    for (int i = 0; i < 52; ++i) deck[i] = i;
    std::shuffle(deck.begin(), deck.end(), gen);
    // Both hands come from one deck and share no card, so there is always a strongest card to
    // separate them.
    Hand a{deck[0], deck[1], deck[2], deck[3], deck[4]}, b{deck[5], deck[6], deck[7], deck[8], deck[9]};
    for (Hand h : {a, b}) {
      // h is a copy, so a and b stay unsorted and are sorted again before they are judged.
      h = Sorted(h);
      std::map<int, int> count;
      for (int c : h) count[RankIndex(c)]++;
      std::vector<int> sizes;
      int made = 0;
      for (auto [rank, n] : count) {
        if (n >= 2) {
          sizes.push_back(n);
          // Added once per rank, not once per card: two kings and two twos give 12 + 1 = 13.
          made += RankValueOfIndex(rank);
        }
      }
      // Sorting through reverse iterators puts the larger group first, so a full house is {3, 2}
      // whichever rank comes first in the map.
      std::sort(sizes.rbegin(), sizes.rend());
      Result r = Eval(h);
      // Starts from the evaluated category because hands without equal ranks may be straights or
      // flushes, which this count cannot tell apart.
      int expect_group = r[0];
      if (sizes == std::vector<int>{4}) expect_group = kFourOfAKind;
      else if (sizes == std::vector<int>{3, 2}) expect_group = kFullHouse;
      else if (sizes == std::vector<int>{3}) expect_group = kThreeOfAKind;
      else if (sizes == std::vector<int>{2, 2}) expect_group = kTwoPair;
      else if (sizes == std::vector<int>{2}) expect_group = kOnePair;
      if (!sizes.empty()) {
        EXPECT_EQ(r[0], expect_group) << "hand " << h[0] << " " << h[1] << " " << h[2] << " " << h[3] << " " << h[4];
        EXPECT_EQ(r[4], made);
      } else {
        EXPECT_EQ(r[4], 0);
      }
    }
    Result ra = Eval(Sorted(a)), rb = Eval(Sorted(b));
    // Swapping the hands must swap the winner. A result that favoured one side on a tie would come
    // out the same both ways and fail here.
    EXPECT_NE(Judge(ra.data(), rb.data()), Judge(rb.data(), ra.data()));
  }
}

// The exact decks two clock readings deal. A change of the generator or the
// shuffle changes every reported deal: these must never change.
TEST(Shuffle, GoldenDecksForFixedClockReadings) {
  // Every call starts a new generator, so a deck depends on its seed alone and not on the deals
  // before it.
  auto deal = [](std::uint32_t seed) {
    plat::TRandom rng;
    rng.Randomize(seed);
    std::array<std::int32_t, 52> d;
    Shuffle(d.data(), [&](std::int32_t n) { return rng.Random(n); });
    return d;
  };
  // Noon as milliseconds since midnight: 43,200,000.
  const std::array<std::int32_t, 52> at_noon = deal(12 * 3600 * 1000);
  const std::array<std::int32_t, 52> at_zero = deal(0);
  std::array<std::int32_t, 52> sorted = at_noon;
  std::sort(sorted.begin(), sorted.end());
  // Checks first that the deck holds each code from 0 to 51 exactly once; a lost or doubled card
  // stops the test before the long comparison.
  for (int i = 0; i < 52; ++i) ASSERT_EQ(sorted[i], i);
  EXPECT_EQ(at_noon, (std::array<std::int32_t, 52>{27, 14, 17, 16, 21, 48, 39, 8, 46, 6, 24, 49, 30, 9, 7, 41, 10, 28, 25, 13, 4, 5, 35, 37, 3, 18, 50, 29, 31, 15, 38, 33, 44, 47, 42, 2, 1, 20, 32, 23, 34, 45, 26, 43, 0, 19, 22, 40, 36, 11, 51, 12}));
  EXPECT_EQ(at_zero, (std::array<std::int32_t, 52>{32, 38, 44, 4, 3, 34, 16, 41, 11, 22, 51, 24, 27, 43, 33, 23, 47, 25, 40, 7, 36, 13, 37, 15, 26, 20, 28, 10, 35, 12, 2, 8, 45, 6, 18, 50, 49, 46, 21, 1, 48, 5, 19, 39, 17, 0, 31, 29, 9, 30, 42, 14}));
}
