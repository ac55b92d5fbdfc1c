// Betting, the opponent's reserve hand, raise and showdown scripts, the fold,
// the next round and the end of a game.
#include <gtest/gtest.h>

#include <cstring>

#include "support/fixture.h"

using namespace testing_support;
using namespace layout;

namespace {
// Hands in display order.
const std::vector<std::int32_t> kAceHigh = {39, 16, 31, 46, 9};      // no pair, ace of clubs
// A card's rank is its code mod 13, with 0 the ace, 1 a two and 12 a king: 39 is an ace, 46 a
// seven. Display order runs by rank from the ace up, then by code, as the hands below also show.
const std::vector<std::int32_t> kKingHigh = {2, 17, 20, 34, 12};     // no pair, king of spades
const std::vector<std::int32_t> kPairOfTwos = {1, 14, 3, 43, 32};
// 1, 14, 27 and 40 all leave 1 mod 13, so this hand beats the others here and serves wherever one
// side has to win for certain.
const std::vector<std::int32_t> kFourTwos = {1, 14, 27, 40, 11};
const std::vector<std::int32_t> kThreeKings = {2, 4, 12, 25, 38};

// A game in the betting phase with the given hands.
void ToBetting(Game& g, const std::vector<std::int32_t>& deck) {
  // The deck has to be queued before ShuffleDeck, which takes it in place of a random one. The
  // shuffle made while the Game was built has already run, so without this explicit call the
  // queued deck would wait for a later round.
  g.decks.push_back(deck);
  g.form->ShuffleDeck();
  ASSERT_TRUE(g.ToExchange());
  ASSERT_TRUE(g.ToBetting());
  ASSERT_EQ(g.s().phase, kPhaseBetting);
}

// Holds between idle calls, whatever the phase. Pass started as false until the first deal,
// because the coin total is not checked before then.
void CheckInvariants(const GameState& s, bool started) {
  if (started) {
    // Coins only move between the two stacks and the two bets. After one bet and a raise, for
    // instance, 7 + 3 + 8 + 2 is still 20.
    EXPECT_EQ(s.cpu_coins + s.cpu_bet + s.player_coins + s.player_bet, 20);
  }
  for (int v : {s.cpu_coins, s.cpu_bet, s.player_coins, s.player_bet}) EXPECT_GE(v, 0);
  EXPECT_TRUE(IsPermutation(s));
  for (int v : {s.pot_dirty, s.dealing, s.drawing, s.sort_done, s.input_open, s.player_wins, s.prompt_toggle})
    EXPECT_TRUE(v == 0 || v == 1);
  // The deal and the exchange each run over many ticks and must not overlap.
  EXPECT_FALSE(s.dealing == 1 && s.drawing == 1);
  EXPECT_EQ(s.unused_69, 0);
  EXPECT_EQ(s.unused_70, 0);
}

// Checks the coin total too, so it suits a game whose first deal has begun. Tests that edit the
// coins and then step with it must keep the sum at 20.
bool StepChecked(Game& g) {
  const bool more = g.Step();
  CheckInvariants(g.s(), true);
  return more;
}
}  // namespace

