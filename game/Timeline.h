// The round's animations, the opponent's scripts and the title's and game
// over's sequences, as tables that game/Script.h runs. A tick is one idle call
// of a round (Wait(kFrameWaitMs) and the steps after it); each script counts
// its own ticks from 1 on its first tick: `anim_tick` for the deal and the
// exchange, `cpu_tick` for the opponent. Each row runs on the ticks from its
// first to its last (kOn: on until the script ends); the rows of a tick run
// from the top, and a row that says kStop ends the tick's rows.
#pragma once

#include <cstdint>

#include "game/GameState.h"
#include "game/Script.h"
#include "game/TableLayout.h"
#include "game/Unit1.h"

// Waits, in milliseconds.
constexpr std::uint32_t kFrameWaitMs = 50;        // one tick of a round
constexpr std::uint32_t kPromptWaitMs = 800;      // between blinks of the title prompt
constexpr std::uint32_t kFirstLogoWaitMs = 100;   // title background, then the first logo
constexpr std::uint32_t kSecondLogoWaitMs = 160;  // first logo, then the second
constexpr std::uint32_t kEndPictureWaitMs = 1024; // GameOver: before the end picture, and after it

// Card motion, in ticks: the deal's backs fly in, the exchange's marked cards
// slide out (the paths: Glide in game/TableLayout.h).
constexpr std::int32_t kFlyInTicks = 4;
constexpr std::int32_t kSlideOutTicks = 4;
static_assert((layout::CardX(0) - layout::kFlyInFromX) % kFlyInTicks == 0 && layout::kCardStep % kFlyInTicks == 0 &&
                  layout::kCardStep % kSlideOutTicks == 0 &&
                  (layout::CardX(0) - layout::kSlideOutToX) % kSlideOutTicks == 0,
              "the deal's and the exchange's paths are whole pixels per tick");
// After the slide-out, the exchange's replacements are taken and drawn in
// place for this many ticks.
constexpr std::int32_t kReplacementTicks = 4;
// The tick on which the player's cards first show face up: in the deal, and
// in the exchange. Until then, after the cards' motion, the table stands.
constexpr std::int32_t kDealFaceUpTick = 12;
constexpr std::int32_t kExchangeFaceUpTick = 16;
// Periods, in ticks. While the opponent talks its mouth opens or shuts on
// every second tick; after a showdown its head bobs every third tick; at rest
// it may blink once every eleven ticks, and a blink lasts until the fourth
// tick after it.
constexpr std::int32_t kTalkPeriod = 2;
constexpr std::int32_t kBobPeriod = 3;
constexpr std::int32_t kBlinkPeriod = 11;
constexpr std::int32_t kEyesOpenTick = 4;

struct TForm1::Scripts {
  using F = TForm1;
  using Row = script::Row<TForm1, TWavePlayer>;
  static constexpr std::int32_t kOn = script::kOn;
  static constexpr script::Then kGoOn = script::kGoOn, kStop = script::kStop;

  // DealStep (`anim_tick`): the backs fly in, the player's cards turn face up,
  // both hands are sorted one comparison per tick, and the exchange opens.
  static constexpr Row kDeal[] = {
      // ticks            only if      clip         drawn and changed        then
      {1, 1,              nullptr,     &F::W_haifu, nullptr,                 kGoOn},
      {34, kOn,           &F::Sorted,  nullptr,     &F::OpenExchange,        kStop},
      {1, kOn,            &F::Sorted,  nullptr,     nullptr,                 kStop},  // sorted: a pause
      {1, kFlyInTicks,    nullptr,     nullptr,     &F::FlyBacksIn,          kStop},
      {kFlyInTicks + 1, kDealFaceUpTick - 1,
                          nullptr,     nullptr,     nullptr,                 kStop},  // the backs stand
      {kDealFaceUpTick, kOn,
                          nullptr,     nullptr,     &F::ShowPlayerCards,     kGoOn},
      {18, kOn,           nullptr,     nullptr,     &F::SortBothHandsStep,   kGoOn},
  };

  // DrawStep, the exchange (`anim_tick`): the marked cards slide out, backs
  // stand in while the replacements are taken, the player's cards turn face
  // up and are sorted one comparison per tick, then the ante and the betting.
  static constexpr Row kExchange[] = {
      // ticks            only if      clip         drawn and changed        then
      {38, kOn,           &F::Sorted,  nullptr,     &F::OpenBetting,         kStop},
      {1, kOn,            &F::Sorted,  nullptr,     nullptr,                 kStop},  // sorted: a pause
      {1, kSlideOutTicks, nullptr,     nullptr,     &F::SlideMarkedOut,      kStop},
      {kSlideOutTicks + 1, kSlideOutTicks + kReplacementTicks,
                          nullptr,     nullptr,     &F::TakeReplacements,    kStop},
      {kSlideOutTicks + kReplacementTicks + 1, kExchangeFaceUpTick - 1,
                          nullptr,     nullptr,     nullptr,                 kStop},  // the cards stand
      {kExchangeFaceUpTick, kOn,
                          nullptr,     nullptr,     &F::ShowPlayerCards,     kGoOn},
      {22, kOn,           nullptr,     nullptr,     &F::SortPlayerHandStep,  kGoOn},
  };

  // RaiseStep (`cpu_tick`): the opponent pulls a face, then raises.
  static constexpr Row kRaise[] = {
      // ticks   only if   clip        drawn and changed   then
      {10, 10,   nullptr,  nullptr,    &F::RaiseFace,      kGoOn},
      {21, kOn,  nullptr,  &F::W_bet,  &F::Raise,          kGoOn},  // back to waiting
  };

