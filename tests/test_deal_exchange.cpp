// The deal and the card exchange, tick by tick, with chosen decks.
#include <gtest/gtest.h>

#include <cstring>

#include "support/fixture.h"

using namespace testing_support;
using namespace layout;

namespace {

// A game at the start of a deal (kPhaseDeal, no deal tick run yet) with `deck`.
void StartDeal(Game& g, const std::vector<std::int32_t>& deck) {
  // The deck is queued before the shuffle that is to use it. A failed ASSERT in this helper or in
  // ToTick returns from the helper alone and the calling test runs on, so read the first failure
  // first.
  g.decks.push_back(deck);
  g.form->ShuffleDeck();
  g.Step();
  g.ClickNow(300, 300);
  ASSERT_EQ(g.s().phase, kPhaseDeal);
}
// Runs idle calls until the animation counter reads `tick`.
void ToTick(Game& g, int tick) {
  // The match is exact, so a test has to ask for its ticks in rising order.
  ASSERT_TRUE(g.StepUntil([&] { return g.s().anim_tick == tick; }, 100));
}
}  // namespace

TEST(Deal, BacksFlyInThenThePlayersCardsThenTheSortedTable) {
  Game g;
  // Opponent's and player's hands in reverse display order.
  StartDeal(g, MakeDeck({12, 11, 10, 9, 8}, {25, 24, 23, 22, 21}));
  // One row per tick, holding the left edges of the five backs. The gap between neighbours is 16
  // pixels times the tick: 16, 32, 48, then 64. Backs with a negative left edge are skipped below.
  const int xs[4][5] = {{-30, -14, 2, 18, 34}, {0, 32, 64, 96, 128}, {30, 78, 126, 174, 222}, {60, 124, 188, 252, 316}};
  for (int tick = 1; tick <= 4; ++tick) {
    ToTick(g, tick);
    for (int k = 0; k < 5; ++k) {
      const int x = xs[tick - 1][k];
      if (x < 0) continue;
      // Later backs cover earlier ones: check each back's right edge column.
      EXPECT_EQ(g.Pixel(x + 52, 96), FrameColour(kUra, 0)) << "tick " << tick << " k " << k;
      EXPECT_EQ(g.Pixel(x + 52, 402), FrameColour(kUra, 0)) << "tick " << tick << " k " << k;
    }
  }
  EXPECT_EQ(g.CountClip("W_haifu"), 1);
  EXPECT_EQ(g.Pixel(369, 100), kTablePixel) << "the wipe stops at x 368";
  EXPECT_EQ(g.Pixel(70, 200), kWhitePixel) << "the face box is not touched";
  ToTick(g, 12);
  // The hand still lies in dealt order here: 25 at the left down to 21.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(g.Shows(kCardG, 25 - k, CardX(k), kPlayerRowY, kCardWidth, kCardHeight));
  // Sort steps from tick 18 to 27: a reversed hand swaps at every visit.
  std::vector<std::pair<int, int>> visits;
  // Five cards make 4 + 3 + 2 + 1 = 10 pairs and one pair is visited per tick, hence ticks 18 to
  // 27.
  for (int tick = 18; tick <= 27; ++tick) {
    ToTick(g, tick);
    visits.emplace_back(g.s().sort_i, g.s().sort_j);
  }
  EXPECT_EQ(g.s().sort_done, 1);
  // One sound per swap of the player's cards. The opponent's hand is reversed too, yet adds
  // nothing to the count.
  EXPECT_EQ(g.CountClip("W_narabi"), 10);
  EXPECT_EQ(visits.back(), std::make_pair(4, 4));
  // The sorted hand stays on show through tick 33; the phase changes on the step after it.
  ToTick(g, 33);
  EXPECT_EQ(g.s().phase, kPhaseDeal);
  EXPECT_EQ(g.s().sort_done, 1);
  g.Step();  // tick 34
  EXPECT_EQ(g.s().phase, kPhaseExchange);
  EXPECT_EQ(g.s().input_open, 1);
  EXPECT_EQ(g.s().dealing, 0);
  EXPECT_EQ(g.s().anim_tick + g.s().sort_i + g.s().sort_j + g.s().sort_done, 0);
  // Slots 0 to 4 hold the opponent's hand and 5 to 9 the player's, both now in rising order.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(g.s().deck[k], 8 + k);
    EXPECT_EQ(g.s().deck[5 + k], 21 + k);
    EXPECT_TRUE(g.Shows(kCardG, 21 + k, CardX(k), kPlayerRowY, kCardWidth, kCardHeight));
  }
}