// Each case presses on an edge of a box or one pixel beyond it, in a fresh game, because an
// accepted press closes the input.
TEST(Betting, HitBoxes) {
  struct Case {
    int x, y;
    int cpu_step;  // after the press: waiting (ignored), showdown (a bet that gets a call, or showdown), fold
  } cases[] = {
      {kBetPressLeft - 1, 400, kCpuWaiting},        {kBetPressRight + 1, 400, kCpuWaiting},
      {440, kPressTop - 1, kCpuWaiting},            {440, kPressBottom + 1, kCpuWaiting},
      {kBetPressLeft, kPressTop, kCpuShowdownRequested}, {kBetLastX, kPressBottom, kCpuShowdownRequested},
      {kBetLastX + 1, 400, kCpuShowdownRequested},  {kShowdownLastX, 400, kCpuShowdownRequested},
      {kShowdownLastX + 1, 400, kCpuFoldRequested}, {kBetPressRight, kPressBottom, kCpuFoldRequested}};
  // The cases mix named edges with the plain numbers 400 and 440, which lie inside the bet box
  // (385 to 437 down, 412 to 473 across). A changed layout stops the build here instead of quietly
  // moving the presses.
  static_assert(kBetPressLeft == 412 && kBetPressRight == 620 && kPressTop == 385 && kPressBottom == 437 &&
                kBetLastX == 473 && kShowdownLastX == 543, "the boxes these cases were measured against");
  for (const auto& c : cases) {
    Game g;
    ToBetting(g, MakeDeck(kFourTwos, kAceHigh));
    // 9 is above both raise limits (2 when the opponent's hand wins, 1 when the player's does), so
    // a bet is called and ends in the same cpu_step as a showdown press.
    g.forced_randoms = {9};  // a bet gets a call
    // The right button is used to show that the boxes do not depend on which button is pressed.
    g.ClickNow(c.x, c.y, plat::TMouseButton::mbRight);
    EXPECT_EQ(g.s().cpu_step, c.cpu_step) << c.x << "," << c.y;
    // An accepted press closes the input until the opponent's script has run; an ignored one
    // leaves it open.
    EXPECT_EQ(g.s().input_open, c.cpu_step == kCpuWaiting ? 1 : 0);
  }
}

TEST(Betting, ThePlayerWhoBeatsTheDealtHandMeetsTheReserve) {
  Game g;
  // The player's pair of twos beats the opponent's ace high but not the reserve's three kings.
  ToBetting(g, MakeDeck(kAceHigh, kPairOfTwos, {4, 38, 25, 12, 2}));
  // The press itself judges the hands, swaps in the reserve and judges again, so the next three
  // checks need no step.
  g.ClickButtonNow(kButton2X);  // showdown
  EXPECT_EQ(g.s().player_wins, 0);
  EXPECT_EQ(std::vector<std::int32_t>(g.s().deck, g.s().deck + 5), kThreeKings) << "the reserve, re-sorted";
  // The beaten hand takes the reserve's place at positions 20 to 24, so the deck stays a
  // permutation.
  EXPECT_EQ(std::vector<std::int32_t>(g.s().deck + 20, g.s().deck + 25), kAceHigh);
  // The script has to reach the settlement before the opponent's cards and the name of the hand
  // are shown.
  ASSERT_TRUE(g.StepUntil([&] { return g.s().phase == kPhaseResult; }));
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(g.Shows(kCardG, kThreeKings[k], CardX(k), kCpuRowY, kCardWidth, kCardHeight));
  EXPECT_TRUE(g.Shows(kYakuLogo, 7, 240, 16, 351, 28));
}

TEST(Betting, AHandThatBeatsBothMakesTheLosingHandsAlternate) {
  Game g;
  ToBetting(g, MakeDeck(kAceHigh, kFourTwos,
                        kKingHigh));
  // The player's four twos beat both. Two refused bets (no coins) judge twice.
  g.mut().cpu_coins = 0;
  // The ante left 9 coins and a bet of 1. Moving the 9 into the bet keeps the total at 20 while
  // leaving the opponent nothing to answer a bet with.
  g.mut().cpu_bet += 9;
  g.ClickButtonNow(kButton1X);
  // The reserve's king high loses as well, so player_wins stays 1 after the swap.
  EXPECT_EQ(g.s().player_wins, 1);
  EXPECT_EQ(std::vector<std::int32_t>(g.s().deck, g.s().deck + 5), kKingHigh);
  EXPECT_EQ(g.s().cpu_step, kCpuJudged) << "a refused bet leaves 90";
  // The input stays open after a refused bet, which is what lets the second press below be judged.
  EXPECT_EQ(g.s().input_open, 1);
  // Judging again finds the player still ahead and swaps once more, bringing the first hand back
  // to positions 0 to 4.
  g.ClickButtonNow(kButton1X);
  EXPECT_EQ(std::vector<std::int32_t>(g.s().deck, g.s().deck + 5), kAceHigh);
  EXPECT_EQ(g.s().player_wins, 1);
  EXPECT_EQ(g.CountClip("W_bet"), 1) << "only the ante's";
}

