// TForm1: the game's one window. It holds the components with every picture and
// sound, the game state, the event handlers and all game methods. The public
// game methods take no arguments (except Wait) and talk to each other only
// through the state; the private helpers below them take what they draw or
// where a press landed.
//
// Any Wait runs the press and paint handlers of the events that arrive during
// it, so whatever calls Wait (the idle handler, ShowTitle, GameOver) must read
// the state afresh afterwards: a press can change `phase` under the idle step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/Components.h"
#include "game/GameState.h"
#include "game/Script.h"
#include "media/BmpList.h"
#include "media/WavePlay.h"
#include "platform/random.h"
#include "platform/vcl.h"

class TForm1 : public plat::TForm {
 public:
  explicit TForm1(plat::TApplication& app);
  const char* ClassName() const override { return "TForm1"; }

  // Published components, in the order the stored description creates them
  // (game/Components.h).
#define TAMORIL_MEMBER(cls, name) cls* name = nullptr;
  TAMORIL_COMPONENTS(TAMORIL_MEMBER)
#undef TAMORIL_MEMBER

  // Event handlers (bound by name from the stored description).
  void FormCreate(plat::TComponent* Sender);
  void FormPaint(plat::TComponent* Sender);
  void FormMouseDown(plat::TComponent* Sender, plat::TMouseButton Button, unsigned Shift, int X, int Y);
  void ApplicationEvents1Idle(plat::TComponent* Sender, bool& Done);

  // Game methods.
  void Wait(std::uint32_t ms);
  void ShuffleDeck();
  void ShowTitle();
  void BlinkPrompt();
  void StartRound();
  void DrawCoins();
  void DealStep();
  void DrawStep();
  void JudgeHands();
  void EvaluateHand();
  void IdleFace();
  void RaiseStep();
  void ShowdownStep();
  void FoldStep();
  void DrawTable();
  void GameOver();

  // The game state, for tests and tools that watch the game.
  const GameState& State() const { return s; }
  GameState& MutableState() { return s; }

  // Hooks for tools and tests: every draw of Random(n) outside the shuffle (a
  // test may change the value drawn); a shuffle that a replay replaces with a
  // given deck (return true when it did).
  std::function<void(std::int32_t n, std::int32_t& value)> OnRandom;
  std::function<bool(GameState&)> ShuffleOverride;

 private:
  // The scripts' tables (game/Timeline.h) name the rows' methods below.
  struct Scripts;

  std::int32_t Random(std::int32_t n);
  // One random choice from a table of outcomes with their odds.
  template <class What, std::size_t N>
  const What& Choose(const script::Outcome<What> (&table)[N]) {
    return script::Pick(table, Random(script::Total(table)));
  }
  // The opponent shows `face` (kept for the table's redraw) with `clip`.
  void React(std::int32_t face, TWavePlayer* TForm1::*clip);
  void ShowFace(std::int32_t f);
  void ExchangeClick(int X, int Y);
  void BetClick(int X, int Y);
  void Bet();
  void NextRoundClick(int X, int Y);
  void GameOverClick();
  void DrawTitleLogos(bool first, bool second);
  void Ante();
  void DrawButtons();
  void DrawResult();
  void SortStep(bool both_hands);
  void WipeExchange();
  // The deal and the exchange leave their counters at 0 when they end.
  void EndAnimation();
  // One tick of an opponent's script: its first tick turns `requested` into
  // `running` and starts `cpu_tick` again.
  void CpuScriptTick(std::int32_t requested, std::int32_t running);

  // What the scripts' rows test, and what they do.
  bool Sorted() const;
  bool Blinking() const;
  bool TitleShowing() const;
  void BeginTitle();
  void DrawFirstLogo();
  void DrawSecondLogo();
  void FlyBacksIn();
  void ShowPlayerCards();
  void SortBothHandsStep();
  void SortPlayerHandStep();
  void OpenExchange();
  void SlideMarkedOut();
  void TakeReplacements();
  void OpenBetting();
  void RaiseFace();
  void Raise();
  void OpenEyes();
  void MaybeBlink();
  void EvenBets();
  void ShowLaugh();
  void Talk();
  void RestFace();
  void SettleShowdown();
  void Bob();
  void EndShowdown();
  void SettleFold();
  void EndFold();
  void BeginGameOver();
  void ShowEndPicture();
  void AwaitEndClick();

  GameState s{};
  plat::TRandom rng_;
};
