#include "app/narration.h"

#include <algorithm>

#include "game/Cards.h"

namespace tamoril {

using targets::Target;

namespace {
const char* const kSuitsEn[4] = {"spades", "hearts", "diamonds", "clubs"};
const char* const kSuitsJa[4] = {"スペード", "ハート", "ダイヤ", "クラブ"};
const char* const kRanksEn[13] = {"ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
const char* const kRanksJa[13] = {"エース", "2", "3", "4", "5", "6", "7", "8", "9", "10", "ジャック", "クイーン", "キング"};
// By category, best first (cards::Category).
const char* const kHandsEn[11] = {"a royal straight flush", "a straight flush", "four of a kind", "a full house",
                                  "a flush", "a royal straight", "a straight", "three of a kind", "two pair",
                                  "one pair", "no pair"};
const char* const kHandsJa[11] = {"ロイヤルストレートフラッシュ", "ストレートフラッシュ", "フォーカード", "フルハウス",
                                  "フラッシュ", "ロイヤルストレート", "ストレート", "スリーカード", "ツーペア",
                                  "ワンペア", "ブタ"};

bool Showdown(std::int32_t cpu_step) { return cpu_step == kCpuShowdownRunning; }
std::int32_t PlayerCard(const GameState& s, int k) { return s.deck[kPlayerHandAt + k]; }
const std::int32_t* PlayerHand(const GameState& s) { return &s.deck[kPlayerHandAt]; }
const std::int32_t* CpuHand(const GameState& s) { return &s.deck[kCpuHandAt]; }

const char* const kRanksPluralEn[13] = {"aces",  "twos",  "threes", "fours", "fives",  "sixes", "sevens",
                                        "eights", "nines", "tens",   "jacks", "queens", "kings"};

// Five cards as the game judges them: in display order, evaluated, with the
// ranks that come more than once, most cards first, then the higher rank.
struct Hand {
  std::int32_t cards[kHandSize];
  std::int32_t result[5];
  std::vector<std::int32_t> groups;  // rank indices
};

Hand Judged(const std::int32_t* five) {
  Hand h{};
  std::copy(five, five + kHandSize, h.cards);
  cards::SortHand(h.cards);
  cards::Evaluate(h.cards, h.result);
  int count[13] = {};
  for (std::int32_t c : h.cards)
    if (c >= 0 && c < 52) ++count[cards::RankIndex(c)];
  for (int n = 4; n >= 2; --n)
    for (int v = 13; v >= 1; --v) {
      const int rank = v == 13 ? 0 : v;
      if (count[rank] == n) h.groups.push_back(rank);
    }
  return h;
}
}  // namespace

std::string Narrator::HandName(const std::int32_t* five) const {
  for (int k = 0; k < kHandSize; ++k)
    if (five[k] < 0 || five[k] > 51) return "?";
  const Hand h = Judged(five);
  const std::int32_t c = h.result[kCategory];
  const std::string suit = ja() ? kSuitsJa[h.result[kFlushSuit]] : kSuitsEn[h.result[kFlushSuit]];
  // A run by its lowest and highest card, in display order: "ace to 5", "9 to king".
  const std::string low = ja() ? kRanksJa[cards::RankIndex(h.cards[0])] : kRanksEn[cards::RankIndex(h.cards[0])];
  const std::string high = ja() ? kRanksJa[cards::RankIndex(h.cards[4])] : kRanksEn[cards::RankIndex(h.cards[4])];
  const std::string run = ja() ? "（" + low + "から" + high + "）" : ", " + low + " to " + high;
  auto rank = [&](std::size_t g) -> std::string {
    if (g >= h.groups.size()) return "?";
    return ja() ? kRanksJa[h.groups[g]] : kRanksPluralEn[h.groups[g]];
  };
  const std::string name = ja() ? kHandsJa[c] : kHandsEn[c];
  switch (c) {
    case cards::kRoyalStraightFlush:
    case cards::kFlush:
      return ja() ? suit + "の" + name : name + " in " + suit;
    case cards::kStraightFlush:
      return ja() ? suit + "の" + name + run : name + " in " + suit + run;
    case cards::kStraight:
      return name + run;
    case cards::kFourOfAKind:
    case cards::kThreeOfAKind:
      return ja() ? rank(0) + "の" + name : name + ", " + rank(0);
    case cards::kFullHouse:
      return ja() ? name + "（" + rank(0) + "が3枚と" + rank(1) + "が2枚）" : name + ", " + rank(0) + " over " + rank(1);
    case cards::kTwoPair:
      return ja() ? rank(0) + "と" + rank(1) + "の" + name : name + ", " + rank(0) + " and " + rank(1);
    case cards::kOnePair:
      return ja() ? rank(0) + "の" + name : name + " of " + rank(0);
    case cards::kNoPair: {
      const int r = cards::RankIndex(h.result[kHighCard]);
      return ja() ? name + "（最高は" + kRanksJa[r] + "）" : name + ", " + kRanksEn[r] + " high";
    }
    default:
      return name;
  }
}

std::string Narrator::Decider(const std::int32_t* cpu_five, const std::int32_t* player_five,
                              std::int32_t player_wins) const {
  for (int k = 0; k < kHandSize; ++k)
    if (cpu_five[k] < 0 || cpu_five[k] > 51 || player_five[k] < 0 || player_five[k] > 51) return "?";
  const Hand cpu = Judged(cpu_five), you = Judged(player_five);
  const Hand& won = player_wins == 1 ? you : cpu;
  const Hand& lost = player_wins == 1 ? cpu : you;
  const std::int32_t* w = won.result;
  const std::int32_t* l = lost.result;
  const std::int32_t c = w[kCategory];
  if (c != l[kCategory]) {
    if (ja()) return std::string(kHandsJa[c]) + "は" + kHandsJa[l[kCategory]] + "より強い。";
    std::string line = std::string(kHandsEn[c]) + " beats " + kHandsEn[l[kCategory]] + ".";
    line[0] = char(line[0] - 'a' + 'A');
    return line;
  }
  auto against = [&](const std::string& what_ja, const std::string& what_en, const std::string& a,
                     const std::string& b) {
    return ja() ? what_ja + "で決まり：" + a + "対" + b + "。" : what_en + " decides: " + a + " against " + b + ".";
  };
  auto suit = [&](std::int32_t i) { return std::string(ja() ? kSuitsJa[i] : kSuitsEn[i]); };
  auto by_suit = [&] { return against("スート", "The suit", suit(w[kFlushSuit]), suit(l[kFlushSuit])); };
  auto by_sum = [&] {
    return against("数の合計", "The rank sum", std::to_string(w[kRankSum]), std::to_string(l[kRankSum]));
  };
  auto by_made = [&]() -> std::string {
    if (c == cards::kFullHouse || c == cards::kTwoPair)
      return against("組の数の合計", "The sum of the grouped ranks", std::to_string(w[kMadeValue]),
                     std::to_string(l[kMadeValue]));
    const std::string a = ja() ? kRanksJa[won.groups[0]] : kRanksPluralEn[won.groups[0]];
    const std::string b = ja() ? kRanksJa[lost.groups[0]] : kRanksPluralEn[lost.groups[0]];
    if (c == cards::kOnePair) return against("高いペア", "The higher pair", a, b);
    return against(std::string("高い") + kHandsJa[c], std::string("The higher ") + kHandsEn[c], a, b);
  };
  switch (c) {
    case cards::kRoyalStraightFlush:
      if (w[kFlushSuit] != l[kFlushSuit]) return by_suit();
      break;
    case cards::kStraightFlush:
      if (w[kRankSum] != l[kRankSum]) return by_sum();
      if (w[kFlushSuit] != l[kFlushSuit]) return by_suit();
      break;
    case cards::kFlush:
      if (w[kFlushSuit] != l[kFlushSuit]) return by_suit();
      if (w[kRankSum] != l[kRankSum]) return by_sum();
      break;
    case cards::kStraight:
      if (w[kRankSum] != l[kRankSum]) return by_sum();
      break;
    case cards::kFourOfAKind:
    case cards::kFullHouse:
    case cards::kThreeOfAKind:
    case cards::kTwoPair:
    case cards::kOnePair:
      if (w[kMadeValue] != l[kMadeValue] && !won.groups.empty() && !lost.groups.empty()) return by_made();
      break;
    default:
      break;
  }
  return against("最高のカード", "The high card", CardName(w[kHighCard]), CardName(l[kHighCard]));
}

std::string Narrator::CardName(std::int32_t code) const {
  if (code < 0 || code > 51) return "?";
  const int suit = cards::SuitIndex(code), rank = cards::RankIndex(code);
  if (ja()) return std::string(kSuitsJa[suit]) + "の" + kRanksJa[rank];
  return std::string(kRanksEn[rank]) + " of " + kSuitsEn[suit];
}

std::string Narrator::MuteLine(bool muted) const {
  if (ja()) return muted ? "音を消しました。" : "音を出します。";
  return muted ? "Sound off." : "Sound on.";
}

std::string Narrator::DeckLine(bool four_colour) const {
  if (ja()) return four_colour ? "4色のカード：ダイヤは青、クラブは緑。" : "2色のカード：ダイヤは赤、クラブは黒。";
  return four_colour ? "Four-colour deck: diamonds blue, clubs green." : "Two-colour deck: diamonds red, clubs black.";
}

std::string Narrator::Cards(const std::int32_t* five) const {
  std::string r;
  for (int k = 0; k < kHandSize; ++k) {
    if (k) r += ja() ? "、" : ", ";
    r += CardName(five[k]);
  }
  return r;
}

std::string Narrator::Coins(std::int32_t n) const {
  if (ja()) return std::to_string(n) + "枚";
  return std::to_string(n) + (n == 1 ? " coin" : " coins");
}

std::string Narrator::Stacks(const GameState& s) const {
  if (ja()) return "あなたのコインは" + Coins(s.player_coins) + "、ポチは" + Coins(s.cpu_coins) + "。";
  return "You have " + Coins(s.player_coins) + ", Pochi has " + Coins(s.cpu_coins) + ".";
}

std::string Narrator::BetLine(bool player, bool call, std::int32_t bet, std::int32_t coins) const {
  // By side (the opponent, the player), then by raise or call.
  static const char* const kJa[2][2] = {{"ポチが賭け返しました。", "ポチがコールしました。"},
                                        {"あなたが賭けました。", "あなたがコールしました。"}};
  static const char* const kEn[2][2] = {{"Pochi raises: bet ", "Pochi calls: bet "},
                                        {"You raise: your bet ", "You call: your bet "}};
  std::string line = ja() ? kJa[player][call] : kEn[player][call];
  if (ja()) {
    line += "賭け";
    line += Coins(bet);
    line += "、残り";
    line += Coins(coins);
    line += "。";
  } else {
    line += std::to_string(bet);
    line += ", ";
    line += Coins(coins);
    line += " left.";
  }
  return line;
}

std::string Narrator::FocusLine(Target t, const GameState& s) const {
  if (const int k = targets::CardIndex(t); k >= 0) {
    const bool marked = s.discard_mark[k] == 1;
    if (ja())
      return std::to_string(k + 1) + "枚目、" + CardName(PlayerCard(s, k)) + (marked ? "、交換する" : "");
    return "Card " + std::to_string(k + 1) + ", " + CardName(PlayerCard(s, k)) + (marked ? ", marked" : "");
  }
  const std::int32_t marks = MarkedCount(s);
  switch (t) {
    case Target::kExchange:
      if (marks == 0) return ja() ? "交換しないボタン" : "Keep button: keep all cards";
      return ja() ? "交換ボタン：" + std::to_string(marks) + "枚を交換" : "Swap button: exchange " + std::to_string(marks) + (marks == 1 ? " card" : " cards");
    case Target::kBet: return ja() ? "賭けるボタン" : "Raise button";
    case Target::kShowdown: return ja() ? "勝負ボタン" : "Show button: showdown";
    case Target::kFold: return ja() ? "降りるボタン" : "Fold button";
    case Target::kNextRound: return ja() ? "次へボタン" : "Next button: next round";
    default:
      if (s.phase == kPhaseEndWaiting) return ja() ? "押すとタイトルに戻ります" : "Press to go back to the title";
      return ja() ? "押すとゲームが始まります" : "Press to start a game";
  }
}

std::string Narrator::NarrationLine(bool on) const {
  if (ja()) return on ? "読み上げを始めます。" : "読み上げをやめます。";
  return on ? "Narration on." : "Narration off.";
}

std::string Narrator::TableLine(const GameState& s) const {
  std::string line;
  auto add = [&](const std::string& ja_part, const std::string& en_part) {
    if (!line.empty() && !ja()) line += " ";
    line += ja() ? ja_part : en_part;
  };
  switch (s.phase) {
    case kPhaseBeforeTitle:
    case kPhaseTitle: add("タイトル画面。", "The title."); break;
    case kPhaseDeal: add("配っています。", "Dealing."); break;
    case kPhaseExchange: add("交換するカードを選ぶところ。", "Choosing the cards to exchange."); break;
    case kPhaseBetting: add("賭けるところ。", "Betting."); break;
    case kPhaseResult: add("勝負の結果。", "The showdown's result."); break;
    default: add("ゲーム終了。", "The game is over."); break;
  }
  if (s.phase == kPhaseExchange || s.phase == kPhaseBetting || s.phase == kPhaseResult) {
    std::string marked;
    for (int k = 0; k < kHandSize; ++k)
      if (s.discard_mark[k] == 1) marked += (marked.empty() ? "" : ja() ? "、" : ", ") + std::to_string(k + 1);
    add("あなたの手札：" + Cards(PlayerHand(s)) + "。" + HandName(PlayerHand(s)) + "。" +
            (marked.empty() ? "" : "交換に選んだのは" + marked + "枚目。"),
        "Your cards: " + Cards(PlayerHand(s)) + ": " + HandName(PlayerHand(s)) + "." +
            (marked.empty() ? "" : " Marked: card " + marked + "."));
  }
  if (s.phase == kPhaseResult) add("ポチは" + HandName(CpuHand(s)) + "。", "Pochi has " + HandName(CpuHand(s)) + ".");
  if (s.phase >= kPhaseDeal && s.phase <= kPhaseResult)  // coins only while a game is on
    add("あなたのコインは" + Coins(s.player_coins) + "、賭け" + Coins(s.player_bet) + "。ポチは" + Coins(s.cpu_coins) +
          "、賭け" + Coins(s.cpu_bet) + "。",
      "You have " + Coins(s.player_coins) + ", your bet " + std::to_string(s.player_bet) + ". Pochi has " +
          Coins(s.cpu_coins) + ", bet " + std::to_string(s.cpu_bet) + ".");
  const std::vector<Target> can = targets::Pressable(s);
  std::string press;
  for (Target t : can) press += (press.empty() ? "" : ja() ? "／" : "; ") + FocusLine(t, s);
  if (press.empty()) add("今は押せるものはありません。", "Nothing takes a press now.");
  else add("押せるもの：" + press + "。", "You can press: " + press + ".");
  return line;
}

// What the narration watches, in the order its lines are said: what changed
// between the state seen before and now, and the lines that says.
const Narrator::Row Narrator::kRows[] = {
    // Back at the title.
    {[](const GameState& p, const GameState& c) { return c.phase == kPhaseTitle && p.phase != kPhaseTitle; },
     [](const Narrator& n, const GameState&, const GameState&, std::vector<std::string>& out) {
       out.push_back(n.ja() ? "タモリル。EnterかSpaceで始めます。" : "Tamoril. Press Enter or Space to play.");
     }},
    // The deal is over: the player's five and what they make.
    {[](const GameState& p, const GameState& c) { return c.phase == kPhaseExchange && p.phase == kPhaseDeal; },
     [](const Narrator& n, const GameState&, const GameState& c, std::vector<std::string>& out) {
       const std::int32_t* five = PlayerHand(c);
       out.push_back(n.ja() ? "あなたの手札：" + n.Cards(five) + "。" + n.HandName(five) + "です。"
                            : "Your cards: " + n.Cards(five) + ". You have " + n.HandName(five) + ".");
     }},
    // A card marked or unmarked while the player chooses.
    {[](const GameState& p, const GameState& c) {
       return c.phase == kPhaseExchange && p.phase == kPhaseExchange && c.drawing == 0 && p.drawing == 0;
     },
     [](const Narrator& n, const GameState& p, const GameState& c, std::vector<std::string>& out) {
       for (int k = 0; k < kHandSize; ++k) {
         if (c.discard_mark[k] == p.discard_mark[k]) continue;
         const std::string name = n.CardName(PlayerCard(c, k));
         const std::string i = std::to_string(k + 1);
         if (c.discard_mark[k] == 1)
           out.push_back(n.ja() ? i + "枚目、" + name + "を交換に選びました。" : "Card " + i + ", " + name + ", marked.");
         else
           out.push_back(n.ja() ? i + "枚目、" + name + "の交換をやめました。" : "Card " + i + ", " + name + ", unmarked.");
       }
     }},
    // The exchange starts.
    {[](const GameState& p, const GameState& c) { return c.drawing == 1 && p.drawing == 0; },
     [](const Narrator& n, const GameState&, const GameState& c, std::vector<std::string>& out) {
       const std::int32_t marks = MarkedCount(c);
       out.push_back(n.ja() ? std::to_string(marks) + "枚を交換します。"
                            : "You exchange " + std::to_string(marks) + (marks == 1 ? " card." : " cards."));
     }},
    // The exchange is over: the new five and what they make.
    {[](const GameState& p, const GameState& c) { return c.drawing == 0 && p.drawing == 1; },
     [](const Narrator& n, const GameState&, const GameState& c, std::vector<std::string>& out) {
       const std::int32_t* five = PlayerHand(c);
       out.push_back(n.ja() ? "新しい手札：" + n.Cards(five) + "。" + n.HandName(five) + "です。"
                            : "Your new cards: " + n.Cards(five) + ". You have " + n.HandName(five) + ".");
     }},
    // All five kept (the keep button), then the ante.
    {[](const GameState& p, const GameState& c) {
       return c.phase == kPhaseBetting && p.phase == kPhaseExchange && p.drawing == 0 && c.drawing == 0;
     },
     [](const Narrator& n, const GameState&, const GameState&, std::vector<std::string>& out) {
       out.push_back(n.ja() ? "交換しません。" : "You keep all your cards.");
     }},
    {[](const GameState& p, const GameState& c) { return c.phase == kPhaseBetting && p.phase != kPhaseBetting; },
     [](const Narrator& n, const GameState&, const GameState& c, std::vector<std::string>& out) {
       out.push_back(n.ja() ? "参加料に1枚ずつ賭けました。" + n.Stacks(c) : "Ante: one coin each. " + n.Stacks(c));
     }},
    // The betting: each side's raise or call, the showdown called, a fold and its pot.
    {[](const GameState& p, const GameState&) { return p.phase == kPhaseBetting; },
     [](const Narrator& n, const GameState& p, const GameState& c, std::vector<std::string>& out) {
       const bool call = Showdown(c.cpu_step);
       if (c.player_bet > p.player_bet) out.push_back(n.BetLine(true, call, c.player_bet, c.player_coins));
       if (c.cpu_bet > p.cpu_bet) out.push_back(n.BetLine(false, call, c.cpu_bet, c.cpu_coins));
       if (c.cpu_step == kCpuShowdownRequested && CpuWaitsForPlayer(p.cpu_step) && c.player_bet == p.player_bet)
         out.push_back(n.ja() ? "あなたは勝負を選びました。" : "You call the showdown.");
       if (c.cpu_step == kCpuFoldRequested && p.cpu_step != kCpuFoldRequested)
         out.push_back(n.ja() ? "あなたは降りました。" : "You fold.");
       if (c.cpu_step == kCpuFoldRunning && c.cpu_coins > p.cpu_coins)
         out.push_back(n.ja() ? "ポチが場のコインを取りました。" + n.Stacks(c) : "Pochi takes the pot. " + n.Stacks(c));
     }},
    // The showdown: both hands named, the winner, and what decided.
    {[](const GameState& p, const GameState& c) { return c.phase == kPhaseResult && p.phase == kPhaseBetting; },
     [](const Narrator& n, const GameState&, const GameState& c, std::vector<std::string>& out) {
       const std::string cpu = n.HandName(CpuHand(c)), you = n.HandName(PlayerHand(c));
       const std::string why = n.Decider(CpuHand(c), PlayerHand(c), c.player_wins);
       if (n.ja())
         out.push_back("勝負。ポチは" + cpu + "、あなたは" + you + "。" +
                       (c.player_wins == 1 ? "あなたの勝ち。" : "ポチの勝ち。") + why + n.Stacks(c));
       else
         out.push_back("Showdown. Pochi has " + cpu + "; you have " + you + ". " +
                       (c.player_wins == 1 ? "You win the round. " : "Pochi wins the round. ") + why + " " +
                       n.Stacks(c));
     }},
    // A side has no coins left.
    {[](const GameState& p, const GameState& c) { return c.phase == kPhaseDecided && p.phase != kPhaseDecided; },
     [](const Narrator& n, const GameState&, const GameState& c, std::vector<std::string>& out) {
       if (n.ja()) out.push_back(c.player_coins >= 1 ? "ゲーム終了。あなたの勝ちです！" : "ゲーム終了。あなたの負けです。");
       else out.push_back(c.player_coins >= 1 ? "The game is over. You win!" : "The game is over. You lose.");
     }},
};

std::vector<std::string> Narrator::Observe(const GameState& now) {
  std::vector<std::string> out;
  if (!seen_) {
    seen_ = now;
    return out;
  }
  const GameState was = *seen_;
  seen_ = now;
  for (const Row& row : kRows)
    if (row.changed(was, now)) row.say(*this, was, now, out);
  return out;
}


}  // namespace tamoril