TEST(Betting, StakesOddsAndTheRaiseScript) {
  Game g;
  ToBetting(g, MakeDeck(kFourTwos, kAceHigh));  // the opponent's hand wins
  g.forced_randoms = {2};                       // 3 in 10 raise when winning: r 0..2
  g.ClickButtonNow(kButton1X);
  // The ante of 1 plus a stake of 1; the coins go from 9 to 8.
  EXPECT_EQ(g.s().player_bet, 2);
  EXPECT_EQ(g.s().player_coins, 8);
  EXPECT_EQ(g.s().cpu_step, kCpuRaiseRequested);
  EXPECT_EQ(g.ClipNames().back(), "W_bet");
  // The last draw was Random(10) and gave the forced 2.
  EXPECT_EQ(g.randoms.back(), std::make_pair(10, 2));
  // A reference to the live state, so the checks below see each step's changes.
  const GameState& s = g.s();
  // Set after the press, whose own draw has already been taken, so this value goes to the reaction
  // on tick 10.
  g.forced_randoms = {5};  // reaction: face 4 with W_win3
  // The raise script lasts 21 ticks; the last one sets the counter back to 0 and hands the turn to
  // the player.
  for (int tick = 1; tick <= 21; ++tick) {
    StepChecked(g);
    EXPECT_EQ(s.cpu_tick, tick == 21 ? 0 : tick);
    if (tick == 10) {
      EXPECT_EQ(s.face, kFaceSmug);
      EXPECT_EQ(g.ClipNames().back(), "W_win3");
      EXPECT_TRUE(g.Shows(kKao, 4, kFaceX, kFaceY, 145, 141));
    }
  }
  EXPECT_EQ(s.cpu_step, kCpuWaiting);
  EXPECT_EQ(s.input_open, 1);
  EXPECT_EQ(s.face, kFaceRest);
  // The raise costs 2, one coin to match the player's 2 and one above it: the bet goes from 1 to 3
  // and the coins from 9 to 7.
  EXPECT_EQ(s.cpu_bet, 3);
  EXPECT_EQ(s.cpu_coins, 7);
  // After the raise the player's bet stakes 2: one to call and one more.
  g.forced_randoms = {9};
  g.ClickButtonNow(kButton1X);
  EXPECT_EQ(s.player_bet, 4);
  EXPECT_EQ(s.cpu_step, kCpuShowdownRequested);
}

// The cases sit on both sides of each limit: r 0 to 2 raises when the opponent's hand wins, r 0 to
// 1 when the player's does.
TEST(Betting, RaiseOddsByWhoHoldsTheWinningHand) {
  struct Case {
    bool player_hand_wins;
    int r;
    int cpu_step;
  } cases[] = {{false, 2, kCpuRaiseRequested},
               {false, 3, kCpuShowdownRequested},
               {true, 1, kCpuRaiseRequested},
               {true, 2, kCpuShowdownRequested}};
  for (const auto& c : cases) {
    Game g;
    // The king high reserve makes sure that the opponent's second hand loses too; otherwise the
    // swap could change who is winning.
    ToBetting(g, c.player_hand_wins ? MakeDeck(kAceHigh, kFourTwos, kKingHigh) : MakeDeck(kFourTwos, kAceHigh));
    g.forced_randoms = {c.r};
    g.ClickButtonNow(kButton1X);
    EXPECT_EQ(g.s().player_wins, c.player_hand_wins ? 1 : 0);
    EXPECT_EQ(g.s().cpu_step, c.cpu_step) << c.player_hand_wins << " r " << c.r;
  }
}

