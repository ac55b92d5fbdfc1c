// The frame loop: the state right after creation, dispatch by phase, waits
// and the Done flag, on the headless backend.
#include <gtest/gtest.h>

#include <cstring>

#include "support/fixture.h"

using namespace testing_support;
using namespace layout;
using plat::TMouseButton;

TEST(Creation, StateRightAfterTheWindowIsCreated) {
  Game g;
  const GameState& s = g.s();
  EXPECT_EQ(s.phase, kPhaseBeforeTitle);
  EXPECT_EQ(s.cpu_step, kCpuWaiting);
  EXPECT_EQ(s.card_y, 331);
  EXPECT_EQ(s.next_card, 9);
  EXPECT_TRUE(IsPermutation(s));
  for (int i = 52; i < 100; ++i) {
    if (i == 62 || i == 67 || i == 73 || i == 83) continue;
    EXPECT_EQ(s.data()[i], 0) << "element " << i;
  }
  EXPECT_FALSE(g.form->Image1->Visible());
  EXPECT_FALSE(g.form->Image2->Visible());
  EXPECT_EQ(g.backend.Window().caption, "Tamoril");
  EXPECT_EQ(g.backend.Window().client_width, kClientWidth);
  EXPECT_EQ(g.backend.Window().client_height, kClientHeight);
}

TEST(FrameLoop, FirstIdleCallShowsTheTitleAndBlinks) {
  Game g;
  EXPECT_TRUE(g.Step());
  EXPECT_EQ(g.s().phase, kPhaseTitle);
  EXPECT_EQ(g.s().prompt_toggle, 1);
  // ShowTitle waits 100 + 160, the blink 800; each wait ends one reading past its length.
  EXPECT_EQ(g.backend.Elapsed(), 101u + 161u + 801u);
  ASSERT_FALSE(g.clips.empty());
  EXPECT_TRUE(g.clips[0].second == "W_start1" || g.clips[0].second == "W_start2");
}

TEST(FrameLoop, ClicksInPhasesWithoutAHandlerDoNothing) {
  for (auto button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    // kPhaseBeforeTitle: before the first idle call.
    Game g;
    GameState before = g.s();
    g.ClickNow(300, 300, button);
    EXPECT_EQ(0, std::memcmp(&before, &g.s(), sizeof before));
    // kPhaseDeal: during the deal.
    Game d;
    d.StepUntil([&] { return d.s().phase == kPhaseTitle; });
    d.Click(10, 10, button);
    d.Step();
    ASSERT_EQ(d.s().phase, kPhaseDeal);
    before = d.s();
    const auto clips = d.clips.size();
    d.ClickNow(440, 410, button);
    d.ClickNow(100, 350, button);
    EXPECT_EQ(0, std::memcmp(&before, &d.s(), sizeof before));
    EXPECT_EQ(clips, d.clips.size());
  }
}

TEST(FrameLoop, AnyButtonStartsAGameFromTheTitle) {
  for (auto button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    Game g;
    g.Step();
    g.ClickNow(5, 5, button);
    EXPECT_EQ(g.s().phase, kPhaseDeal);
    EXPECT_EQ(g.s().cpu_coins, 10);
    EXPECT_EQ(g.s().player_coins, 10);
  }
}

TEST(FrameLoop, AClickDuringTheBlinkWaitStartsTheRoundAndTheDealFollowsAfterOneFrameWait) {
  Game g;
  g.Step();  // title shown and first blink done
  const auto t0 = g.backend.Elapsed();
  g.backend.ClickAt(t0 + 300, 200, 200);
  g.Step();  // blink, the click inside the 800 ms wait, then the frame tick of the same call
  EXPECT_EQ(g.s().phase, kPhaseDeal);
  EXPECT_EQ(g.s().anim_tick, 1) << "the deal's first tick runs in the same idle call";
  // The rest of the 800 ms wait, then one 50 ms frame wait.
  EXPECT_EQ(g.backend.Elapsed(), t0 + 801 + 51);
}

