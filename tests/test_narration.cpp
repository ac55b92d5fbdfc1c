// The narration, line for line, in both editions: two golden cases (their
// decks and presses) played by tamoril-replay with --narrate, and what a
// player who cannot see the table hears at each step compared with the text
// expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/access.h"
#include "app/narration.h"
#include "game/Cards.h"
#include "replay.h"
#include "support/fixture.h"

namespace {

// The narration of golden case `name` (its decks and presses), or of its
// decks with the presses of `presses` instead.
std::vector<std::string> Narration(const std::string& name, const char* language, const char* presses = nullptr) {
  const std::string golden = std::string(TAMORIL_SOURCE_DIR) + "/tests/golden/" + name;
  // Named after the test too: tests of one case may run at once.
  const std::string stem = testing::TempDir() + "tamoril_narration_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name + "_" + language;
  const std::string said = stem + ".txt";
  // The case's script without its shots: only the narration is wanted.
  const std::string script = stem + ".script";
  {
    std::ifstream in(golden + ".script");
    std::ofstream out(script);
    if (presses) out << presses;
    else
      for (std::string l; std::getline(in, l);)
        if (l.find(" shot ") == std::string::npos) out << l << "\n";
  }
  std::vector<std::string> args = {"--script", script, "--trace", "/dev/null", "--narrate", said,
                                   "--lang", language};
  std::ifstream arg_file(golden + ".args");
  for (std::string a; arg_file >> a;) args.push_back(a);
  std::ostringstream out, err;
  EXPECT_EQ(replay::Main(args, out, err), 0) << err.str();
  std::vector<std::string> lines;
  std::ifstream in(said, std::ios::binary);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A line expected in both editions. The lines of a table are said in its
// order, each after the one before (others may come between them).
struct Said {
  const char* en;
  const char* ja;
};

void Expect(const std::string& name, const std::vector<Said>& table, const char* presses = nullptr) {
  const auto en = Narration(name, "en", presses), ja = Narration(name, "ja", presses);
  ASSERT_EQ(en.size(), ja.size()) << "both editions say as many lines";
  std::size_t from = 0;
  for (const Said& s : table) {
    std::size_t at = from;
    while (at < en.size() && en[at] != s.en) ++at;
    ASSERT_LT(at, en.size()) << name << ": not said after line " << from << ": " << s.en;
    EXPECT_EQ(ja[at], s.ja) << name << " line " << at;
    from = at + 1;
  }
}

TEST(Narration, DealMarksExchangeRaisesAndShowdowns) {
  Expect("showdowns",
         {
             {"Tamoril. Press Enter or Space to play.", "タモリル。EnterかSpaceで始めます。"},
             // The cards dealt and what they make, then after the exchange.
             {"Your cards: ace of spades, 3 of hearts, 10 of spades, jack of spades, queen of spades. You have no pair, "
              "ace high.",
              "あなたの手札：スペードのエース、ハートの3、スペードの10、スペードのジャック、スペードのクイーン。ブタ（最高は"
              "エース）です。"},
             {"Card 2, 3 of hearts, marked.", "2枚目、ハートの3を交換に選びました。"},
             {"Card 3, 10 of spades, marked.", "3枚目、スペードの10を交換に選びました。"},
             {"Card 3, 10 of spades, unmarked.", "3枚目、スペードの10の交換をやめました。"},
             {"You exchange 1 card.", "1枚を交換します。"},
             {"Your new cards: ace of spades, 10 of spades, jack of spades, queen of spades, king of spades. You have a "
              "royal straight flush in spades.",
              "新しい手札：スペードのエース、スペードの10、スペードのジャック、スペードのクイーン、スペードのキング。スペード"
              "のロイヤルストレートフラッシュです。"},
             {"Ante: one coin each. You have 9 coins, Pochi has 9 coins.",
              "参加料に1枚ずつ賭けました。あなたのコインは9枚、ポチは9枚。"},
             {"You call the showdown.", "あなたは勝負を選びました。"},
             // Both hands named at the showdown, and what decided.
             {"Showdown. Pochi has two pair, eights and fours; you have a royal straight flush in spades. You win the "
              "round. A royal straight flush beats two pair. You have 11 coins, Pochi has 9 coins.",
              "勝負。ポチは8と4のツーペア、あなたはスペードのロイヤルストレートフラッシュ。あなたの勝ち。ロイヤルストレートフ"
              "ラッシュはツーペアより強い。あなたのコインは11枚、ポチは9枚。"},
             {"You keep all your cards.", "交換しません。"},
             {"Showdown. Pochi has four of a kind, kings; you have one pair of nines. Pochi wins the round. Four of a "
              "kind beats one pair. You have 10 coins, Pochi has 10 coins.",
              "勝負。ポチはキングのフォーカード、あなたは9のワンペア。ポチの勝ち。フォーカードはワンペアより強い。あなたのコイ"
              "ンは10枚、ポチは10枚。"},
             // Two hands of one category: the higher pair decides.
             {"Showdown. Pochi has one pair of twos; you have one pair of sixes. You win the round. The higher pair "
              "decides: sixes against twos. You have 11 coins, Pochi has 9 coins.",
              "勝負。ポチは2のワンペア、あなたは6のワンペア。あなたの勝ち。高いペアで決まり：6対2。あなたのコインは11枚、ポ"
              "チは9枚。"},
             // A raise answered by a raise, twice, then the showdown called and the difference paid.
             {"You raise: your bet 2, 7 coins left.", "あなたが賭けました。賭け2枚、残り7枚。"},
             {"Pochi raises: bet 3, 8 coins left.", "ポチが賭け返しました。賭け3枚、残り8枚。"},
             {"You raise: your bet 4, 5 coins left.", "あなたが賭けました。賭け4枚、残り5枚。"},
             {"Pochi raises: bet 5, 6 coins left.", "ポチが賭け返しました。賭け5枚、残り6枚。"},
             {"You call the showdown.", "あなたは勝負を選びました。"},
             {"You call: your bet 5, 4 coins left.", "あなたがコールしました。賭け5枚、残り4枚。"},
             {"Showdown. Pochi has no pair, 10 high; you have a straight flush in spades, 2 to 6. You win the round. A "
              "straight flush beats no pair. You have 14 coins, Pochi has 6 coins.",
              "勝負。ポチはブタ（最高は10）、あなたはスペードのストレートフラッシュ（2から6）。あなたの勝ち。ストレートフラッ"
              "シュはブタより強い。あなたのコインは14枚、ポチは6枚。"},
             // A raise that the dog calls.
             {"Pochi calls: bet 2, 4 coins left.", "ポチがコールしました。賭け2枚、残り4枚。"},
         });
}

TEST(Narration, FoldsAndTheEndOfTheGame) {
  Expect("fold_to_loss",
         {
             {"You fold.", "あなたは降りました。"},
             {"Pochi takes the pot. You have 9 coins, Pochi has 11 coins.",
              "ポチが場のコインを取りました。あなたのコインは9枚、ポチは11枚。"},
             {"The game is over. You lose.", "ゲーム終了。あなたの負けです。"},
             // Then the title again.
             {"Tamoril. Press Enter or Space to play.", "タモリル。EnterかSpaceで始めます。"},
         });
}

TEST(Narration, FocusMovesAndTheSoundKeyAreSaid) {
  Expect("keys_game",
         {
             {"Sound off.", "音を消しました。"},  // M, twice
             {"Sound on.", "音を出します。"},
             {"Card 2, 10 of spades", "2枚目、スペードの10"},
             {"Card 3, jack of spades", "3枚目、スペードのジャック"},
             {"Card 2, 10 of spades, marked.", "2枚目、スペードの10を交換に選びました。"},
             {"Card 1, ace of spades", "1枚目、スペードのエース"},
             {"Keep button: keep all cards", "交換しないボタン"},
         });
}

// The deck key says which deck now shows, after what happened before it (the
// deal's hand), in both editions.
TEST(Narration, TheDeckKeyIsSaid) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    const std::string base = testing::TempDir() + "tamoril_narration_deck_" + language;
    {
      std::ofstream out(base + ".script");
      out << "at 500 key c\nat 1000 key space\nat 2900 key c\nat 3000 close\n";
    }
    std::ostringstream out, err;
    ASSERT_EQ(replay::Main({"--script", base + ".script", "--trace", "/dev/null", "--narrate", base + ".txt",
                            "--lang", language},
                           out, err),
              0)
        << err.str();
    std::vector<std::string> lines;
    std::ifstream in(base + ".txt", std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const bool en = std::string(language) == "en";
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], en ? "Tamoril. Press Enter or Space to play." : "タモリル。EnterかSpaceで始めます。");
    EXPECT_EQ(lines[1], en ? "Four-colour deck: diamonds blue, clubs green." : "4色のカード：ダイヤは青、クラブは緑。");
    EXPECT_EQ(lines[2].rfind(en ? "Your cards: " : "あなたの手札：", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], en ? "Two-colour deck: diamonds red, clubs black." : "2色のカード：ダイヤは赤、クラブは黒。");
  }
}

}  // namespace

