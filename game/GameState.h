// The whole state of a game: one block of 100 signed 32-bit integers, each
// element or run under its own name at its own index. Every game method reads
// and writes it directly. Besides it the window keeps only its components and
// the pseudo-random generator (TForm1::rng_), which is not part of the block.
//
// Below the block: names for the values that `phase`, `cpu_step` and `face`
// take. The fields stay plain integers (tools and traces see the numbers); the
// names are for the code that reads and writes them.
#pragma once

#include <cstddef>
#include <cstdint>

struct GameState {
  std::int32_t deck[52];          // 0-51: card codes, at the places named below the block
  std::int32_t discard_mark[5];   // 52-56: player's card k marked for exchange
  std::int32_t eval_hand[5];      // 57-61: the five cards handed to EvaluateHand
  std::int32_t phase;             // 62: a Phase
  std::int32_t pot_dirty;         // 63
  std::int32_t dealing;           // 64
  std::int32_t drawing;           // 65
  std::int32_t sort_done;         // 66
  std::int32_t cpu_step;          // 67: a CpuStep
  std::int32_t input_open;        // 68
  std::int32_t unused_69;         // 69: never read or written
  std::int32_t unused_70;         // 70: never read or written
  std::int32_t prompt_toggle;     // 71
  std::int32_t coin_tick;         // 72
  std::int32_t next_card;         // 73
  std::int32_t cpu_tick;          // 74
  std::int32_t face;              // 75: a Face, the one a table redraw shows
  std::int32_t anim_tick;         // 76
  std::int32_t cpu_coins;         // 77
  std::int32_t cpu_bet;           // 78
  std::int32_t player_coins;      // 79
  std::int32_t player_bet;        // 80
  std::int32_t sort_j;            // 81
  std::int32_t sort_i;            // 82
  std::int32_t card_y;            // 83: y of the player's card last placed (DrawTable leaves it for the deal)
  std::int32_t eval_result[5];    // 84-88: category, flush_suit, rank_sum, high_card, made_value
  std::int32_t cpu_result[5];     // 89-93: the same for the opponent's hand
  std::int32_t player_result[5];  // 94-98: the same for the player's hand
  std::int32_t player_wins;       // 99

  // The block viewed as 100 integers, index as above.
  std::int32_t* data() { return deck; }
  const std::int32_t* data() const { return deck; }
  static constexpr std::size_t size() { return 100; }
};

// The deck's places after the shuffle: each hand is five cards in a row from
// its first place. The player's replacements are taken one by one from
// kReplacementsAt on (`next_card` is the place of the last card taken); the
// opponent's reserve hand is never dealt, only swapped in.
constexpr std::int32_t kHandSize = 5;
constexpr std::int32_t kCpuHandAt = 0;        // the opponent's five
constexpr std::int32_t kPlayerHandAt = 5;     // the player's five; card k pairs with discard_mark[k]
constexpr std::int32_t kReplacementsAt = 10;  // the cards the exchange takes, in order
constexpr std::int32_t kReserveHandAt = 20;   // the opponent's reserve five
static_assert(kPlayerHandAt == kCpuHandAt + kHandSize && kReplacementsAt == kPlayerHandAt + kHandSize);
static_assert(kReserveHandAt >= kReplacementsAt + kHandSize, "five replacements never reach the reserve");

// How many of the player's cards are marked for exchange (a mark is 0 or 1).
constexpr std::int32_t MarkedCount(const GameState& s) {
  std::int32_t marks = 0;
  for (std::int32_t k = 0; k < kHandSize; ++k) marks += s.discard_mark[k] == 1;
  return marks;
}

// Coins: each side's at the start of a game; a bet is one coin, or two when
// it answers a raise.
constexpr std::int32_t kCoinsAtStart = 10;
constexpr std::int32_t kStake = 1;
constexpr std::int32_t kRaisedStake = 2;

// The values of `phase`: what the game is doing, and so what an idle tick, a
// press and a repaint do (see TForm1::ApplicationEvents1Idle, FormMouseDown,
// FormPaint).
enum Phase : std::int32_t {
  kPhaseBeforeTitle = 0,  // window created or back from the end picture; the next idle call shows the title
  kPhaseTitle = 1,        // the title, prompt blinking; any press starts a game
  kPhaseDeal = 2,         // the deal animation; presses do nothing, a repaint draws nothing
  kPhaseExchange = 3,     // the player marks cards and presses exchange (or keeps all five)
  kPhaseBetting = 4,      // bet, showdown or fold; the opponent's scripts run here
  kPhaseResult = 5,       // both hands shown with their names; the next-round button
  kPhaseDecided = 6,      // a side has no coins; the next idle call runs GameOver
  kPhaseEndPicture = 7,   // GameOver is showing the end picture (inside its waits)
  kPhaseEndWaiting = 8,   // the end picture waits for a press, which goes back to the title
};

// The values of `cpu_step`, the opponent's script selector. The idle tick runs
// the script of the value's decade: RaiseStep below 10, ShowdownStep from 10 to
// 19, FoldStep from 20 to 29, IdleFace from 30 on. A script turns its
// "requested" value into "running" on its first tick.
enum CpuStep : std::int32_t {
  kCpuRaiseRequested = 0,      // the player bet and the opponent raises
  kCpuRaiseRunning = 1,
  kCpuShowdownRequested = 10,  // the player called the showdown, or the opponent calls a bet
  kCpuShowdownRunning = 11,
  kCpuFoldRequested = 20,      // the player folded
  kCpuFoldRunning = 21,
  kCpuIdleFrom = 30,           // from here on no script runs: the opponent only blinks
  kCpuJudged = 90,             // the hands were judged by a bet press that was then refused
  kCpuWaiting = 99,            // waiting for the player
};
// The idle tick dispatches on the decade of `cpu_step`.
constexpr std::int32_t kCpuStepDecade = 10;
// 90 and 99 alike (the waiting decade): the opponent waits for the player, and
// the betting buttons take presses.
constexpr bool CpuWaitsForPlayer(std::int32_t cpu_step) {
  return cpu_step / kCpuStepDecade == kCpuWaiting / kCpuStepDecade;
}
static_assert(kCpuJudged / kCpuStepDecade == kCpuWaiting / kCpuStepDecade);

// The values of `face`: the frames of the `kao` strip, the opponent's faces.
// Two kinds of pairs animate it:
// - kFaceLaugh is kFaceRest with the mouth open: the showdown call alternates
//   the two while the opponent speaks;
// - kFaceLaughUp, kFaceSmugUp and kFaceDelightUp are kFaceLaugh, kFaceSmug and
//   kFaceDelight with the whole head 10 pixels higher: after the settlement the
//   showdown alternates each with its partner to make the head bob.
enum Face : std::int32_t {
  kFaceRest = 0,        // eyes open, mouth closed: the neutral face
  kFaceBlink = 1,       // eyes closed
  kFaceLaugh = 2,       // kFaceRest with the mouth open, tongue showing
  kFaceLaughUp = 3,     // kFaceLaugh, head raised
  kFaceSmug = 4,        // eyes squeezed shut
  kFaceSmugUp = 5,      // kFaceSmug, head raised
  kFaceStartled = 6,    // small dot eyes
  kFaceSly = 7,         // half-closed eyes looking aside
  kFaceGoofy = 8,       // tongue hanging out
  kFaceDelight = 9,     // happy closed eyes
  kFaceDelightUp = 10,  // kFaceDelight, head raised
  kFaceShocked = 11,    // wide eyes
  kFaceWail = 12,       // flat eyes, mouth wide open
};
constexpr int kFaceCount = 13;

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