TEST(Betting, LastCoinsOnEitherSide) {
  {  // The player's last coin: staked, and the showdown follows without a draw.
    Game g;
    ToBetting(g, MakeDeck(kFourTwos, kAceHigh));
    g.mut().player_coins = 1;
    g.mut().cpu_coins = 17;
    // Counted before the press, so a draw made while handling it would show up below.
    const auto draws = g.randoms.size();
    g.ClickButtonNow(kButton1X);
    EXPECT_EQ(g.s().player_coins, 0);
    EXPECT_EQ(g.s().player_bet, 2);
    EXPECT_EQ(g.s().cpu_step, kCpuShowdownRequested);
    EXPECT_EQ(g.randoms.size(), draws) << "no random number drawn";
  }
  {  // The opponent's last coin: it raises by one only; the bet button goes.
    Game g;
    ToBetting(g, MakeDeck(kFourTwos, kAceHigh));
    g.mut().cpu_coins = 1;
    g.mut().player_coins = 17;
    // The first 0 makes the opponent raise, the second picks its reaction during the script.
    g.forced_randoms = {0, 0};
    g.ClickButtonNow(kButton1X);
    ASSERT_EQ(g.s().cpu_step, kCpuRaiseRequested);
    ASSERT_TRUE(g.StepUntil([&] { return g.s().cpu_step == kCpuWaiting; }));
    EXPECT_EQ(g.s().cpu_coins, 0);
    // One coin matches the player's 2 but cannot go above it, where a full raise would have
    // reached 3.
    EXPECT_EQ(g.s().cpu_bet, 2);
    EXPECT_EQ(g.Pixel(440, 410), kTablePixel) << "no bet button";
  }
  {  // A player left with no coins by the ante: the bet box still judges, nothing else.
    Game g;
    ToBetting(g, MakeDeck(kAceHigh, kFourTwos, kKingHigh));
    g.mut().player_coins = 0;
    g.mut().cpu_coins = 10;
    g.ClickButtonNow(kButton1X);
    EXPECT_EQ(g.s().cpu_step, kCpuJudged);
    EXPECT_EQ(std::vector<std::int32_t>(g.s().deck, g.s().deck + 5), kKingHigh) << "it still swapped";
  }
}

TEST(IdleFace, BlinksEveryEleventhTickWithThreeChancesInTenAndReopensFourTicksLater) {
  Game g;
  ASSERT_TRUE(g.ToExchange());
  // Starts the count from a known tick, since the blink and the reopening are both timed by
  // cpu_tick.
  g.mut().cpu_tick = 0;
  g.forced_randoms = {2};
  // The draw comes on the eleventh tick; a value below 3 closes the eyes and restarts the count at
  // 0.
  for (int i = 0; i < 11; ++i) g.Step();
  EXPECT_EQ(g.s().face, kFaceBlink);
  EXPECT_EQ(g.s().cpu_tick, 0);
  EXPECT_TRUE(g.Shows(kKao, 1, kFaceX, kFaceY, 145, 141));
  g.Steps(3);
  EXPECT_EQ(g.s().face, kFaceBlink);
  g.Step();
  EXPECT_EQ(g.s().face, kFaceRest);
  EXPECT_TRUE(g.Shows(kKao, 0, kFaceX, kFaceY, 145, 141));
  g.forced_randoms = {3};
  // The eyes reopened on tick 4, so seven more ticks reach 11 and the next draw.
  g.Steps(7);
  EXPECT_EQ(g.s().face, kFaceRest) << "r = 3: no blink";
}