namespace {

// The narration's own keys: T says the table, F9 says the last line again,
// F8 turns the narration off (saying so) and on again; while it is off the
// raise and the dog's call go unsaid.
TEST(Narration, TheTableTheRepeatAndTheNarrationKey) {
  const char* presses =
      "at 1000 key space\n"
      "at 2800 key t\n"
      "at 2850 key f9\n"
      "at 2897 key x\n"
      "at 2950 key f8\n"
      "at 2997 key r\n"
      "at 4000 key f8\n"
      "at 4100 key t\n";
  const Said table = {
      "Choosing the cards to exchange. Your cards: ace of spades, 10 of spades, jack of spades, queen of spades, king "
      "of spades: a royal straight flush in spades. You have 10 coins, your bet 0. Pochi has 10 coins, bet 0. You can "
      "press: Card 1, ace of spades; Card 2, 10 of spades; Card 3, jack of spades; Card 4, queen of spades; Card 5, "
      "king of spades; Keep button: keep all cards.",
      "交換するカードを選ぶところ。あなたの手札：スペードのエース、スペードの10、スペードのジャック、スペードのクイーン、"
      "スペードのキング。スペードのロイヤルストレートフラッシュ。あなたのコインは10枚、賭け0枚。ポチは10枚、賭け0枚。押"
      "せるもの：1枚目、スペードのエース／2枚目、スペードの10／3枚目、スペードのジャック／4枚目、スペードのクイーン／5枚"
      "目、スペードのキング／交換しないボタン。"};
  Expect("keys_game",
         {
             table,
             table,  // F9
             {"You keep all your cards.", "交換しません。"},
             {"Ante: one coin each. You have 9 coins, Pochi has 9 coins.",
              "参加料に1枚ずつ賭けました。あなたのコインは9枚、ポチは9枚。"},
             {"Narration off.", "読み上げをやめます。"},
             {"Narration on.", "読み上げを始めます。"},
             {"Betting. Your cards: ace of spades, 10 of spades, jack of spades, queen of spades, king of spades: a "
              "royal straight flush in spades. You have 8 coins, your bet 2. Pochi has 8 coins, bet 2. Nothing takes a "
              "press now.",
              "賭けるところ。あなたの手札：スペードのエース、スペードの10、スペードのジャック、スペードのクイーン、スペードの"
              "キング。スペードのロイヤルストレートフラッシュ。あなたのコインは8枚、賭け2枚。ポチは8枚、賭け2枚。今は押せる"
              "ものはありません。"},
         },
         presses);
  // Nothing between the narration turned off and on again.
  const auto en = Narration("keys_game", "en", presses);
  const auto off = std::find(en.begin(), en.end(), "Narration off.");
  ASSERT_NE(off, en.end());
  EXPECT_EQ(*(off + 1), "Narration on.");
}

// What five cards make, in both editions: one hand of each category, and the
// edges (the ace-low straight, the royal straight of mixed suits, two pair
// whose odd card lies between the pairs, no pair with the ace high).
TEST(Narration, HandsAreNamedInTheHouseRulesWords) {
  // Card codes: suit * 13 + rank index (spades, hearts, diamonds, clubs; ace 0 ... king 12).
  auto c = [](int suit, int rank) { return std::int32_t(suit * 13 + rank); };
  struct Case {
    std::int32_t five[5];
    const char* en;
    const char* ja;
  } const kCases[] = {
      {{c(1, 0), c(1, 9), c(1, 10), c(1, 11), c(1, 12)}, "a royal straight flush in hearts",
       "ハートのロイヤルストレートフラッシュ"},
      {{c(2, 8), c(2, 4), c(2, 5), c(2, 6), c(2, 7)}, "a straight flush in diamonds, 5 to 9",
       "ダイヤのストレートフラッシュ（5から9）"},
      {{c(0, 0), c(0, 1), c(0, 2), c(0, 3), c(0, 4)}, "a straight flush in spades, ace to 5",
       "スペードのストレートフラッシュ（エースから5）"},
      {{c(0, 8), c(1, 8), c(2, 8), c(3, 8), c(0, 2)}, "four of a kind, nines", "9のフォーカード"},
      {{c(0, 4), c(1, 4), c(0, 8), c(1, 8), c(2, 8)}, "a full house, nines over fives", "フルハウス（9が3枚と5が2枚）"},
      {{c(3, 1), c(3, 5), c(3, 7), c(3, 10), c(3, 12)}, "a flush in clubs", "クラブのフラッシュ"},
      {{c(0, 0), c(1, 9), c(2, 10), c(3, 11), c(0, 12)}, "a royal straight", "ロイヤルストレート"},
      {{c(0, 0), c(1, 1), c(2, 2), c(3, 3), c(0, 4)}, "a straight, ace to 5", "ストレート（エースから5）"},
      {{c(0, 8), c(1, 9), c(2, 10), c(3, 11), c(0, 12)}, "a straight, 9 to king", "ストレート（9からキング）"},
      {{c(0, 6), c(1, 6), c(2, 6), c(3, 0), c(0, 12)}, "three of a kind, sevens", "7のスリーカード"},
      {{c(0, 2), c(1, 2), c(0, 4), c(0, 8), c(1, 8)}, "two pair, nines and threes", "9と3のツーペア"},
      {{c(0, 0), c(1, 0), c(2, 12), c(3, 12), c(0, 4)}, "two pair, aces and kings", "エースとキングのツーペア"},
      {{c(0, 7), c(1, 7), c(0, 1), c(1, 4), c(2, 10)}, "one pair of eights", "8のワンペア"},
      {{c(0, 1), c(1, 4), c(2, 6), c(3, 9), c(0, 12)}, "no pair, king high", "ブタ（最高はキング）"},
      {{c(0, 0), c(1, 4), c(2, 6), c(3, 9), c(0, 12)}, "no pair, ace high", "ブタ（最高はエース）"},
  };
  const tamoril::Narrator en(plat::Language::English), ja(plat::Language::Japanese);
  for (const Case& k : kCases) {
    EXPECT_EQ(en.HandName(k.five), k.en);
    EXPECT_EQ(ja.HandName(k.five), k.ja) << k.en;
  }
}

// What decided a showdown, for each way the house rules decide: a better
// category, the grouped ranks, the rank sum, the suit, the high card. The
// winner is the game's own judgement of the two hands.
TEST(Narration, TheShowdownSaysWhatDecided) {
  auto c = [](int suit, int rank) { return std::int32_t(suit * 13 + rank); };
  struct Case {
    std::int32_t cpu[5], player[5];
    const char* en;
    const char* ja;
  } const kCases[] = {
      {{c(0, 1), c(1, 1), c(0, 4), c(1, 6), c(2, 9)}, {c(3, 3), c(3, 5), c(3, 7), c(3, 10), c(3, 12)},
       "A flush beats one pair.", "フラッシュはワンペアより強い。"},
      {{c(0, 12), c(1, 12), c(0, 4), c(1, 6), c(2, 9)}, {c(2, 8), c(3, 8), c(2, 1), c(3, 4), c(0, 10)},
       "The higher pair decides: kings against nines.", "高いペアで決まり：キング対9。"},
      {{c(0, 2), c(1, 2), c(2, 2), c(0, 4), c(1, 4)}, {c(0, 9), c(1, 9), c(2, 9), c(0, 1), c(1, 1)},
       "The sum of the grouped ranks decides: 10 against 6.", "組の数の合計で決まり：10対6。"},
      {{c(0, 0), c(1, 1), c(2, 2), c(3, 3), c(0, 4)}, {c(0, 2), c(1, 3), c(2, 4), c(3, 5), c(0, 6)},
       "The rank sum decides: 23 against 20.", "数の合計で決まり：23対20。"},
      {{c(1, 1), c(1, 3), c(1, 5), c(1, 7), c(1, 9)}, {c(0, 1), c(0, 3), c(0, 5), c(0, 7), c(0, 9)},
       "The suit decides: spades against hearts.", "スートで決まり：スペード対ハート。"},
      {{c(0, 1), c(1, 4), c(2, 6), c(3, 9), c(0, 12)}, {c(1, 2), c(2, 4), c(3, 6), c(0, 9), c(1, 12)},
       "The high card decides: king of spades against king of hearts.",
       "最高のカードで決まり：スペードのキング対ハートのキング。"},
      {{c(0, 0), c(1, 9), c(2, 10), c(3, 11), c(0, 12)}, {c(1, 0), c(2, 9), c(3, 10), c(0, 11), c(1, 12)},
       "The high card decides: ace of spades against ace of hearts.",
       "最高のカードで決まり：スペードのエース対ハートのエース。"},
  };
  const tamoril::Narrator en(plat::Language::English), ja(plat::Language::Japanese);
  for (const Case& k : kCases) {
    std::int32_t cpu[5], player[5], cpu_result[5], player_result[5];
    std::copy(k.cpu, k.cpu + 5, cpu);
    std::copy(k.player, k.player + 5, player);
    cards::SortHand(cpu);
    cards::SortHand(player);
    cards::Evaluate(cpu, cpu_result);
    cards::Evaluate(player, player_result);
    const std::int32_t player_wins = cards::Judge(cpu_result, player_result);
    EXPECT_EQ(en.Decider(k.cpu, k.player, player_wins), k.en);
    EXPECT_EQ(ja.Decider(k.cpu, k.player, player_wins), k.ja) << k.en;
  }
}

}  // namespace

