#include "game/Cards.h"

#include "game/GameState.h"

namespace cards {

bool VisitPair(std::int32_t* q, std::int32_t i, std::int32_t j) {
  if (!Precedes(q[j], q[i])) return false;
  Swap(q[i], q[j]);
  return true;
}

void SortHand(std::int32_t* q) {
  for (std::int32_t i = 0; i < kHandSize - 1; ++i)
    for (std::int32_t j = i + 1; j < kHandSize; ++j) VisitPair(q, i, j);
}

void AdvanceSort(std::int32_t& sort_i, std::int32_t& sort_j, std::int32_t& sort_done) {
  if (sort_i == 3) sort_done = 1;
  if (sort_j == 4) {
    sort_i = sort_i + 1;
    sort_j = sort_i;
  }
}

void Evaluate(const std::int32_t* hand, std::int32_t* result) {
  std::int32_t r[kHandSize];
  for (int k = 0; k < kHandSize; ++k) r[k] = RankIndex(hand[k]);

  bool flush = true;
  for (int k = 1; k < kHandSize; ++k) flush = flush && SuitIndex(hand[k]) == SuitIndex(hand[0]);
  // In display order the ace comes first: ace, 10, jack, queen, king.
  const bool royal = r[0] == kAce && r[1] == kTen && r[2] == kJack && r[3] == kQueen && r[4] == kKing;
  bool run = true;
  for (int k = 1; k < kHandSize; ++k) run = run && r[k] == r[0] + k;

  // Groups of equal ranks, which stand side by side in display order. After a
  // pair the scan goes on two places further, after three equal cards three.
  bool four = false, three = false;
  std::int32_t pairs = 0, group_sum = 0;
  for (int p = 0; p < 4; ++p) {
    if (r[p] != r[p + 1]) continue;
    if (p < 3 && r[p] == r[p + 2]) {
      if (p < 2 && r[p] == r[p + 3]) {
        four = true;
        p += 3;
        group_sum = RankValueOfIndex(r[p]);
      } else {
        three = true;
        p += 2;
        group_sum += RankValueOfIndex(r[p]);
      }
    } else {
      ++pairs;
      p += 1;
      group_sum += RankValueOfIndex(r[p]);
    }
  }

  std::int32_t category;
  if (flush && royal) category = kRoyalStraightFlush;
  else if (flush && run) category = kStraightFlush;
  else if (four) category = kFourOfAKind;
  else if (three && pairs == 1) category = kFullHouse;
  else if (flush) category = kFlush;
  else if (royal) category = kRoyalStraight;
  else if (run) category = kStraight;
  else if (three) category = kThreeOfAKind;
  else if (pairs == 2) category = kTwoPair;
  else if (pairs == 1) category = kOnePair;
  else category = kNoPair;

  // Second pass: sort copies by rank value, then by suit weight (spades 4 ...
  // clubs 1), so that the last entry is the strongest card.
  std::int32_t code[kHandSize], value[kHandSize], weight[kHandSize];
  for (int k = 0; k < kHandSize; ++k) {
    code[k] = hand[k];
    value[k] = RankValue(hand[k]);
    weight[k] = kSuits - SuitIndex(hand[k]);
  }
  auto exchange = [&](int i, int j) {
    Swap(code[i], code[j]);
    Swap(value[i], value[j]);
    Swap(weight[i], weight[j]);
  };
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j <= 4; ++j) {
      if (value[i] > value[j]) exchange(i, j);
      if (value[i] == value[j] && weight[i] > weight[j]) exchange(i, j);
    }
  }

  result[kCategory] = category;
  result[kFlushSuit] = flush ? SuitIndex(hand[0]) : 0;
  result[kRankSum] = value[0] + value[1] + value[2] + value[3] + value[4];
  result[kHighCard] = code[4];
  result[kMadeValue] = group_sum;
}

std::int32_t Judge(const std::int32_t* cpu, const std::int32_t* player) {
  // The high cards first: they are always different cards, so this decides.
  std::int32_t wins;
  const std::int32_t pv = RankValue(player[kHighCard]), cv = RankValue(cpu[kHighCard]);
  if (pv > cv) wins = 1;
  else if (pv < cv) wins = 0;
  else wins = SuitIndex(player[kHighCard]) < SuitIndex(cpu[kHighCard]) ? 1 : 0;

  if (player[kCategory] < cpu[kCategory]) return 1;
  if (player[kCategory] > cpu[kCategory]) return 0;

  auto higher = [&](ResultField field) -> int {  // 1 player, 0 cpu, -1 equal
    if (player[field] == cpu[field]) return -1;
    return player[field] > cpu[field] ? 1 : 0;
  };
  auto lower_suit = [&]() -> int {
    if (player[kFlushSuit] == cpu[kFlushSuit]) return -1;
    return player[kFlushSuit] < cpu[kFlushSuit] ? 1 : 0;
  };
  int d = -1;
  switch (player[kCategory]) {
    case kRoyalStraightFlush: d = lower_suit(); break;
    case kStraightFlush: d = higher(kRankSum); if (d < 0) d = lower_suit(); break;
    case kFourOfAKind:
    case kFullHouse:
    case kThreeOfAKind:
    case kTwoPair:
    case kOnePair: d = higher(kMadeValue); break;
    case kFlush: d = lower_suit(); if (d < 0) d = higher(kRankSum); break;
    case kStraight: d = higher(kRankSum); break;
    default: break;  // royal straight and no pair: the high cards stand
  }
  return d < 0 ? wins : d;
}

}  // namespace cards
