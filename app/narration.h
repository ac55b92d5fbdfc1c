// The narration: a short line in the edition's language for each thing that
// happens at the table, for a player who cannot see it (a screen reader in the
// browser, `tamoril --narrate | espeak-ng` on the desktop). It watches the game
// state from outside, as a trace does: after every handled press and every idle
// call it compares the state with the one it saw before and says what changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/Targets.h"
#include "platform/language.h"

namespace tamoril {

class Narrator {
 public:
  explicit Narrator(plat::Language language) : language_(language) {}

  // The lines for what changed since the last call (none on the first).
  std::vector<std::string> Observe(const GameState& s);
  // The name of a target as the focus says it ("Card 2, king of spades").
  std::string FocusLine(targets::Target t, const GameState& s) const;
  // The sound switched off or on by its key.
  std::string MuteLine(bool muted) const;
  // The deck switched by its key: four colours or the classic two.
  std::string DeckLine(bool four_colour) const;
  // A card code 0..51 by name ("ace of hearts").
  std::string CardName(std::int32_t code) const;
  // A hand's result record named ("one pair", "no pair, king of spades high").
  std::string HandName(const std::int32_t* result) const;

 private:
  bool ja() const { return language_ == plat::Language::Japanese; }
  std::string Cards(const std::int32_t* five) const;
  std::string Coins(std::int32_t n) const;
  std::string Stacks(const GameState& s) const;
  // A raise or a call of one side, with its bet and the coins it has left.
  std::string BetLine(bool player, bool call, std::int32_t bet, std::int32_t coins) const;

  plat::Language language_;
  std::optional<GameState> seen_;
};

}  // namespace tamoril
