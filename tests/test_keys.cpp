// Play without a mouse: the targets a press can reach in each phase, where a
// key presses them (inside the box that takes the press), and how the keys
// move the focus and choose what to press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys.h"
#include "game/TableLayout.h"
#include "game/Targets.h"
#include "platform/backend.h"

namespace {

using targets::Target;
using Kind = tamoril::KeyAction::Kind;
namespace k = plat::keys;

// Fields not named here are zero, so no card is marked. The defaults describe an open table with
// the opponent waiting, and both sides hold coins so that a betting state offers the bet button
// unless a case takes them away.
GameState InPhase(std::int32_t phase, std::int32_t input_open = 1, std::int32_t cpu_step = kCpuWaiting) {
  GameState s{};
  s.phase = phase;
  s.input_open = input_open;
  s.cpu_step = cpu_step;
  s.cpu_coins = 5;
  s.player_coins = 5;
  return s;
}

// The order matters as well as the content: whole vectors are compared, and the arrow keys step
// through the targets in this sequence.
const std::vector<Target> kExchangeTargets = {Target::kCard1, Target::kCard2, Target::kCard3,
                                              Target::kCard4, Target::kCard5, Target::kExchange};
const std::vector<Target> kBetTargets = {Target::kBet, Target::kShowdown, Target::kFold};

TEST(Targets, WhatAPressReachesInEachPhase) {
  GameState no_coins = InPhase(kPhaseBetting);
  // Emptying the opponent's side alone is enough to remove the bet button; the player still has 5
  // coins.
  no_coins.cpu_coins = 0;
  const struct {
    const char* what;
    GameState s;
    std::vector<Target> expected;
  } cases[] = {
      {"before the title", InPhase(kPhaseBeforeTitle), {}},
      {"title", InPhase(kPhaseTitle, 0), {Target::kAnywhere}},
      {"deal", InPhase(kPhaseDeal, 0), {}},
      {"exchange", InPhase(kPhaseExchange), kExchangeTargets},
      {"exchange animation", InPhase(kPhaseExchange, 0), {}},
      {"betting, the dog waits", InPhase(kPhaseBetting), kBetTargets},
      {"betting, judged and refused", InPhase(kPhaseBetting, 1, kCpuJudged), kBetTargets},
      {"betting, no bet button without coins", no_coins, {Target::kShowdown, Target::kFold}},
      {"betting, the dog raises", InPhase(kPhaseBetting, 1, kCpuRaiseRunning), {}},
      {"betting, input closed", InPhase(kPhaseBetting, 0), {}},
      {"result", InPhase(kPhaseResult), {Target::kNextRound}},
      {"result, showdown still running", InPhase(kPhaseResult, 0), {}},
      {"decided", InPhase(kPhaseDecided), {}},
      {"end picture showing", InPhase(kPhaseEndPicture), {}},
      {"end picture waiting", InPhase(kPhaseEndWaiting), {Target::kAnywhere}},
  };
  for (const auto& c : cases) EXPECT_EQ(targets::Pressable(c.s), c.expected) << c.what;
}

// Each target's centre lies in the box the game's press handler takes for it
// (so a key does what a click on the picture does), for a card in both rows.
TEST(Targets, CentresLieInsideThePressBoxes) {
  using namespace layout;
  GameState s = InPhase(kPhaseExchange);
  for (int marked = 0; marked < 2; ++marked) {
    for (int c = 0; c < 5; ++c) {
      // Marks from earlier turns stay set, so the second pass ends with all five cards marked.
      // Marking changes the row a card is drawn in, and its centre must still fall inside the same
      // press box.
      s.discard_mark[c] = marked;
      const targets::Point p = targets::Centre(targets::Card(c), s);
      EXPECT_TRUE(kCardPressLeft < p.x && p.x < kCardPressRight && kCardPressTop < p.y && p.y < kCardPressBottom);
      // Four split positions make five columns, and an x equal to a split belongs to the column on
      // its right. A centre left of the first split is column 0; one at or past the last is column
      // 4.
      const int column = p.x < kCardColumnSplit[0] ? 0 : p.x < kCardColumnSplit[1] ? 1 : p.x < kCardColumnSplit[2] ? 2
                         : p.x < kCardColumnSplit[3] ? 3 : 4;
      EXPECT_EQ(column, c);
      const plat::TRect box = targets::Box(targets::Card(c), s);
      EXPECT_EQ(box.Top, marked ? kMarkedRowY : kPlayerRowY);
    }
  }
  // The state stays in the exchange phase for the rest of the test. Centre still has to answer for
  // the betting and next-round buttons, which that phase does not offer.
  const targets::Point x = targets::Centre(Target::kExchange, s);
  EXPECT_TRUE(kExchangePressLeft < x.x && x.x < kExchangePressRight && kExchangePressTop < x.y &&
              x.y < kExchangePressBottom);
  auto in_band = [](targets::Point p) { return p.y >= kPressTop && p.y <= kPressBottom; };
  const targets::Point bet = targets::Centre(Target::kBet, s), show = targets::Centre(Target::kShowdown, s),
                       fold = targets::Centre(Target::kFold, s), next = targets::Centre(Target::kNextRound, s);
  // The three betting buttons divide one band without overlap: each upper bound is inclusive and
  // the next button starts strictly past it, so a centre on kBetLastX would count as the bet and
  // not as the showdown.
  EXPECT_TRUE(in_band(bet) && bet.x >= kBetPressLeft && bet.x <= kBetLastX);
  EXPECT_TRUE(in_band(show) && show.x > kBetLastX && show.x <= kShowdownLastX);
  EXPECT_TRUE(in_band(fold) && fold.x > kShowdownLastX && fold.x <= kBetPressRight);
  EXPECT_TRUE(in_band(next) && next.x >= kButton1X && next.x <= kNextRoundLastX);
}

// One key press and the action it must give. A default-made action means that the key does
// nothing.
struct Step {
  std::uint32_t key;
  bool shift;
  tamoril::KeyAction expected;
};

// One FocusKeys object takes all the steps, so each step starts from the focus the previous one
// left, while a new call starts afresh. The game state is constant: a reported press does not
// carry the game on to another phase.
void Play(const GameState& s, const std::vector<Step>& steps, const char* what) {
  tamoril::FocusKeys keys;
  EXPECT_FALSE(keys.Shown());
  int n = 0;
  for (const Step& st : steps) {
    EXPECT_EQ(keys.OnKey(st.key, st.shift, s), st.expected) << what << ", key " << n;
    // Holds even after a key that gives no action: the focus becomes visible on the first step,
    // whatever it was.
    EXPECT_TRUE(keys.Shown());
    ++n;
  }
}

// The focus starts on the first card, so Left goes from index 0 round to index 5, the exchange
// button, and Right returns to index 0. Later, 4 moves the focus as well as pressing, which is why
// the following Right lands on card 5 and the pad's A presses that card.
TEST(FocusKeys, MovesWrapAndPressTheFocus) {
  Play(InPhase(kPhaseExchange),
       {{k::kLeft, false, {Kind::kMove, Target::kExchange}},   // from the first, wrapping back
        {k::kRight, false, {Kind::kMove, Target::kCard1}},     // and forward again
        {k::kTab, false, {Kind::kMove, Target::kCard2}},
        {k::kTab, true, {Kind::kMove, Target::kCard1}},        // Shift+Tab
        {k::kDown, false, {Kind::kMove, Target::kCard2}},
        {k::kUp, false, {Kind::kMove, Target::kCard1}},
        {k::kEnter, false, {Kind::kPress, Target::kCard1}},
        {' ', false, {Kind::kPress, Target::kCard1}},
        {'4', false, {Kind::kPress, Target::kCard4}},          // a digit presses and focuses
        {k::kRight, false, {Kind::kMove, Target::kCard5}},
        {k::kPadA, false, {Kind::kPress, Target::kCard5}},
        {'x', false, {Kind::kPress, Target::kExchange}}},
       "exchange");
}

// A letter or digit counts only while its target can be pressed: r does nothing at the exchange
// but presses the bet button at the betting. The digits 0 and 6 lie just outside the card keys 1
// to 5.
TEST(FocusKeys, KeysForTargetsThatTakeNoPressDoNothing) {
  const tamoril::KeyAction none{};
  Play(InPhase(kPhaseExchange),
       {{'r', false, none}, {'s', false, none}, {'f', false, none}, {'n', false, none}, {'6', false, none},
        {'0', false, none}, {k::kPadStart, false, none}, {k::kEscape, false, none}, {'q', false, none}},
       "exchange");
  Play(InPhase(kPhaseBetting),
       {{'x', false, none}, {'1', false, none}, {'n', false, none}, {'r', false, {Kind::kPress, Target::kBet}},
        {'s', false, {Kind::kPress, Target::kShowdown}}, {'f', false, {Kind::kPress, Target::kFold}}},
       "betting");
  // While the dog plays nothing is pressed, not even the focus.
  Play(InPhase(kPhaseBetting, 0, kCpuRaiseRunning),
       {{k::kRight, false, none}, {k::kEnter, false, none}, {'r', false, none}}, "the dog's turn");
  // With a single target, Right wraps onto the same button and is still reported as a move.
  Play(InPhase(kPhaseResult),
       {{'r', false, none}, {'n', false, {Kind::kPress, Target::kNextRound}},
        {k::kRight, false, {Kind::kMove, Target::kNextRound}}},
       "result");
}

// The only target here is the whole picture, so Enter presses it without any move beforehand,
// while card and exchange keys find nothing to press.
TEST(FocusKeys, TitleAndEndPictureTakeEnterSpaceAndStart) {
  for (const std::int32_t phase : {kPhaseTitle, kPhaseEndWaiting})
    Play(InPhase(phase),
         {{'1', false, {}}, {'x', false, {}},
          {k::kEnter, false, {Kind::kPress, Target::kAnywhere}},
          {' ', false, {Kind::kPress, Target::kAnywhere}},
          {k::kPadA, false, {Kind::kPress, Target::kAnywhere}},
          {k::kPadStart, false, {Kind::kPress, Target::kAnywhere}}},
         "title or end picture");
  // Start presses nothing at the table.
  Play(InPhase(kPhaseResult), {{k::kPadStart, false, {}}}, "result");
}

TEST(FocusKeys, MuteWorksAnywhereAndTheFocusFollowsThePhase) {
  tamoril::FocusKeys keys;
  EXPECT_EQ(keys.OnKey('m', false, InPhase(kPhaseDeal, 0)), tamoril::KeyAction{Kind::kMute});
  // The deal offers no target, so there is no focus to give; callers must handle the empty value.
  EXPECT_EQ(keys.Focus(InPhase(kPhaseDeal, 0)), std::nullopt);
  // Leaves the focus on the last exchange target, which the betting does not have, to set up the
  // check below.
  EXPECT_EQ(keys.OnKey(k::kLeft, false, InPhase(kPhaseExchange)), (tamoril::KeyAction{Kind::kMove, Target::kExchange}));
  // The exchange button is gone at the betting: the focus goes to the first button.
  EXPECT_EQ(keys.Focus(InPhase(kPhaseBetting)), Target::kBet);
  keys.Hide();
  EXPECT_FALSE(keys.Shown());
}

// C switches the deck in every phase, even where no press reaches anything,
// and leaves the focus where it was.
TEST(FocusKeys, DeckKeyWorksInEveryPhaseAndKeepsTheFocus) {
  for (const std::int32_t phase :
       {kPhaseBeforeTitle, kPhaseTitle, kPhaseDeal, kPhaseExchange, kPhaseBetting, kPhaseResult, kPhaseEndWaiting}) {
    SCOPED_TRACE(phase);
    tamoril::FocusKeys keys;
    // Read before the key so that both kinds of phase are covered by one comparison: empty where
    // nothing can be pressed, the first target elsewhere.
    const auto before = keys.Focus(InPhase(phase));
    EXPECT_EQ(keys.OnKey('c', false, InPhase(phase)), tamoril::KeyAction{Kind::kDeck});
    EXPECT_EQ(keys.Focus(InPhase(phase)), before);
    EXPECT_FALSE(keys.Shown()) << "a switch of the pictures, not a move of the focus";
  }
  tamoril::FocusKeys keys;
  // Moves the focus off its starting place first. Otherwise a deck key that reset the focus to the
  // first card would go unnoticed.
  ASSERT_EQ(keys.OnKey(k::kRight, false, InPhase(kPhaseExchange)), (tamoril::KeyAction{Kind::kMove, targets::Card(1)}));
  EXPECT_EQ(keys.OnKey('c', false, InPhase(kPhaseExchange)), tamoril::KeyAction{Kind::kDeck});
  EXPECT_EQ(keys.Focus(InPhase(kPhaseExchange)), targets::Card(1));
}

}  // namespace
