/*
 * Turns successive snapshots of the game state into finished sentences in Japanese or English.
 * Observe keeps the last snapshot in seen_, tests the new one against it for each event, and
 * returns the lines in the order they should be spoken. The other public methods leave seen_ alone
 * and word one thing on request, such as the focused target or the mute key. All the wording rests
 * on small helpers that name cards, hands and coin counts and pick the language through ja().
 */
#include "app/narration.h"

#include "game/Cards.h"

namespace tamoril {

using targets::Target;

namespace {
// Indexed by cards::SuitIndex, so the order here has to follow its numbering; the Japanese table
// runs in parallel.
const char* const kSuitsEn[4] = {"spades", "hearts", "diamonds", "clubs"};
const char* const kSuitsJa[4] = {"スペード", "ハート", "ダイヤ", "クラブ"};
// Indexed by cards::RankIndex with the ace at 0, so index 10 is the jack and 12 the king.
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
}  // namespace

// The range check comes before the indexes are computed, so a code outside the deck gives "?" and
// never reaches the name tables.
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

// Reads five consecutive codes from the pointer, so the caller must pass the start of a whole
// hand, as Observe does with &c.deck[5].
std::string Narrator::Cards(const std::int32_t* five) const {
  std::string r;
  for (int k = 0; k < 5; ++k) {
    if (k) r += ja() ? "、" : ", ";
    r += CardName(five[k]);
  }
  return r;
}

// Without a pair the highest card is what tells hands apart, so only that category reads kHighCard
// and names it. A category outside the known range gives "?".
std::string Narrator::HandName(const std::int32_t* result) const {
  const std::int32_t c = result[kCategory];
  if (c < 0 || c > cards::kNoPair) return "?";
  if (c < cards::kNoPair) return ja() ? kHandsJa[c] : kHandsEn[c];
  const std::string high = CardName(result[kHighCard]);
  return ja() ? "ブタ（最高は" + high + "）" : "no pair, " + high + " high";
}

std::string Narrator::Coins(std::int32_t n) const {
  if (ja()) return std::to_string(n) + "枚";
  return std::to_string(n) + (n == 1 ? " coin" : " coins");
}

std::string Narrator::Stacks(const GameState& s) const {
  if (ja()) return "あなたのコインは" + Coins(s.player_coins) + "、ポチは" + Coins(s.cpu_coins) + "。";
  return "You have " + Coins(s.player_coins) + ", Pochi has " + Coins(s.cpu_coins) + ".";
}

// The bools serve as table indexes, false being 0: player true and call false with bet 3 and 7
// coins left gives "You raise: your bet 3, 7 coins left."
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
  // A card target gives its position 0 to 4, any other target a negative number. The player's hand
  // is deck[5] to deck[9], so position 1 reads deck[6] and is spoken as card 2.
  if (const int k = targets::CardIndex(t); k >= 0) {
    const bool marked = s.discard_mark[k] == 1;
    if (ja())
      return std::to_string(k + 1) + "枚目、" + CardName(s.deck[5 + k]) + (marked ? "、交換する" : "");
    return "Card " + std::to_string(k + 1) + ", " + CardName(s.deck[5 + k]) + (marked ? ", marked" : "");
  }
  // The exchange button is worded by its effect: with no card marked, pressing it keeps the whole
  // hand.
  int marks = 0;
  for (int k = 0; k < 5; ++k) marks += s.discard_mark[k] == 1;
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

std::vector<std::string> Narrator::Observe(const GameState& c) {
  std::vector<std::string> out;
  // The first snapshot has nothing to be compared with, so it is only stored; a narrator started
  // in mid-game stays silent until something changes.
  if (!seen_) {
    seen_ = c;
    return out;
  }
  // A copy, not a reference: seen_ is overwritten on the next line, and a reference would make
  // every comparison below see no change.
  const GameState p = *seen_;
  seen_ = c;
  auto say = [&](const std::string& ja_line, const std::string& en_line) { out.push_back(ja() ? ja_line : en_line); };

  if (c.phase == kPhaseTitle && p.phase != kPhaseTitle)
    say("タモリル。EnterかSpaceで始めます。", "Tamoril. Press Enter or Space to play.");
  if (c.phase == kPhaseExchange && p.phase == kPhaseDeal)
    say("あなたの手札：" + Cards(&c.deck[5]) + "。", "Your cards: " + Cards(&c.deck[5]) + ".");
  // Marks are compared only while no draw runs before or after, so that marks changing during the
  // draw are not announced as the player's choices.
  if (c.phase == kPhaseExchange && p.phase == kPhaseExchange && c.drawing == 0 && p.drawing == 0) {
    for (int k = 0; k < 5; ++k) {
      if (c.discard_mark[k] == p.discard_mark[k]) continue;
      const std::string name = CardName(c.deck[5 + k]);
      const std::string n = std::to_string(k + 1);
      if (c.discard_mark[k] == 1) say(n + "枚目、" + name + "を交換に選びました。", "Card " + n + ", " + name + ", marked.");
      else say(n + "枚目、" + name + "の交換をやめました。", "Card " + n + ", " + name + ", unmarked.");
    }
  }
  // Counts the marks in the new state, at the step where the draw begins.
  if (c.drawing == 1 && p.drawing == 0) {
    int marks = 0;
    for (int k = 0; k < 5; ++k) marks += c.discard_mark[k] == 1;
    say(std::to_string(marks) + "枚を交換します。",
        "You exchange " + std::to_string(marks) + (marks == 1 ? " card." : " cards."));
  }
  if (c.drawing == 0 && p.drawing == 1)
    say("新しい手札：" + Cards(&c.deck[5]) + "。", "Your new cards: " + Cards(&c.deck[5]) + ".");
  const bool ante = c.phase == kPhaseBetting && p.phase != kPhaseBetting;
  if (ante) {
    // Leaving the exchange with no draw in either snapshot means no card was swapped. If a draw
    // has just ended, the new hand was announced above instead.
    if (p.phase == kPhaseExchange && p.drawing == 0 && c.drawing == 0)
      say("交換しません。", "You keep all your cards.");
    say("参加料に1枚ずつ賭けました。" + Stacks(c), "Ante: one coin each. " + Stacks(c));
  }
  // Requires betting in the earlier snapshot, so the antes, already told above, are not reported
  // again as raises.
  if (!ante && (p.phase == kPhaseBetting)) {
    // A bet that grows with the showdown already running is a call; at any other step it is a
    // raise.
    const bool call = Showdown(c.cpu_step);
    if (c.player_bet > p.player_bet) out.push_back(BetLine(true, call, c.player_bet, c.player_coins));
    if (c.cpu_bet > p.cpu_bet) out.push_back(BetLine(false, call, c.cpu_bet, c.cpu_coins));
    // Said only when the player's bet did not grow, since a growing bet has its own line above.
    if (c.cpu_step == kCpuShowdownRequested && CpuWaitsForPlayer(p.cpu_step) && c.player_bet == p.player_bet)
      say("あなたは勝負を選びました。", "You call the showdown.");
    if (c.cpu_step == kCpuFoldRequested && p.cpu_step != kCpuFoldRequested) say("あなたは降りました。", "You fold.");
    // Waits for Pochi's coins to grow, not just for the fold step, so the stacks spoken include
    // what was gained.
    if (c.cpu_step == kCpuFoldRunning && c.cpu_coins > p.cpu_coins)
      say("ポチが場のコインを取りました。" + Stacks(c), "Pochi takes the pot. " + Stacks(c));
  }
  // Comes after the betting checks, so a call seen in the same step is spoken before the hands it
  // leads to.
  if (c.phase == kPhaseResult && p.phase == kPhaseBetting) {
    const std::string cpu = HandName(c.cpu_result), you = HandName(c.player_result);
    // Both names are already in the narrator's language, so each branch fills only its own side of
    // say and leaves the other empty.
    if (ja())
      say("勝負。ポチは" + cpu + "、あなたは" + you + "。" + (c.player_wins == 1 ? "あなたの勝ち。" : "ポチの勝ち。") +
              Stacks(c),
          "");
    else
      say("", "Showdown. Pochi has " + cpu + ", you have " + you + ". " +
                  (c.player_wins == 1 ? "You win the round. " : "Pochi wins the round. ") + Stacks(c));
  }
  // The winner is read from the player's coins: one coin left is a win, none a loss.
  if (c.phase == kPhaseDecided && p.phase != kPhaseDecided)
    say(c.player_coins >= 1 ? "ゲーム終了。あなたの勝ちです！" : "ゲーム終了。あなたの負けです。",
        c.player_coins >= 1 ? "The game is over. You win!" : "The game is over. You lose.");
  return out;
}

}  // namespace tamoril