TEST(FrameLoop, AClickDuringTheLogoWaitsStartsTheRoundInsideTheTitlesIdleCall) {
  Game g;
  g.backend.ClickAt(50, 200, 200);  // inside ShowTitle's 100 ms wait
  g.Step();
  EXPECT_EQ(g.s().phase, kPhaseDeal);
  // The title's remaining logo is not drawn on the new table (Title tests).
  EXPECT_EQ(g.Pixel(560, 415), kTablePixel);  // where the second logo's letters would be
  EXPECT_EQ(g.s().anim_tick, 1) << "the deal's first tick runs in the same idle call";
}

TEST(FrameLoop, WaitEndsOnlyPastItsLengthAcrossTheCounterWrap) {
  for (std::uint32_t start : {0u, 0xFFFFFFFFu - 20u, 0xFFFFFFFFu}) {
    Game g(0, start);
    const auto t0 = g.backend.Elapsed();
    g.form->Wait(50);
    EXPECT_EQ(g.backend.Elapsed() - t0, 51u) << "counter starting at " << start;
    const auto t1 = g.backend.Elapsed();
    g.form->Wait(0);
    EXPECT_EQ(g.backend.Elapsed() - t1, 1u);
  }
}

TEST(FrameLoop, WaitDispatchesEveryEventThatArrives) {
  Game g;
  g.Step();
  const auto t = g.backend.Elapsed();
  // Two clicks in one wait: the first starts the round, the second meets kPhaseDeal.
  g.backend.ClickAt(t + 10, 100, 100);
  g.backend.ClickAt(t + 20, 100, 100);
  g.form->Wait(50);
  EXPECT_EQ(g.s().phase, kPhaseDeal);
  EXPECT_EQ(g.backend.Elapsed(), t + 51);
}

TEST(FrameLoop, DoneIsTrueOnlyAfterGameOverAndTheEndPictureSleeps) {
  Game g;
  g.Step();
  EXPECT_EQ(g.app.IdleCalls(), 1u);
  // kPhaseEndWaiting: the idle handler returns at once and the loop sleeps until an event.
  g.mut().phase = kPhaseEndWaiting;
  const auto t = g.backend.Elapsed();
  g.backend.ClickAt(t + 5000, 1, 1);
  EXPECT_TRUE(g.Step());
  EXPECT_EQ(g.backend.Elapsed(), t + 5000) << "slept until the click";
  EXPECT_EQ(g.s().phase, kPhaseEndWaiting);
  g.Step();  // the click is dispatched
  EXPECT_EQ(g.s().phase, kPhaseTitle) << "back to the title, which the next idle call shows";
}

TEST(FrameLoop, ABetClickInsideAFrameWaitIsAnsweredByTheSameTick) {
  Game g;
  g.decks.push_back(MakeDeck({1, 2, 3, 4, 6}, {0, 13, 26, 39, 5}));
  g.form->ShuffleDeck();
  ASSERT_TRUE(g.ToExchange());
  ASSERT_TRUE(g.ToBetting());
  ASSERT_EQ(g.s().phase, kPhaseBetting);
  g.forced_randoms = {0};  // the opponent raises
  g.ClickButton(kButton1X);
  g.Step();
  EXPECT_EQ(g.s().cpu_step, kCpuRaiseRunning) << "RaiseStep ran in the tick whose wait took the click";
  EXPECT_EQ(g.s().cpu_tick, 1);
}

TEST(FrameLoop, ClosingDuringAWaitFinishesTheWaitAndTheIdleCall) {
  Game g;
  g.Step();
  const auto t = g.backend.Elapsed();
  g.backend.CloseAt(t + 100);
  EXPECT_FALSE(g.Step());
  EXPECT_TRUE(g.app.Terminated());
  EXPECT_EQ(g.backend.Elapsed(), t + 801) << "the blink wait ran to its end";
}