TEST(Deal, SortedHandPlaysNoCardSoundAndOpponentSwapsAreSilent) {
  Game g;
  // The player's hand counts as sorted although 42 comes before 4: the order goes by the remainder
  // of 13, here 0, 1, 2, 3, 4, and not by the card number.
  StartDeal(g, MakeDeck({12, 11, 10, 9, 8}, {0, 14, 28, 42, 4}));
  ASSERT_TRUE(g.StepUntil([&] { return g.s().phase == kPhaseExchange; }));
  EXPECT_EQ(g.CountClip("W_narabi"), 0);
  // The opponent's lowest card has reached the first slot, so that hand was sorted, without a
  // sound.
  EXPECT_EQ(g.s().deck[0], 8);
}

TEST(Exchange, CardAreaAndColumnBounds) {
  struct Case {
    int x, y, column;  // -1: outside
  } cases[] = {{56, 400, -1}, {57, 400, 0}, {117, 400, 0}, {118, 400, 1}, {181, 400, 1}, {182, 400, 2},
               {245, 400, 2}, {246, 400, 3}, {309, 400, 3}, {310, 400, 4}, {372, 400, 4}, {373, 400, -1},
               {100, 331, -1}, {100, 332, 0}, {100, 445, 0}, {100, 446, -1}};
  // The numbers above are the measured edges; the layout must say the same.
  static_assert(kCardPressLeft == 56 && kCardPressRight == 373 && kCardPressTop == 331 && kCardPressBottom == 446);
  // A split belongs to the column on its right: x 117 is column 0 and x 118 is column 1. The outer
  // edges 56 and 373 themselves lie outside.
  static_assert(kCardColumnSplit[0] == 118 && kCardColumnSplit[1] == 182 && kCardColumnSplit[2] == 246 &&
                kCardColumnSplit[3] == 310);
  Game g;
  ASSERT_TRUE(g.ToExchange());
  for (const auto& c : cases) {
    // Read afresh for each case, because the unmarking click at the end of the loop body sounds as
    // well.
    const int before = g.CountClip("W_narabi");
    g.ClickNow(c.x, c.y);
    int marked = -1;
    for (int k = 0; k < 5; ++k)
      if (g.s().discard_mark[k]) marked = k;
    EXPECT_EQ(marked, c.column) << c.x << "," << c.y;
    EXPECT_EQ(g.CountClip("W_narabi") - before, c.column >= 0 ? 1 : 0);
    if (marked >= 0) g.ClickNow(c.x, c.y);  // unmark again
  }
}

TEST(Exchange, ButtonBoundsAndTheAnteWithoutExchange) {
  struct Case {
    int x, y;
    bool presses;
  } cases[] = {{kExchangePressLeft, 400, false},      {kExchangePressRight, 400, false},
               {440, kExchangePressTop, false},       {440, kExchangePressBottom, false},
               {kExchangePressLeft + 1, kExchangePressTop + 1, true},
               {kExchangePressRight - 1, kExchangePressBottom - 1, true}};
  static_assert(kExchangePressLeft == 412 && kExchangePressRight == 472 && kExchangePressTop == 384 &&
                kExchangePressBottom == 444);
  // A press leaves the exchange phase, so each case needs a game of its own. The first four points
  // lie exactly on one edge with the other coordinate well inside, which tests the edges one by
  // one.
  for (const auto& c : cases) {
    Game g;
    ASSERT_TRUE(g.ToExchange());
    g.ClickNow(c.x, c.y);
    EXPECT_EQ(g.s().phase, c.presses ? kPhaseBetting : kPhaseExchange) << c.x << "," << c.y;
    if (!c.presses) continue;
    // With no card marked the press goes straight to betting, and each side has moved one coin
    // from its stock to its bet.
    const GameState& s = g.s();
    EXPECT_EQ(s.cpu_coins, 9);
    EXPECT_EQ(s.cpu_bet, 1);
    EXPECT_EQ(s.player_coins, 9);
    EXPECT_EQ(s.player_bet, 1);
    EXPECT_EQ(s.pot_dirty, 1);
    EXPECT_EQ(s.input_open, 1) << "betting answers at once";
    EXPECT_EQ(s.drawing, 0);
    EXPECT_EQ(g.ClipNames().back(), "W_bet");
    EXPECT_EQ(g.CountClip("W_haifu"), 1) << "only the deal's";
  }
}

TEST(Exchange, DoubleClickLeavesTheMarkAsItWas) {
  Game g;
  ASSERT_TRUE(g.ToExchange());
  const int before = g.CountClip("W_narabi");
  g.Click(200, 400);
  g.Click(200, 400);
  g.Step();
  EXPECT_EQ(g.s().discard_mark[2], 0);
  // The cleared mark alone would also pass if both clicks were lost; the two sounds show that both
  // were handled.
  EXPECT_EQ(g.CountClip("W_narabi") - before, 2) << "a sound for each of the two toggles";
}