TEST(Showdown, RightAfterTheAnteTimelineAndSettlement) {
  Game g;
  ToBetting(g, MakeDeck(kFourTwos, kAceHigh));
  // An idle blink may still be showing after the exchange, and the expected list begins with the
  // resting face.
  g.mut().face = kFaceRest;
  g.ClickButtonNow(kButton2X);
  const GameState& s = g.s();
  const int bets_before = g.CountClip("W_bet");
  g.forced_randoms = {1};  // the opponent wins: face 4 with W_win2
  std::vector<int> faces;
  for (int tick = 1; tick <= 44; ++tick) {
    StepChecked(g);
    ASSERT_EQ(s.cpu_tick, tick);
    faces.push_back(s.face);
    if (tick == 8) {
      EXPECT_EQ(g.ClipNames().back(), "W_shoubu");
    }
    // The settlement on tick 32 changes the phase, while the input stays closed until tick 44.
    if (tick < 32) {
      EXPECT_EQ(s.phase, kPhaseBetting);
    }
    if (tick < 44) {
      EXPECT_EQ(s.input_open, 0);
    }
  }
  EXPECT_EQ(g.CountClip("W_bet"), bets_before) << "equal bets: no coin moves";
  // Talking from tick 9 (the laugh on even ticks), rest from 23, the settlement's
  // face on 32, bobbing with its raised partner every third tick after it.
  constexpr int R = kFaceRest, L = kFaceLaugh, S = kFaceSmug, U = kFaceSmugUp;
  // Entry i is the face after tick i + 1. The laugh shows on ticks 10-11, 14-15 and 18-19; the
  // settlement's face comes on 32, and the pair then changes places on 33, 36, 39 and 42.
  const std::vector<int> expected = {R, R, R, R, R, R, R, R, R, L, L, R, R, L, L, R, R, L, L, R, R, R,
                                     R, R, R, R, R, R, R, R, R, S, U, U, U, S, S, S, U, U, U, S, S, S};
  EXPECT_EQ(faces, expected);
  EXPECT_EQ(s.phase, kPhaseResult);
  // The winner collects both antes: 9 + 1 + 1 = 11, and the loser keeps 9.
  EXPECT_EQ(s.cpu_coins, 11);
  EXPECT_EQ(s.player_coins, 9);
  EXPECT_EQ(s.cpu_bet + s.player_bet, 0);
  EXPECT_EQ(s.cpu_step, kCpuWaiting);
  EXPECT_EQ(s.input_open, 1);
  EXPECT_EQ(g.CountClip("W_win2"), 1);
}

TEST(Showdown, EveningTheBetsOnTickOne) {
  Game g;
  ToBetting(g, MakeDeck(kFourTwos, kAceHigh));
  g.forced_randoms = {9};
  g.ClickButtonNow(kButton1X);  // bet 1; the opponent calls
  ASSERT_EQ(g.s().cpu_step, kCpuShowdownRequested);
  g.Step();
  // The player's bet stands at 2 against the ante of 1, so the first tick puts in the missing coin
  // before the showdown goes on.
  EXPECT_EQ(g.s().cpu_bet, 2);
  EXPECT_EQ(g.s().cpu_coins, 8);
  EXPECT_EQ(g.ClipNames().back(), "W_bet");
}

TEST(Showdown, ThePlayerWinsAndTheFaceStaysFromTick32To44) {
  Game g;
  ToBetting(g, MakeDeck(kAceHigh, kFourTwos, kKingHigh));
  g.ClickButtonNow(kButton2X);
  // Stops one tick short of the settlement, so that the value forced next is there when tick 32
  // draws the reaction.
  ASSERT_TRUE(g.StepUntil([&] { return g.s().cpu_tick == 31; }));
  g.forced_randoms = {1};  // face 11 with W_los2
  std::vector<int> faces;
  for (int t = 32; t <= 44; ++t) {
    g.Step();
    faces.push_back(g.s().face);
  }
  // Ticks 32 to 44 are 13 faces.
  EXPECT_EQ(faces, std::vector<int>(13, kFaceShocked)) << "a face without a raised partner stays";
  EXPECT_EQ(g.CountClip("W_los2"), 1);
  EXPECT_EQ(g.s().player_coins, 11);
  EXPECT_TRUE(g.Shows(kMarupeke, 0, 52, 52, 28, 28)) << "the player's row is the winner's";
}

