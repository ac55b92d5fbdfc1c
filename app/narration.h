// The narration: a short line in the edition's language for each thing that
// happens at the table, for a player who cannot see it (the system's speech
// service or screen reader on the desktop, a live region in the browser, or
// `tamoril --narrate=lines` on standard output). It watches the game state
// from outside, as a trace does: after every handled press and every idle call
// it compares the state with the one it saw before and says what changed.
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
  // The narration switched off or on by its key.
  std::string NarrationLine(bool on) const;
  // Where things stand now: the phase, the player's cards and what they
  // make, both sides' coins and bets, and what a press reaches.
  std::string TableLine(const GameState& s) const;
  // A card code 0..51 by name ("ace of hearts").
  std::string CardName(std::int32_t code) const;
  // What five cards make, in the house rules' words ("one pair of eights",
  // "a flush in hearts", "no pair, king high").
  std::string HandName(const std::int32_t* five) const;
  // What decided a showdown between two hands ("the higher pair: kings
  // against nines"); the player's hand won when `player_wins` is 1.
  std::string Decider(const std::int32_t* cpu_five, const std::int32_t* player_five, std::int32_t player_wins) const;

 private:
  bool ja() const { return language_ == plat::Language::Japanese; }
  std::string Cards(const std::int32_t* five) const;
  std::string Coins(std::int32_t n) const;
  std::string Stacks(const GameState& s) const;
  // A raise or a call of one side, with its bet and the coins it has left.
  std::string BetLine(bool player, bool call, std::int32_t bet, std::int32_t coins) const;

  // One row of what the narration watches: when `changed` holds between the
  // state seen before and the state now, `say` adds its lines.
  struct Row {
    bool (*changed)(const GameState& was, const GameState& now);
    void (*say)(const Narrator& n, const GameState& was, const GameState& now, std::vector<std::string>& out);
  };
  static const Row kRows[];

  plat::Language language_;
  std::optional<GameState> seen_;
};

}  // namespace tamoril
