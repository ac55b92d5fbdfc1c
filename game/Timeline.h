// The round's animations and the opponent's scripts as timelines: the tick on
// which each of them does something, and the waits that pace the ticks. A tick
// is one idle call of a round (Wait(kFrameWaitMs) and the steps after it); each
// animation or script counts its own ticks (`anim_tick` for the deal and the
// exchange, `cpu_tick` for the opponent) from 1 on its first tick.
//
// The steps in Unit1.cpp test these numbers exactly as written here (==, <=,
// >=, >); the comment of each says which test it is.
#pragma once

#include <cstdint>

// Waits, in milliseconds.
constexpr std::uint32_t kFrameWaitMs = 50;        // one tick of a round
constexpr std::uint32_t kPromptWaitMs = 800;      // between blinks of the title prompt
constexpr std::uint32_t kFirstLogoWaitMs = 100;   // title background, then the first logo
constexpr std::uint32_t kSecondLogoWaitMs = 160;  // first logo, then the second
constexpr std::uint32_t kEndPictureWaitMs = 1024; // GameOver: before the end picture, and after it

// DealStep (`anim_tick`).
//   1-4    both rows wiped, the backs fly in (W_haifu on tick 1)
//   5-11   nothing
//   12-17  the player's cards face up
//   18-27  the same, then one sort comparison per tick over both hands
//   ...34  a pause once sorted; on tick 34 the exchange opens
constexpr std::int32_t kDealFlyInLast = 4;      // anim_tick <= : the fly-in
constexpr std::int32_t kDealPauseLast = 11;     // anim_tick <= : nothing drawn
constexpr std::int32_t kDealSortFirst = 18;     // anim_tick >= : a sort comparison per tick
constexpr std::int32_t kDealEnd = 34;           // anim_tick >= (once sorted): phase 3

// DrawStep, the exchange (`anim_tick`).
//   1-4    the marked cards slide out to the left
//   5-8    backs stand in for them; the replacements are taken from the deck
//   9-15   nothing
//   16-21  the player's cards face up
//   22-31  the same, then one sort comparison per tick over the player's hand
//   ...38  a pause once sorted; on tick 38 the ante and phase 4
constexpr std::int32_t kExchangeSlideOutLast = 4;  // anim_tick <=
constexpr std::int32_t kExchangeReplaceLast = 8;   // anim_tick <=
constexpr std::int32_t kExchangePauseLast = 15;    // anim_tick <=
constexpr std::int32_t kExchangeSortFirst = 22;    // anim_tick >=
constexpr std::int32_t kExchangeEnd = 38;          // anim_tick >= (once sorted)

// RaiseStep (`cpu_tick`): on tick 10 a face and a clip, after tick 20 the raise.
constexpr std::int32_t kRaiseFaceTick = 10;  // cpu_tick ==
constexpr std::int32_t kRaiseLastTick = 20;  // cpu_tick > : the opponent raises, back to waiting

// ShowdownStep (`cpu_tick`).
//   1      the bets are evened
//   8      W_shoubu, the laughing face drawn
//   9-21   the face alternates kFaceRest and kFaceLaugh every second tick (talking)
//   23     back to rest
//   32     the settlement: the pots go to the winner, a face and a clip, phase 5
//   33-    the face bobs with its raised partner every third tick
//   44     the buttons take presses again (or the game is decided)
constexpr std::int32_t kShowdownEvenTick = 1;    // cpu_tick ==
constexpr std::int32_t kShowdownCallTick = 8;    // cpu_tick ==
constexpr std::int32_t kShowdownTalkFirst = 9;   // cpu_tick >=
constexpr std::int32_t kShowdownTalkLast = 21;   // cpu_tick <=
constexpr std::int32_t kShowdownRestTick = 23;   // cpu_tick ==
constexpr std::int32_t kShowdownSettleTick = 32; // cpu_tick == ; the bob runs while cpu_tick >
constexpr std::int32_t kShowdownEnd = 44;        // cpu_tick >=

// FoldStep (`cpu_tick`): W_bet on tick 1, the opponent takes the pots on tick 4,
// after tick 22 the next round (or the game is decided).
constexpr std::int32_t kFoldBetTick = 1;     // cpu_tick ==
constexpr std::int32_t kFoldSettleTick = 4;  // cpu_tick ==
constexpr std::int32_t kFoldLastTick = 22;   // cpu_tick >

// IdleFace (`cpu_tick`): a blink shows for more than 3 ticks; every 11 ticks the
// opponent may blink again.
constexpr std::int32_t kBlinkLastTick = 3;   // cpu_tick > : the blink ends
constexpr std::int32_t kBlinkEveryTick = 10; // cpu_tick > : a new chance to blink, the count starts again
