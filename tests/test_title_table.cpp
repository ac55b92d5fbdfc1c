// The title screen and the table, read off the framebuffer.
#include <gtest/gtest.h>

#include <set>

#include "support/fixture.h"

using namespace testing_support;
using namespace layout;

namespace {

// A repaint of the whole window, as when it is uncovered.
void Expose(Game& g) {
  // Invalidate asks for the repaint and handling the messages carries it out, so pixels can be
  // read only after both.
  g.form->Invalidate();
  g.app.ProcessMessages();
}
}  // namespace

TEST(Title, TimelineLogosAndThePromptsPlaces) {
  Game g;
  std::vector<std::pair<std::uint64_t, bool>> seen;  // (time, logo1 letter drawn)
  // The callbacks must be set before Step, because the title's waits pass these times inside that
  // one call.
  g.backend.At(50, {std::nullopt, [&] { seen.emplace_back(50, g.Pixel(60, 250) == kCrimsonPixel); }});
  g.backend.At(150, {std::nullopt, [&] {
                       seen.emplace_back(150, g.Pixel(60, 250) == kCrimsonPixel);
                       EXPECT_EQ(g.Pixel(300, 350), kTitlePixel) << "second logo not yet";
                     }});
  g.Step();
  // Also shows that both callbacks ran, and in order of time; one that was never reached would
  // leave its pair out.
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, bool>>{{50, false}, {150, true}}));
  // Only letter pixels differ from the title, and they are crimson.
  for (int y = 220; y < 318; ++y)
    for (int x = 30; x < 500; ++x)
      ASSERT_EQ(g.Pixel(x, y), LogoLetter(x - 30, y - 220, 470, 98) ? kCrimsonPixel : kTitlePixel) << x << "," << y;
  // Drawing the logos must leave the canvas in plain copy mode, or later pictures would be
  // combined with what lies under them.
  EXPECT_EQ(g.form->Canvas().CopyMode, plat::SRCCOPY);
  // First blink after program start: the prompt at (500, 200), the patch at (40, 80).
  const int f = g.randoms.back().second;
  // `f` is the result of the latest random draw, which picks the prompt's frame; the patch at the
  // other place is frame 0 here and after the next blink.
  EXPECT_TRUE(g.Shows(kClickA, f, 500, 200, 123, 38));
  EXPECT_TRUE(g.Shows(kClickB, 0, 40, 80, 123, 38));
  // The second blink swaps the places: the prompt goes to (40, 80) and the patch covers the old
  // prompt at (500, 200).
  g.Step();
  EXPECT_EQ(g.s().prompt_toggle, 0);
  EXPECT_TRUE(g.Shows(kClickA, g.randoms.back().second, 40, 80, 123, 38));
  EXPECT_TRUE(g.Shows(kClickB, 0, 500, 200, 123, 38));
}