namespace {

// Which lines cut in on what is still being said: a line said because of a
// new key or click cuts in, the rest of its moment follows in order, and what
// the game does later by itself (the deal's end, the new cards) waits its turn.
TEST(Narration, ALineForANewPressCutsInAndTheRestFollow) {
  testing_support::Game g;
  std::vector<std::pair<std::string, bool>> said;
  tamoril::Access access(plat::Language::English,
                         [&](const std::string& line, bool cuts_in) { said.emplace_back(line, cuts_in); });
  access.Attach(g.app, *g.form);
  ASSERT_TRUE(g.ToExchange());
  auto key = [&](std::uint32_t k) {
    const std::size_t from = said.size();
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::Key;
    e.key = k;
    g.backend.At(g.backend.Elapsed() + 1, {e, {}});
    g.StepUntil([&] { return said.size() > from; });
    return from;
  };
  auto starts = [&](std::size_t at, const char* text, bool cuts_in) {
    ASSERT_LT(at, said.size()) << text;
    EXPECT_EQ(said[at].first.rfind(text, 0), 0u) << said[at].first;
    EXPECT_EQ(said[at].second, cuts_in) << said[at].first;
  };
  starts(said.size() - 1, "Your cards: ", false);  // the deal runs out ticks after the title's press
  starts(key('t'), "Choosing the cards to exchange.", true);
  starts(key(plat::keys::kF9), "Choosing the cards to exchange.", true);
  starts(key('1'), "Card 1, ", true);
  const std::size_t swap = key('x');
  starts(swap, "You exchange 1 card.", true);
  ASSERT_TRUE(g.StepUntil([&] { return said.size() > swap + 1; }));
  starts(swap + 1, "Your new cards: ", false);  // the exchange's end, ticks later
}

}  // namespace
