// What a press can reach at this moment, and where: the places on the table
// that take presses, by name, derived from the game state and the table's
// press boxes. A keyboard or a controller presses a target by pressing the
// mouse at its centre, so it does exactly what a click there does.
#pragma once

#include <vector>

#include "game/GameState.h"
#include "platform/graphics.h"

namespace targets {

enum class Target {
  kAnywhere,  // the title or the end picture: a press anywhere goes on
  kCard1, kCard2, kCard3, kCard4, kCard5,  // the player's cards, left to right
  kExchange,  // the exchange button, whichever picture it shows (exchange, keep all)
  // The bet button: a bet of one coin, or two when it answers the opponent's
  // raise. Its picture says 上乗せ (raise), and so the player hears it named,
  // and presses it by R: the code calls it bet throughout.
  kBet,
  kShowdown,
  kFold,
  kNextRound,
};

// The player's card k (0..4) as a target.
constexpr Target Card(int k) { return Target(int(Target::kCard1) + k); }
// The card's index 0..4, or -1 for a target that is no card.
constexpr int CardIndex(Target t) {
  return t >= Target::kCard1 && t <= Target::kCard5 ? int(t) - int(Target::kCard1) : -1;
}

// The targets a press would reach now, in the table's reading order (left to
// right). Empty while the game takes no press (a deal, the opponent's turn).
// The bet button counts only while it is shown (both sides have coins).
std::vector<Target> Pressable(const GameState& s);

// The picture that stands for the target, where a focus ring goes round it
// (a marked card stands lower); the whole window for kAnywhere.
plat::TRect Box(Target t, const GameState& s);

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The point a press on the target goes to: the centre of its box, which lies
// inside the box that takes its presses.
Point Centre(Target t, const GameState& s);

}  // namespace targets