TEST(Exchange, AllFiveCardsReplacedTickByTick) {
  Game g;
  // Player's hand 0..4 (ace, 2..5 of spades) sorted; replacements 25,24,23,22,21 (hearts, reversed).
  g.decks.push_back(MakeDeck({40, 41, 42, 43, 44}, {0, 1, 2, 3, 4}, {}, {25, 24, 23, 22, 21}));
  g.form->ShuffleDeck();
  ASSERT_TRUE(g.ToExchange());
  for (int k = 0; k < 5; ++k) g.ClickCardNow(k);
  const int narabi_before = g.CountClip("W_narabi");
  g.ClickButtonNow(kButton1X);
  EXPECT_EQ(g.s().input_open, 0);
  EXPECT_EQ(g.s().drawing, 1);
  EXPECT_EQ(g.ClipNames().back(), "W_haifu");
  ToTick(g, 1);
  // Marked cards slide left at y 370: card k at x 60 + 64k - (16k + 46).
  EXPECT_TRUE(g.Shows(kCardG, 4, 316 - 110, 370, 53, 72));
  EXPECT_EQ(g.Pixel(200, 327), kWhitePixel) << "the frame round the hand";
  ToTick(g, 4);
  EXPECT_EQ(g.Pixel(10, 400), kTablePixel) << "every marked card is outside the window";
  ToTick(g, 5);
  EXPECT_EQ(g.Pixel(34 + 52, 340), FrameColour(kUra, 0)) << "a back for each marked card";
  // By tick 5 the exchange is done in the deck: slots 5 + k and 10 + k have traded cards and the
  // marks are cleared, while the new cards are still unsorted.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(g.s().discard_mark[k], 0);
    EXPECT_EQ(g.s().deck[5 + k], 25 - k);
    EXPECT_EQ(g.s().deck[10 + k], k) << "the old cards end at 10 to 14";
  }
  // The counter rests on the last slot taken, not on the one after it: 9 + 5 cards = 14.
  EXPECT_EQ(g.s().next_card, 14);
  ToTick(g, 31);
  EXPECT_EQ(g.s().sort_done, 1);
  EXPECT_EQ(g.CountClip("W_narabi") - narabi_before, 10) << "reversed hand: a swap at every visit";
  ToTick(g, 37);
  g.Step();
  const GameState& s = g.s();
  EXPECT_EQ(s.phase, kPhaseBetting);
  EXPECT_EQ(s.input_open, 1);
  // One sum checks that all five fields are back at zero, given that none goes negative.
  EXPECT_EQ(s.drawing + s.anim_tick + s.sort_i + s.sort_j + s.sort_done, 0);
  EXPECT_EQ(s.player_coins, 9);
  EXPECT_EQ(s.cpu_bet, 1);
  EXPECT_EQ(g.ClipNames().back(), "W_bet");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.deck[5 + k], 21 + k);
  EXPECT_TRUE(g.Shows(kButton, 2, kButton1X, kButtonY, kButtonSize, kButtonSize));
}

TEST(Exchange, MarksAtColumnsOneAndThreeTakeTheFirstTwoReplacements) {
  Game g;
  g.decks.push_back(MakeDeck({40, 41, 42, 43, 44}, {0, 1, 2, 3, 4}, {}, {30, 31}));
  g.form->ShuffleDeck();
  ASSERT_TRUE(g.ToExchange());
  // x 150 falls in column 1 (118 to 181) and x 270 in column 3 (246 to 309).
  g.ClickNow(150, 400);
  g.ClickNow(270, 400);
  g.ClickButtonNow(kButton1X);
  ToTick(g, 5);
  // Replacements go to the marked columns from left to right, slots 5 + 1 and 5 + 3. The old cards
  // 1 and 3 move to slots 10 and 11 in the same order.
  EXPECT_EQ(g.s().deck[6], 30);
  EXPECT_EQ(g.s().deck[8], 31);
  EXPECT_EQ(g.s().deck[10], 1);
  EXPECT_EQ(g.s().deck[11], 3);
  EXPECT_EQ(g.s().next_card, 11);
}

TEST(Exchange, ClicksWhileInputIsClosedAreIgnored) {
  Game g;
  ASSERT_TRUE(g.ToExchange());
  // A mark is needed here: without one the button leads directly to betting, where input is open.
  g.ClickNow(100, 400);
  g.ClickButtonNow(kButton1X);
  ASSERT_EQ(g.s().input_open, 0);
  const GameState before = g.s();
  g.ClickNow(200, 400);
  g.ClickButtonNow(kButton1X);
  // Comparing the whole state catches a change in any field, including the marks, the deck and the
  // animation tick.
  EXPECT_EQ(0, std::memcmp(&before, &g.s(), sizeof before));
}