TEST(Title, TheVoiceAndThePromptFrameAreTheRandomDrawsChoice) {
  // The first idle call shows the title (one draw of Random(2) for the voice)
  // and blinks the prompt once (one draw for its frame), at the second place.
  struct Case {
    // Results to force, in the order they are drawn: voice 0 is W_start1, voice 1 is W_start2. The
    // frame is given the opposite value, so mixing up the two draws would show.
    int voice_draw, frame_draw;
    const char* voice;
  } cases[] = {{0, 1, "W_start1"}, {1, 0, "W_start2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.voice);
    Game g;
    g.forced_randoms = {c.voice_draw, c.frame_draw};
    g.Step();
    ASSERT_EQ(g.clips.size(), 1u);
    EXPECT_EQ(g.clips.front().second, c.voice);
    // Each pair is the range and the result. Comparing the whole list also rules out an extra
    // draw, which would shift the forced results of later calls.
    EXPECT_EQ(g.randoms, (std::vector<std::pair<int, int>>{{2, c.voice_draw}, {2, c.frame_draw}}));
    EXPECT_TRUE(g.Shows(kClickA, c.frame_draw, kPromptBX, kPromptBY, 123, 38));
  }
}

TEST(Title, RepaintInPhaseZeroAndOne) {
  Game g;
  // No Step has run yet, so the title has not been shown and the repaint must not draw its logos
  // early.
  Expose(g);
  EXPECT_EQ(g.Pixel(60, 250), kTitlePixel) << "kPhaseBeforeTitle: background only";
  g.Step();
  Expose(g);
  EXPECT_EQ(g.Pixel(60, 250), kCrimsonPixel) << "kPhaseTitle: both logos";
  EXPECT_EQ(g.Pixel(300, 350), kCrimsonPixel);
  // The point lies inside the prompt's 123 x 38 box at (500, 200), where the Step above drew it,
  // so the repaint has wiped it.
  EXPECT_EQ(g.Pixel(520, 210), kTitlePixel) << "no prompt after a repaint";
}

TEST(Title, APressDuringTheLogosWaitsLeavesNoLogoOnTheTable) {
  // The press starts the round inside the title's own wait; the logos not yet
  // drawn must not land on the new table.
  for (std::uint64_t at : {std::uint64_t{50}, std::uint64_t{150}}) {
    SCOPED_TRACE(at);
    Game g;
    // By the timeline test, 50 is before the first logo and 150 is between the two, so the press
    // interrupts each of the title's waits once.
    g.backend.ClickAt(at, 300, 300, plat::TMouseButton::mbLeft);
    ASSERT_TRUE(g.StepUntil([&] { return g.s().phase == kPhaseExchange; }));
    int crimson = 0;
    for (int y = 0; y < kClientHeight; ++y)
      for (int x = 0; x < kClientWidth; ++x) crimson += g.Pixel(x, y) == kCrimsonPixel;
    EXPECT_EQ(crimson, 0) << "logo letters on the table";
    // Between the face box and the coins the table is empty.
    for (int y = 200; y <= 310; ++y)
      for (int x = 270; x <= 430; ++x) ASSERT_EQ(g.Pixel(x, y), kTablePixel) << x << "," << y;
  }
}

TEST(Table, StartRoundClearsTheWindowAndDrawsTheFaceBox) {
  Game g;
  // Set to something other than frame 0 beforehand, so the checks below can tell the frame drawn
  // from the value kept.
  g.mut().face = kFaceStartled;
  g.Step();
  // The first press on the title starts the round.
  g.ClickNow(10, 10);
  EXPECT_EQ(g.Pixel(0, 0), kTablePixel);
  EXPECT_EQ(g.Pixel(631, 452), kTablePixel);
  // The box runs from (60, 175) to (244, 323) inclusive, 185 by 149 pixels; (245, 324) is the
  // first point past its corner.
  EXPECT_EQ(g.Pixel(60, 175), kFaceBoxPixel);
  EXPECT_EQ(g.Pixel(244, 323), kFaceBoxPixel);
  EXPECT_EQ(g.Pixel(245, 324), kTablePixel);
  EXPECT_EQ(g.Pixel(64, 179), kWhitePixel);
  EXPECT_EQ(g.Pixel(79, 200), kWhitePixel);
  EXPECT_TRUE(g.Shows(kKao, 0, kFaceX, kFaceY, 145, 141));
  EXPECT_EQ(g.s().face, kFaceStartled) << "the face box shows frame 0 but face keeps its value";
  EXPECT_EQ(g.s().cpu_step, kCpuWaiting);
  EXPECT_EQ(g.s().dealing, 1);
}

TEST(Table, ExchangePhaseLayoutOutlineAndButtonFace) {
  Game g;
  // The deck is queued before ShuffleDeck is called. The checks read the cards back from the
  // state, so they hold whatever order the deck ends up in.
  g.decks.push_back(MakeDeck({1, 2, 3, 4, 6}, {0, 13, 26, 39, 5}));
  g.form->ShuffleDeck();
  ASSERT_TRUE(g.ToExchange());
  // Cards 0 to 4 of the deck are the opponent's and show only kUra; 5 to 9 are the player's and
  // show their faces.
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(g.Shows(kUra, 0, CardX(k), 96, 53, 72)) << k;
    EXPECT_TRUE(g.Shows(kCardG, g.s().deck[5 + k], CardX(k), kPlayerRowY, kCardWidth, kCardHeight)) << k;
  }
  EXPECT_EQ(g.Pixel(200, 327), kWhitePixel) << "white outline round the cards in kPhaseExchange";
  EXPECT_EQ(g.Pixel(500, 382), kWhitePixel) << "button area outline";
  EXPECT_TRUE(g.Shows(kButton, 0, kButton1X, kButtonY, kButtonSize, kButtonSize));
  g.ClickNow(130, 340);  // mark column 1
  // With a card marked the button changes from frame 0 to 1, and goes back once no card is marked.
  EXPECT_TRUE(g.Shows(kButton, 1, kButton1X, kButtonY, kButtonSize, kButtonSize));
  // Column 1 holds deck[5 + 1]. A marked card is drawn lower, with its top at 370.
  EXPECT_TRUE(g.Shows(kCardG, g.s().deck[6], 124, 370, 53, 72));
  EXPECT_EQ(g.Pixel(130, 335), kTablePixel) << "where the lowered card stood";
  // The same point now lies above the lowered card, yet the press must still count for column 1
  // and take the mark away.
  g.ClickNow(130, 340);
  EXPECT_TRUE(g.Shows(kButton, 0, kButton1X, kButtonY, kButtonSize, kButtonSize));
}

