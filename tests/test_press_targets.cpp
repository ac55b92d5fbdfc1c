// What a press can reach (targets::Pressable, which the keys and the focus
// ring go by) against what the game's press handler does: in every phase,
// with every value of the flags it reads, a press at a target's centre moves
// the game exactly when the description says that target takes a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/Targets.h"
#include "support/fixture.h"

namespace {

using targets::Target;
using testing_support::Game;

constexpr Target kAllTargets[] = {Target::kAnywhere, Target::kCard1,    Target::kCard2,    Target::kCard3,
                                  Target::kCard4,    Target::kCard5,    Target::kExchange, Target::kBet,
                                  Target::kShowdown, Target::kFold,     Target::kNextRound};

// Every phase, and a value of each of the opponent's steps (requested,
// running, idle, judged, waiting).
constexpr std::int32_t kPhases[] = {kPhaseBeforeTitle, kPhaseTitle,     kPhaseDeal,       kPhaseExchange, kPhaseBetting,
                                    kPhaseResult,      kPhaseDecided,   kPhaseEndPicture, kPhaseEndWaiting};
constexpr std::int32_t kCpuSteps[] = {kCpuRaiseRequested, kCpuRaiseRunning, kCpuShowdownRequested,
                                      kCpuShowdownRunning, kCpuFoldRequested, kCpuFoldRunning,
                                      kCpuIdleFrom,        kCpuJudged,        kCpuWaiting};
// The coins decide whether the bet button shows.
constexpr struct {
  std::int32_t cpu, player;
} kCoins[] = {{5, 5}, {0, 5}, {5, 0}};

std::string Describe(const GameState& s) {
  return "phase " + std::to_string(s.phase) + ", input_open " + std::to_string(s.input_open) + ", cpu_step " +
         std::to_string(s.cpu_step) + ", coins " + std::to_string(s.cpu_coins) + "/" +
         std::to_string(s.player_coins) + ", card 2 marked " + std::to_string(s.discard_mark[1]);
}

// True when the press changed the game. A press on the bet button's place
// while the button is not shown still judges the hands (the opponent may
// swap in its reserve) and changes nothing else: that takes no press.
bool Moved(const GameState& before, const GameState& after) {
  GameState seen = after;
  if (after.cpu_step == kCpuJudged) {
    seen.cpu_step = before.cpu_step;
    std::copy_n(before.deck + kCpuHandAt, kHandSize, seen.deck + kCpuHandAt);
    std::copy_n(before.deck + kReserveHandAt, kHandSize, seen.deck + kReserveHandAt);
    std::copy_n(before.eval_hand, kHandSize, seen.eval_hand);
    std::copy_n(before.eval_result, kHandSize, seen.eval_result);
    std::copy_n(before.cpu_result, kHandSize, seen.cpu_result);
    std::copy_n(before.player_result, kHandSize, seen.player_result);
    seen.player_wins = before.player_wins;
  }
  return std::memcmp(&seen, &before, sizeof(GameState)) != 0;
}

TEST(PressTargets, APressAtACentreMovesTheGameExactlyWhenItsTargetTakesPresses) {
  Game g;
  const GameState dealt = g.s();  // a real shuffled deck, for the hands a bet judges
  for (const std::int32_t phase : kPhases)
    for (const std::int32_t input_open : {0, 1})
      for (const std::int32_t cpu_step : kCpuSteps)
        for (const auto coins : kCoins)
          for (const std::int32_t marked : {0, 1}) {
            GameState base = dealt;
            base.phase = phase;
            base.input_open = input_open;
            base.cpu_step = cpu_step;
            base.cpu_coins = coins.cpu;
            base.player_coins = coins.player;
            base.discard_mark[1] = marked;
            const std::vector<Target> pressable = targets::Pressable(base);
            const bool anywhere =
                std::find(pressable.begin(), pressable.end(), Target::kAnywhere) != pressable.end();
            for (const Target t : kAllTargets) {
              const targets::Point at = targets::Centre(t, base);
              // Several targets share a place (the first button is exchange,
              // bet or next round by phase): a press there reaches whichever
              // of them takes presses now.
              bool expected = anywhere;
              for (const Target p : pressable) expected = expected || targets::Centre(p, base) == at;
              g.mut() = base;
              g.ClickNow(at.x, at.y);
              const bool moved = Moved(base, g.s());
              EXPECT_EQ(moved, expected) << Describe(base) << ", a press at the centre of target " << int(t) << " ("
                                         << at.x << ", " << at.y << ")";
            }
          }
}

}  // namespace
