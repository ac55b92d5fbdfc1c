// The rules of the cards, as plain functions over integers: no window, no
// drawing, no sound. A card code is 0..51: suit = code div 13 (spades, hearts,
// diamonds, clubs), rank = code mod 13 (ace, 2, ..., king). The rank value
// counts the ace as 13.
#pragma once

#include <cstdint>

namespace cards {

// Suit indices, in the order of the codes.
enum Suit : std::int32_t { kSpades = 0, kHearts = 1, kDiamonds = 2, kClubs = 3 };
constexpr std::int32_t kSuits = 4;
// Rank indices: the ace first, then 2 to 10 (index 1 to 9), then the faces.
enum Rank : std::int32_t { kAce = 0, kTen = 9, kJack = 10, kQueen = 11, kKing = 12 };
constexpr std::int32_t kRanks = 13;
constexpr std::int32_t kDeckSize = kSuits * kRanks;
// The ace's rank value: above the king's.
constexpr std::int32_t kAceValue = kRanks;

constexpr std::int32_t SuitIndex(std::int32_t code) { return code / kRanks; }
constexpr std::int32_t RankIndex(std::int32_t code) { return code % kRanks; }
constexpr std::int32_t RankValueOfIndex(std::int32_t rank) { return rank == kAce ? kAceValue : rank; }
constexpr std::int32_t RankValue(std::int32_t code) { return RankValueOfIndex(RankIndex(code)); }

// Display order: rank index ascending (ace first), equal ranks by suit index.
constexpr bool Precedes(std::int32_t a, std::int32_t b) {
  return RankIndex(a) < RankIndex(b) || (RankIndex(a) == RankIndex(b) && SuitIndex(a) < SuitIndex(b));
}
// Strength order: rank value (ace high), equal ranks to the lower suit index.
constexpr bool Stronger(std::int32_t a, std::int32_t b) {
  return RankValue(a) > RankValue(b) || (RankValue(a) == RankValue(b) && SuitIndex(a) < SuitIndex(b));
}

// Exchanges two integers. Every change of the deck after the shuffle goes through it.
inline void Swap(std::int32_t& a, std::int32_t& b) {
  const std::int32_t t = a;
  a = b;
  b = t;
}

// One visit of the exchange sort over five positions q[0..4]: swaps q[i] and
// q[j] when q[j] precedes q[i] in display order. True when it swapped.
bool VisitPair(std::int32_t* q, std::int32_t i, std::int32_t j);
// The exchange sort all at once: the ten visits (0,1), (0,2), ... (3,4).
void SortHand(std::int32_t* q);
// Advances the stepped sort's indices after the visit of (sort_i, sort_j):
// sort_done when sort_i is 3; after (i, 4) the next row starts at (i+1, i+1).
// Before each visit the caller increments sort_j.
void AdvanceSort(std::int32_t& sort_i, std::int32_t& sort_j, std::int32_t& sort_done);

// Hand categories, best first.
enum Category : std::int32_t {
  kRoyalStraightFlush = 0,
  kStraightFlush = 1,
  kFourOfAKind = 2,
  kFullHouse = 3,
  kFlush = 4,
  kRoyalStraight = 5,
  kStraight = 6,
  kThreeOfAKind = 7,
  kTwoPair = 8,
  kOnePair = 9,
  kNoPair = 10,
};

// Scores five cards in display order into (category, flush_suit, rank_sum,
// high_card, made_value). Only `result` is written.
void Evaluate(const std::int32_t* hand, std::int32_t* result);

// Decides two evaluated hands: 1 when the player's is the better one, else 0.
// The better category wins. Between equal categories the category's tie-break
// decides: made_value (higher) for four of a kind, full house, three of a kind
// and the pairs; rank_sum (higher), then flush_suit (lower), for a straight
// flush; flush_suit, then rank_sum, for a flush; rank_sum for a straight;
// flush_suit for a royal straight flush. Where that leaves them equal, or the
// category has none (royal straight, no pair), the high cards decide: rank
// value, then the lower suit index. The two high cards are always different
// cards, so there is no tie.
std::int32_t Judge(const std::int32_t* cpu_result, const std::int32_t* player_result);

// The game's shuffle, over a generator that draws uniform integers 0..n-1:
// fill 0..51, then for i = 0..51 swap deck[i] with deck[draw(52)].
template <class Draw>
void Shuffle(std::int32_t* deck, Draw&& draw) {
  for (std::int32_t i = 0; i < kDeckSize; ++i) deck[i] = i;
  for (std::int32_t i = 0; i < kDeckSize; ++i) {
    const std::int32_t j = draw(kDeckSize);
    Swap(deck[i], deck[j]);
  }
}

}  // namespace cards
