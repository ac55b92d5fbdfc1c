// The narration, line for line, in both editions: two golden cases (their
// decks and presses) played by tamoril-replay with --narrate, and what a
// player who cannot see the table hears at each step compared with the text
// expected.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay.h"

namespace {

// Plays one golden case through replay::Main inside this process and returns what was narrated,
// one element a line. The file names in the temporary directory carry both case and language, so
// the two editions of a case don't overwrite each other's script or narration.
std::vector<std::string> Narration(const std::string& name, const char* language) {
  const std::string golden = std::string(TAMORIL_SOURCE_DIR) + "/tests/golden/" + name;
  const std::string said = testing::TempDir() + "tamoril_narration_" + name + "_" + language + ".txt";
  // The case's script without its shots: only the narration is wanted.
  const std::string script = testing::TempDir() + "tamoril_narration_" + name + "_" + language + ".script";
  {
    std::ifstream in(golden + ".script");
    // This block's end closes the copy and so flushes it; replay::Main, called below, must find
    // the whole script on disk.
    std::ofstream out(script);
    for (std::string l; std::getline(in, l);)
      if (l.find(" shot ") == std::string::npos) out << l << "\n";
  }
  std::vector<std::string> args = {"--script", script, "--trace", "/dev/null", "--narrate", said,
                                   "--lang", language};
  std::ifstream arg_file(golden + ".args");
  // Reading with >> splits at spaces and line ends alike, so an argument in the .args file cannot
  // itself contain a space.
  for (std::string a; arg_file >> a;) args.push_back(a);
  std::ostringstream out, err;
  // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a vector
  // cannot do. After a failed run the lines that were written are still returned.
  EXPECT_EQ(replay::Main(args, out, err), 0) << err.str();
  std::vector<std::string> lines;
  std::ifstream in(said, std::ios::binary);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// One row of a table: the same index must hold these words in both editions.
struct Said {
  std::size_t line;  // from 0
  const char* en;
  const char* ja;
};

// Plays the case once in each language and compares only the rows listed; lines between them are
// checked by number alone. A failed ASSERT leaves this helper, not the test that called it.
void Expect(const std::string& name, const std::vector<Said>& table) {
  const auto en = Narration(name, "en"), ja = Narration(name, "ja");
  ASSERT_EQ(en.size(), ja.size()) << "both editions say as many lines";
  for (const Said& s : table) {
    // One bound serves both vectors, their sizes having been found equal above.
    ASSERT_LT(s.line, en.size());
    EXPECT_EQ(en[s.line], s.en) << name << " line " << s.line;
    EXPECT_EQ(ja[s.line], s.ja) << name << " line " << s.line;
  }
}

TEST(Narration, DealMarksExchangeRaisesAndShowdowns) {
  Expect("showdowns",
         {
             {0, "Tamoril. Press Enter or Space to play.", "タモリル。EnterかSpaceで始めます。"},
             {1, "Your cards: ace of spades, 3 of hearts, 10 of spades, jack of spades, queen of spades.",
              "あなたの手札：スペードのエース、ハートの3、スペードの10、スペードのジャック、スペードのクイーン。"},
             {2, "Card 2, 3 of hearts, marked.", "2枚目、ハートの3を交換に選びました。"},
             {3, "Card 3, 10 of spades, marked.", "3枚目、スペードの10を交換に選びました。"},
             {4, "Card 3, 10 of spades, unmarked.", "3枚目、スペードの10の交換をやめました。"},
             {5, "You exchange 1 card.", "1枚を交換します。"},
             {6, "Your new cards: ace of spades, 10 of spades, jack of spades, queen of spades, king of spades.",
              "新しい手札：スペードのエース、スペードの10、スペードのジャック、スペードのクイーン、スペードのキング。"},
             {7, "Ante: one coin each. You have 9 coins, Pochi has 9 coins.",
              "参加料に1枚ずつ賭けました。あなたのコインは9枚、ポチは9枚。"},
             {8, "You call the showdown.", "あなたは勝負を選びました。"},
             {9,
              "Showdown. Pochi has two pair, you have a royal straight flush. You win the round. You have 11 coins, "
              "Pochi has 9 coins.",
              "勝負。ポチはツーペア、あなたはロイヤルストレートフラッシュ。あなたの勝ち。あなたのコインは11枚、ポチは9枚。"},
             {11, "You keep all your cards.", "交換しません。"},
             {14,
              "Showdown. Pochi has four of a kind, you have one pair. Pochi wins the round. You have 10 coins, Pochi "
              "has 10 coins.",
              "勝負。ポチはフォーカード、あなたはワンペア。ポチの勝ち。あなたのコインは10枚、ポチは10枚。"},
             // A raise answered by a raise, twice, then the showdown called and the difference paid.
             {33, "You raise: your bet 2, 7 coins left.", "あなたが賭けました。賭け2枚、残り7枚。"},
             {34, "Pochi raises: bet 3, 8 coins left.", "ポチが賭け返しました。賭け3枚、残り8枚。"},
             {35, "You raise: your bet 4, 5 coins left.", "あなたが賭けました。賭け4枚、残り5枚。"},
             {36, "Pochi raises: bet 5, 6 coins left.", "ポチが賭け返しました。賭け5枚、残り6枚。"},
             {37, "You call the showdown.", "あなたは勝負を選びました。"},
             {38, "You call: your bet 5, 4 coins left.", "あなたがコールしました。賭け5枚、残り4枚。"},
             {39,
              "Showdown. Pochi has no pair, 10 of diamonds high, you have a straight flush. You win the round. You "
              "have 14 coins, Pochi has 6 coins.",
              "勝負。ポチはブタ（最高はダイヤの10）、あなたはストレートフラッシュ。あなたの勝ち。あなたのコインは14枚、"
              "ポチは6枚。"},
             // A raise that the dog calls.
             {44, "Pochi calls: bet 2, 4 coins left.", "ポチがコールしました。賭け2枚、残り4枚。"},
         });
}

TEST(Narration, FoldsAndTheEndOfTheGame) {
  const auto en = Narration("fold_to_loss", "en");
  // The size is unsigned: with fewer than 3 lines the subtraction below would wrap round to a huge
  // index.
  ASSERT_GE(en.size(), 8u);
  const std::size_t end = en.size() - 3;  // then the title and the second game's deal
  Expect("fold_to_loss",
         {
             {4, "You fold.", "あなたは降りました。"},
             {5, "Pochi takes the pot. You have 9 coins, Pochi has 11 coins.",
              "ポチが場のコインを取りました。あなたのコインは9枚、ポチは11枚。"},
             {end, "The game is over. You lose.", "ゲーム終了。あなたの負けです。"},
             {end + 1, "Tamoril. Press Enter or Space to play.", "タモリル。EnterかSpaceで始めます。"},
         });
}

// Whole lines are compared, so the missing full stop matters: a focus move says only the card's
// name, while a press on the same card adds that it is marked.
TEST(Narration, FocusMovesAndTheSoundKeyAreSaid) {
  Expect("keys_game",
         {
             {1, "Sound off.", "音を消しました。"},  // M, twice
             {2, "Sound on.", "音を出します。"},
             {10, "Card 2, 10 of spades", "2枚目、スペードの10"},
             {11, "Card 3, jack of spades", "3枚目、スペードのジャック"},
             {13, "Card 2, 10 of spades, marked.", "2枚目、スペードの10を交換に選びました。"},
             {14, "Card 1, ace of spades", "1枚目、スペードのエース"},
             {17, "Keep button: keep all cards", "交換しないボタン"},
         });
}

// The deck key says which deck now shows, after what happened before it (the
// deal's hand), in both editions.
TEST(Narration, TheDeckKeyIsSaid) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    const std::string base = testing::TempDir() + "tamoril_narration_deck_" + language;
    {
      // Closed at the end of this block, before the replay reads it. The first c falls on the
      // title, space deals, and the second c comes after the hand is said, turning the deck back.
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
    // Exactly four, so closing the window adds no line, and the indexes below are in range.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], en ? "Tamoril. Press Enter or Space to play." : "タモリル。EnterかSpaceで始めます。");
    EXPECT_EQ(lines[1], en ? "Four-colour deck: diamonds blue, clubs green." : "4色のカード：ダイヤは青、クラブは緑。");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The cards themselves are left open, as this run is given no .args file.
    EXPECT_EQ(lines[2].rfind(en ? "Your cards: " : "あなたの手札：", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], en ? "Two-colour deck: diamonds red, clubs black." : "2色のカード：ダイヤは赤、クラブは黒。");
  }
}

}  // namespace