  // ShowdownStep (`cpu_tick`).
  static constexpr Row kShowdown[] = {
      // ticks   only if   clip           drawn and changed     then
      {1, 1,     nullptr,  nullptr,       &F::EvenBets,         kGoOn},
      {8, 8,     nullptr,  &F::W_shoubu,  &F::ShowLaugh,        kGoOn},
      {9, 21,    nullptr,  nullptr,       &F::Talk,             kGoOn},
      {23, 23,   nullptr,  nullptr,       &F::RestFace,         kGoOn},
      {32, 32,   nullptr,  nullptr,       &F::SettleShowdown,   kGoOn},  // kPhaseResult
      {33, kOn,  nullptr,  nullptr,       &F::Bob,              kGoOn},
      {44, kOn,  nullptr,  nullptr,       &F::EndShowdown,      kGoOn},  // presses again, or decided
  };

  // FoldStep (`cpu_tick`).
  static constexpr Row kFold[] = {
      // ticks   only if   clip        drawn and changed   then
      {1, 1,     nullptr,  &F::W_bet,  nullptr,            kGoOn},
      {4, 4,     nullptr,  nullptr,    &F::SettleFold,     kGoOn},
      {23, kOn,  nullptr,  nullptr,    &F::EndFold,        kGoOn},  // the next round, or decided
  };

  // IdleFace (`cpu_tick`, which MaybeBlink starts again).
  static constexpr Row kIdleFace[] = {
      // ticks               only if        clip     drawn and changed  then
      {kEyesOpenTick, kOn,   &F::Blinking,  nullptr, &F::OpenEyes,      kGoOn},
      {kBlinkPeriod, kOn,    nullptr,       nullptr, &F::MaybeBlink,    kGoOn},
  };

  // ShowTitle and GameOver: waits, each followed by what it leads to. A press
  // during the title's waits starts the round: the logos still to come are
  // then not drawn over the new table.
  using Beat = script::Beat<TForm1>;
  static constexpr Beat kTitle[] = {
      // wait               only if             what follows
      {0,                   nullptr,            &F::BeginTitle},  // kPhaseTitle, a voice, the background
      {kFirstLogoWaitMs,    &F::TitleShowing,   &F::DrawFirstLogo},
      {kSecondLogoWaitMs,   &F::TitleShowing,   &F::DrawSecondLogo},
  };
  static constexpr Beat kGameOver[] = {
      {0,                   nullptr,            &F::BeginGameOver},  // kPhaseEndPicture: the last table stays
      {kEndPictureWaitMs,   nullptr,            &F::ShowEndPicture},
      {kEndPictureWaitMs,   nullptr,            &F::AwaitEndClick},  // kPhaseEndWaiting
  };

  // ---- the random choices, each outcome with its odds
  template <class What>
  using Outcome = script::Outcome<What>;
  using Clip = TWavePlayer* TForm1::*;
  struct Reaction {
    std::int32_t face;
    Clip clip;
  };

  // The title's voice.
  static constexpr Outcome<Clip> kTitleVoice[] = {{1, &F::W_start1}, {1, &F::W_start2}};

  // The opponent's answer to a bet: raise or call, by how the hands stand.
  static constexpr Outcome<std::int32_t> kAnswerWhenAhead[] = {
      {3, kCpuRaiseRequested},
      {7, kCpuShowdownRequested},
  };
  static constexpr Outcome<std::int32_t> kAnswerWhenBehind[] = {
      {2, kCpuRaiseRequested},
      {8, kCpuShowdownRequested},
  };

  // The face and clip with which the opponent raises.
  static constexpr Outcome<Reaction> kRaiseReactions[] = {
      {1, {kFaceSly, &F::W_uwanose1}},
      {2, {kFaceGoofy, &F::W_uwanose2}},
      {2, {kFaceStartled, &F::W_uwanose3}},
      {2, {kFaceSmug, &F::W_win3}},
      {3, {kFaceLaugh, &F::W_oriru1}},
  };

  // A blink at rest.
  static constexpr Outcome<bool> kBlinkChance[] = {{3, true}, {7, false}};

  // The showdown's settlement: the opponent's face and clip.
  static constexpr Outcome<Reaction> kPlayerWonReactions[] = {
      {1, {kFaceStartled, &F::W_los1}},
      {1, {kFaceShocked, &F::W_los2}},
      {1, {kFaceWail, &F::W_los3}},
  };
  static constexpr Outcome<Reaction> kCpuWonReactions[] = {
      {1, {kFaceLaugh, &F::W_win1}},
      {1, {kFaceSmug, &F::W_win2}},
      {1, {kFaceDelight, &F::W_win3}},
  };
  // After the settlement the head bobs: each face with its raised partner.
  static constexpr std::int32_t kBobPairs[][2] = {
      {kFaceLaugh, kFaceLaughUp},
      {kFaceSmug, kFaceSmugUp},
      {kFaceDelight, kFaceDelightUp},
  };

  // The fold: the opponent's face and clip as it takes the pots.
  static constexpr Outcome<Reaction> kFoldReactions[] = {
      {1, {kFaceSly, &F::W_oriru1}},
      {3, {kFaceShocked, &F::W_oriru2}},
      {3, {kFaceBlink, &F::W_oriru3}},
  };

  // The end of a game: a picture, and one of its two clips.
  struct Ending {
    plat::TImage* TForm1::*picture;
    Outcome<Clip> clips[2];
  };
  static constexpr Ending kPlayerWonGame{&F::Image2, {{1, &F::W_fin1}, {1, &F::W_fin2}}};
  static constexpr Ending kPlayerLostGame{&F::Image1, {{1, &F::W_end1}, {1, &F::W_end2}}};
};