TEST(Table, BettingPhaseButtonsAndTheInvisibleOutline) {
  Game g;
  ASSERT_TRUE(g.ToExchange());
  ASSERT_TRUE(g.ToBetting());
  EXPECT_EQ(g.Pixel(200, 327), kTablePixel) << "outline in the window colour outside kPhaseExchange";
  EXPECT_TRUE(g.Shows(kButton, 2, kButton1X, kButtonY, kButtonSize, kButtonSize));
  EXPECT_TRUE(g.Shows(kButton, 3, kButton2X, kButtonY, kButtonSize, kButtonSize));
  EXPECT_TRUE(g.Shows(kButton, 4, kButton3X, kButtonY, kButtonSize, kButtonSize));
  // A side without coins: no bet button, its place empty.
  g.mut().player_coins = 0;
  g.mut().cpu_bet += 9;
  // The state was changed by hand, so the window shows the old table until this call.
  g.form->DrawTable();
  EXPECT_EQ(g.Pixel(440, 410), kTablePixel);
  EXPECT_TRUE(g.Shows(kButton, 3, kButton2X, kButtonY, kButtonSize, kButtonSize));
}

TEST(Table, ResultScreenRowsMarksPlatesAndLabels) {
  struct Case {
    int player_wins;
    // Category 10 is shown by a mark and the rank of the high card; the other categories used here
    // have a kYakuLogo frame of the same number. The two cases put 10 once on each side.
    int cpu_category, player_category;
  } cases[] = {{1, 10, 9}, {0, 3, 10}};
  for (const auto& c : cases) {
    Game g;
    // Play up to the exchange first, so a deck is dealt and the table is on the window; the result
    // is then set by hand.
    ASSERT_TRUE(g.ToExchange());
    GameState& s = g.mut();
    s.phase = kPhaseResult;
    s.player_wins = c.player_wins;
    s.cpu_result[kCategory] = c.cpu_category;
    // The frame of kNum is the card's rank, its number modulo 13: 37 gives 11 and 39 gives 0, as
    // checked below.
    s.cpu_result[kHighCard] = 37;  // queen of diamonds
    s.player_result[kCategory] = c.player_category;
    s.player_result[kHighCard] = 39;  // ace of clubs
    g.form->DrawTable();
    // The upper row is the opponent's, the lower the player's; frame 0 goes to the winner's row
    // and frame 1 to the loser's.
    EXPECT_TRUE(g.Shows(kMarupeke, c.player_wins == 1 ? 1 : 0, 52, 18, 28, 28));
    EXPECT_TRUE(g.Shows(kMarupeke, c.player_wins == 1 ? 0 : 1, 52, 52, 28, 28));
    EXPECT_TRUE(g.Shows(kPlayer, 0, 84, 16, 138, 29));
    EXPECT_TRUE(g.Shows(kPlayer, 1, 84, 48, 138, 29));
    // The opponent's cards, hidden during the exchange, are now face up.
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(g.Shows(kCardG, s.deck[k], CardX(k), kCpuRowY, kCardWidth, kCardHeight));
    if (c.cpu_category == 10) {
      EXPECT_TRUE(g.Shows(kMark, 2, 240, 16, 179, 29));
      EXPECT_TRUE(g.Shows(kNum, 11, 420, 16, 42, 30));
    } else {
      EXPECT_TRUE(g.Shows(kYakuLogo, c.cpu_category, 240, 16, 351, 28));
    }
    if (c.player_category == 10) {
      EXPECT_TRUE(g.Shows(kMark, 3, 240, 48, 179, 29));
      EXPECT_TRUE(g.Shows(kNum, 0, 420, 48, 42, 30));
    } else {
      EXPECT_TRUE(g.Shows(kYakuLogo, c.player_category, 240, 48, 351, 28));
    }
    EXPECT_TRUE(g.Shows(kButton, 5, kButton1X, kButtonY, kButtonSize, kButtonSize));
  }
}

