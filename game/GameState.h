// The whole state of a game: one block of 100 signed 32-bit integers, each
// element or run under its own name at its own index. Every game method reads
// and writes it directly; there are no other game variables.
#pragma once

#include <cstddef>
#include <cstdint>

struct GameState {
  std::int32_t deck[52];          // 0-51: card codes; 0-4 opponent, 5-9 player, 10-14 replacements, 20-24 reserve
  std::int32_t discard_mark[5];   // 52-56: player's card k marked for exchange
  std::int32_t eval_hand[5];      // 57-61: the five cards handed to EvaluateHand
  std::int32_t phase;             // 62
  std::int32_t pot_dirty;         // 63
  std::int32_t dealing;           // 64
  std::int32_t drawing;           // 65
  std::int32_t sort_done;         // 66
  std::int32_t cpu_step;          // 67
  std::int32_t input_open;        // 68
  std::int32_t unused_69;         // 69: never read or written
  std::int32_t unused_70;         // 70: never read or written
  std::int32_t prompt_toggle;     // 71
  std::int32_t coin_tick;         // 72
  std::int32_t next_card;         // 73
  std::int32_t cpu_tick;          // 74
  std::int32_t face;              // 75
  std::int32_t anim_tick;         // 76
  std::int32_t cpu_coins;         // 77
  std::int32_t cpu_bet;           // 78
  std::int32_t player_coins;      // 79
  std::int32_t player_bet;        // 80
  std::int32_t sort_j;            // 81
  std::int32_t sort_i;            // 82
  std::int32_t card_y;            // 83
  std::int32_t eval_result[5];    // 84-88: category, flush_suit, rank_sum, high_card, made_value
  std::int32_t cpu_result[5];     // 89-93: the same for the opponent's hand
  std::int32_t player_result[5];  // 94-98: the same for the player's hand
  std::int32_t player_wins;       // 99

  // The block viewed as 100 integers, index as above.
  std::int32_t* data() { return deck; }
  const std::int32_t* data() const { return deck; }
  static constexpr std::size_t size() { return 100; }
};

// Fields of a five-element result record.
enum ResultField { kCategory = 0, kFlushSuit = 1, kRankSum = 2, kHighCard = 3, kMadeValue = 4 };

#define GAMESTATE_AT(field, index) \
  static_assert(offsetof(GameState, field) == (index) * sizeof(std::int32_t), #field " moved")
GAMESTATE_AT(deck, 0);
GAMESTATE_AT(discard_mark, 52);
GAMESTATE_AT(eval_hand, 57);
GAMESTATE_AT(phase, 62);
GAMESTATE_AT(pot_dirty, 63);
GAMESTATE_AT(dealing, 64);
GAMESTATE_AT(drawing, 65);
GAMESTATE_AT(sort_done, 66);
GAMESTATE_AT(cpu_step, 67);
GAMESTATE_AT(input_open, 68);
GAMESTATE_AT(unused_69, 69);
GAMESTATE_AT(unused_70, 70);
GAMESTATE_AT(prompt_toggle, 71);
GAMESTATE_AT(coin_tick, 72);
GAMESTATE_AT(next_card, 73);
GAMESTATE_AT(cpu_tick, 74);
GAMESTATE_AT(face, 75);
GAMESTATE_AT(anim_tick, 76);
GAMESTATE_AT(cpu_coins, 77);
GAMESTATE_AT(cpu_bet, 78);
GAMESTATE_AT(player_coins, 79);
GAMESTATE_AT(player_bet, 80);
GAMESTATE_AT(sort_j, 81);
GAMESTATE_AT(sort_i, 82);
GAMESTATE_AT(card_y, 83);
GAMESTATE_AT(eval_result, 84);
GAMESTATE_AT(cpu_result, 89);
GAMESTATE_AT(player_result, 94);
GAMESTATE_AT(player_wins, 99);
#undef GAMESTATE_AT
static_assert(sizeof(GameState) == 400, "the game state is 100 integers");