TEST(NextRound, ClicksBeforeTick44AreIgnoredThenANewShuffledRound) {
  Game g;
  ToBetting(g, MakeDeck(kFourTwos, kAceHigh));
  g.ClickButtonNow(kButton2X);
  ASSERT_TRUE(g.StepUntil([&] { return g.s().cpu_tick == 40; }));
  // The press lands in the box, but the input does not open until tick 44.
  g.ClickButtonNow(kButton1X);
  EXPECT_EQ(g.s().phase, kPhaseResult);
  ASSERT_TRUE(g.StepUntil([&] { return g.s().input_open == 1; }));
  // Queued before the accepted press, because that press shuffles for the new round.
  g.decks.push_back(MakeDeck(kKingHigh, kPairOfTwos));
  g.ClickNow(400, 400);  // outside the box
  EXPECT_EQ(g.s().phase, kPhaseResult);
  // The last column and the bottom row still belong to the box.
  g.ClickNow(kNextRoundLastX, kPressBottom);
  EXPECT_EQ(g.s().phase, kPhaseDeal);
  EXPECT_EQ(g.s().input_open, 0);
  // The new deck starts with 2 where the old one started with 1, so a deck left over from the last
  // round would fail here.
  EXPECT_EQ(g.s().deck[0], kKingHigh[0]) << "dealt from a new deck";
  EXPECT_EQ(g.s().cpu_coins + g.s().player_coins, 20);
}

TEST(Fold, TheNextDealStartsAtTick23) {
  Game g;
  ToBetting(g, MakeDeck(kAceHigh, kFourTwos));
  g.ClickButtonNow(kButton3X);
  g.forced_randoms = {5};  // face 1 with W_oriru3
  // The fold script shuffles by itself on tick 23, with no further press, so the deck has to be
  // waiting before the loop.
  g.decks.push_back(MakeDeck(kKingHigh, kPairOfTwos));
  for (int tick = 1; tick <= 22; ++tick) {
    StepChecked(g);
    if (tick == 1) {
      EXPECT_EQ(g.ClipNames().back(), "W_bet");
    }
    if (tick == 4) {
      // The opponent takes both antes: 9 + 1 + 1 = 11.
      EXPECT_EQ(g.s().cpu_coins, 11);
      EXPECT_EQ(g.s().face, kFaceBlink);
      EXPECT_EQ(g.ClipNames().back(), "W_oriru3");
    }
    EXPECT_EQ(g.s().phase, kPhaseBetting);
  }
  StepChecked(g);
  EXPECT_EQ(g.s().phase, kPhaseDeal);
  EXPECT_EQ(g.s().cpu_step, kCpuWaiting);
  EXPECT_EQ(g.s().deck[0], kKingHigh[0]);
}

// player_wins_game picks the hands, the side left without coins, and the picture and clip expected
// at the end.
struct EndCase {
  const char* what;
  bool fold;
  bool player_wins_game;
};