// Coins stand 30 pixels apart in a row and rows 24 apart. The opponent's hand fills leftwards and
// down: coin n, from 0, is at (562 - 30 * (n % 5), 127 + 24 * (n / 5)), so the twentieth, n = 19,
// is at (442, 199). The player's hand grows upwards from 352, and the bets fill rightwards from
// 272.
TEST(Coins, PilesStandInRowsOfFive) {
  struct Case {
    int count;
    std::vector<std::pair<int, int>> opp_hand, player_hand, opp_bet, player_bet;  // coins that must show
  } cases[] = {
      {0, {}, {}, {}, {}},
      {1, {{562, 127}}, {{562, 352}}, {{272, 187}}, {{272, 292}}},
      {5, {{442, 127}}, {{442, 352}}, {{392, 187}}, {{392, 292}}},
      {6, {{562, 151}}, {{562, 328}}, {{272, 211}}, {{272, 268}}},
      {10, {{442, 151}}, {{442, 328}}, {{392, 211}}, {{392, 268}}},
      {20, {{442, 199}}, {{442, 280}}, {{392, 259}}, {{392, 220}}},
  };
  for (const auto& c : cases) {
    Game g;
    g.Step();
    g.ClickNow(1, 1);
    GameState& s = g.mut();
    // One pile at a time, so the test sees each pile alone.
    for (int pile = 0; pile < 4; ++pile) {
      s.cpu_coins = pile == 0 ? c.count : 0;
      s.player_coins = pile == 1 ? c.count : 0;
      s.cpu_bet = pile == 2 ? c.count : 0;
      s.player_bet = pile == 3 ? c.count : 0;
      // Without this the coins of the pile drawn before would stay and be counted with the new
      // one.
      s.pot_dirty = 1;
      g.form->DrawCoins();
      // Read after DrawCoins, which moves the tick on; before it, this would be the previous
      // frame.
      const int f = s.coin_tick / 2;
      const auto& spots = pile == 0 ? c.opp_hand : pile == 1 ? c.player_hand : pile == 2 ? c.opp_bet : c.player_bet;
      for (auto [x, y] : spots) EXPECT_TRUE(g.Shows(kCoin, f, x, y, 20, 20)) << c.count << " coins, pile " << pile << " at " << x << "," << y;
      // A coin is 20 x 20, so 400 pixels of its frame's colour. The area holds all four piles, so
      // the total shows that no coin is missing, doubled or overlapped: 20 coins make 8000.
      int drawn = 0;
      for (int y = 127; y < 380; ++y)
        for (int x = 272; x < 590; ++x) drawn += g.Pixel(x, y) == FrameColour(kCoin, f);
      EXPECT_EQ(drawn, c.count * 400) << c.count << " coins, pile " << pile;
    }
  }
}

TEST(Coins, FrameSequenceFromProgramStartAndAShrinkingPile) {
  Game g;
  std::vector<int> frames;
  for (int i = 0; i < 22; ++i) {
    g.form->DrawCoins();
    frames.push_back(g.s().coin_tick / 2);
  }
  // Ten frames, two calls each, but frame 0 comes only once at the start: the tick is already 1 at
  // the first reading. Ticks 2 and 3 give frame 1, 18 and 19 give 9, then it wraps to 0.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 0, 0, 1}));
  GameState& s = g.mut();
  // Seven coins reach into the second row. With two left, the third at (502, 127) and the sixth at
  // (562, 151) are surplus, one in each row.
  s.cpu_coins = 7;
  g.form->DrawCoins();
  s.cpu_coins = 2;
  g.form->DrawCoins();
  EXPECT_NE(g.Pixel(502, 127), kTablePixel) << "without pot_dirty the old coins stay";
  s.pot_dirty = 1;
  g.form->DrawCoins();
  EXPECT_EQ(g.Pixel(502, 127), kTablePixel) << "the surplus coin is gone";
  EXPECT_EQ(g.Pixel(562, 151), kTablePixel);
  // The flag works once: DrawCoins clears it after wiping the old piles.
  EXPECT_EQ(s.pot_dirty, 0);
}

TEST(Table, RepaintRestoresTheTableInPhasesThreeToFive) {
  Game g;
  ASSERT_TRUE(g.ToExchange());
  // Black out the window behind the game's back, so whatever shows afterwards must come from the
  // repaint.
  g.form->Canvas().Brush.Color = 0;
  g.form->Canvas().FillRect({0, 0, kClientWidth, kClientHeight});
  Expose(g);
  EXPECT_EQ(g.Pixel(60, 175), kFaceBoxPixel);
  EXPECT_TRUE(g.Shows(kButton, 0, kButton1X, kButtonY, kButtonSize, kButtonSize));
  EXPECT_EQ(g.Pixel(0, 0), kTablePixel);
}
