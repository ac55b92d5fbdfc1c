#include "game/Targets.h"

#include "game/TableLayout.h"

namespace targets {

using namespace layout;

std::vector<Target> Pressable(const GameState& s) {
  switch (s.phase) {
    case kPhaseTitle:
    case kPhaseEndWaiting:
      return {Target::kAnywhere};
    case kPhaseExchange:
      if (s.input_open != 1) return {};
      return {Target::kCard1, Target::kCard2, Target::kCard3, Target::kCard4, Target::kCard5, Target::kExchange};
    case kPhaseBetting: {
      if (s.input_open != 1 || !CpuWaitsForPlayer(s.cpu_step)) return {};
      std::vector<Target> t;
      if (s.cpu_coins > 0 && s.player_coins > 0) t.push_back(Target::kBet);
      t.push_back(Target::kShowdown);
      t.push_back(Target::kFold);
      return t;
    }
    case kPhaseResult:
      if (s.input_open != 1) return {};
      return {Target::kNextRound};
    default:
      return {};
  }
}

plat::TRect Box(Target t, const GameState& s) {
  if (const int k = CardIndex(t); k >= 0) {
    const int y = s.discard_mark[k] == 1 ? kMarkedRowY : kPlayerRowY;
    return {CardX(k), y, CardX(k) + kCardWidth, y + kCardHeight};
  }
  auto button = [](int x) { return plat::TRect{x, kButtonY, x + kButtonSize, kButtonY + kButtonSize}; };
  switch (t) {
    case Target::kExchange:
    case Target::kBet:
    case Target::kNextRound:
      return button(kButton1X);
    case Target::kShowdown:
      return button(kButton2X);
    case Target::kFold:
      return button(kButton3X);
    default:
      return {0, 0, kClientWidth, kClientHeight};
  }
}

Point Centre(Target t, const GameState& s) {
  const plat::TRect b = Box(t, s);
  return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

}  // namespace targets