TEST(GameOver, GamesEndByShowdownAndByFoldInBothDirections) {
  const EndCase cases[] = {{"showdown won by the player", false, true},
                           {"showdown lost by the player", false, false},
                           {"fold with no coins left", true, false}};
  for (const auto& c : cases) {
    Game g;
    ToBetting(g, c.player_wins_game ? MakeDeck(kAceHigh, kFourTwos, kKingHigh) : MakeDeck(kFourTwos, kAceHigh));
    // One side is down to the ante.
    GameState& s = g.mut();
    // 0 + 1 + 18 + 1 keeps the total at 20. The side with 0 has just its ante at stake, so losing
    // it ends the game.
    if (c.player_wins_game) { s.cpu_coins = 0; s.player_coins = 18; }
    else { s.player_coins = 0; s.cpu_coins = 18; }
    // At height 400, x 600 falls in the fold box (544 to 620) and x 500 in the showdown box (474
    // to 543).
    g.ClickNow(c.fold ? 600 : 500, 400);
    ASSERT_TRUE(g.StepUntil([&] { return s.phase == kPhaseDecided; })) << c.what;
    EXPECT_EQ(s.input_open, 1);
    EXPECT_EQ(s.cpu_step, c.fold ? kCpuFoldRunning : kCpuShowdownRunning);
    const auto t = g.backend.Elapsed();
    // Due one millisecond from now, so it arrives during the waits inside GameOver and not before
    // them.
    g.Click(300, 300);  // ignored while the end picture comes (kPhaseEndPicture)
    g.forced_randoms = {1};
    g.Step();  // GameOver runs inside this idle call
    EXPECT_EQ(s.phase, kPhaseEndWaiting) << c.what;
    // Two waits pass within this single step, each taking one millisecond more than its set length
    // of virtual time.
    EXPECT_EQ(g.backend.Elapsed() - t, 2 * (kEndPictureWaitMs + 1));
    plat::TImage* shown = c.player_wins_game ? g.form->Image2 : g.form->Image1;
    plat::TImage* hidden = c.player_wins_game ? g.form->Image1 : g.form->Image2;
    EXPECT_TRUE(shown->Visible());
    EXPECT_FALSE(hidden->Visible());
    EXPECT_EQ(g.ClipNames().back(), c.player_wins_game ? "W_fin2" : "W_end2");
    EXPECT_EQ(g.Pixel(300, 300), c.player_wins_game ? kImage2Pixel : kImage1Pixel);
    // A repaint keeps the picture whole.
    g.form->Invalidate();
    g.app.ProcessMessages();
    // This point lies where the bet button is drawn during play, so a repaint that put the table
    // back over the picture would show here.
    EXPECT_EQ(g.Pixel(440, 410), c.player_wins_game ? kImage2Pixel : kImage1Pixel);
    // Any click returns to the title with a new shuffle; coins stay until the title click.
    g.decks.push_back(MakeDeck(kKingHigh, kPairOfTwos));
    g.ClickNow(631, 0, plat::TMouseButton::mbMiddle);
    EXPECT_EQ(s.phase, kPhaseBeforeTitle);
    EXPECT_FALSE(g.form->Image1->Visible() || g.form->Image2->Visible());
    EXPECT_EQ(s.card_y, 331);
    EXPECT_EQ(s.cpu_step, kCpuWaiting);
    EXPECT_EQ(s.deck[0], kKingHigh[0]);
    EXPECT_EQ(s.cpu_coins + s.player_coins, 20);
    // The loser still has nothing here; the press on the title below is what gives both sides 10
    // again.
    EXPECT_TRUE(s.cpu_coins == 0 || s.player_coins == 0);
    g.Step();
    EXPECT_EQ(s.phase, kPhaseTitle);
    g.ClickNow(5, 5);
    EXPECT_EQ(s.cpu_coins, 10);
    EXPECT_EQ(s.player_coins, 10);
    // The press on the title therefore does not shuffle again.
    EXPECT_EQ(s.deck[0], kKingHigh[0]) << "the first round deals the deck shuffled at the return";
  }
}

// Whole games through the real flow, twice in a row, with the invariants
// checked after every idle call: always show down with the player's hand.
TEST(WholeGames, PlayedToTheEndTwiceInARow) {
  Game g(4242);
  int games = 0;
  int calls = 0;
  bool started = false;
  // The limit on calls ends a run that gets stuck, and the count of games after the loop then
  // fails.
  while (games < 2 && calls < 20000) {
    ++calls;
    const GameState& s = g.s();
    // Each press is queued before the step, to be delivered during that step's wait. The tests of
    // input_open keep presses out of the running scripts.
    if (s.phase == kPhaseTitle) g.Click(300, 300);
    if (s.phase == kPhaseExchange && s.input_open) g.ClickButton(kButton1X);
    if (s.phase == kPhaseBetting && s.input_open && CpuWaitsForPlayer(s.cpu_step)) g.ClickButton(kButton2X);
    if (s.phase == kPhaseResult && s.input_open) g.ClickButton(kButton1X);
    if (s.phase == kPhaseEndWaiting) {
      g.Click(10, 10);
      // Counted in the same turn as the press that leaves the end picture.
      ++games;
    }
    g.Step();
    // Once the first deal has begun this stays true, even back at the title, because the coins
    // still add up to 20 between games.
    started = started || s.phase >= kPhaseDeal;
    CheckInvariants(s, started);
  }
  EXPECT_EQ(games, 2);
}
