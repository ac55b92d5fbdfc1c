#include "game/Unit1.h"

#include <iterator>

#include "game/Cards.h"
#include "game/TableLayout.h"
#include "game/Timeline.h"
#include "media/Media.h"

using namespace layout;

namespace {

// The table's two rounded frames, with their 10 x 10 corners.
void RoundRect(plat::TCanvas& c, const plat::TRect& r) {
  c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, kCorner, kCorner);
}

}  // namespace

TForm1::TForm1(plat::TApplication& app) : plat::TForm(app) {
  RegisterMediaClasses();
#define TAMORIL_PUBLISH(cls, name) Publish(#name, name);
  TAMORIL_COMPONENTS(TAMORIL_PUBLISH)
#undef TAMORIL_PUBLISH

  notify_methods_["FormCreate"] = [this](plat::TComponent* sender) { FormCreate(sender); };
  notify_methods_["FormPaint"] = [this](plat::TComponent* sender) { FormPaint(sender); };
  mouse_methods_["FormMouseDown"] = [this](plat::TComponent* sender, plat::TMouseButton b, unsigned sh, int x,
                                           int y) { FormMouseDown(sender, b, sh, x, y); };
  idle_methods_["ApplicationEvents1Idle"] = [this](plat::TComponent* sender, bool& done) {
    ApplicationEvents1Idle(sender, done);
  };
}

// ---------------------------------------------------------------- creation

void TForm1::FormCreate(plat::TComponent*) {
  s.card_y = kPlayerRowY;
  s.cpu_step = kCpuWaiting;
  ShuffleDeck();
}

// ---------------------------------------------------------------- frame loop

// One tick. Every test reads the state afresh: the waits run the press and
// paint handlers, so a press can change `phase` or `cpu_step` between two
// tests of the same call (a bet pressed during the frame wait gets its first
// RaiseStep in this very call).
void TForm1::ApplicationEvents1Idle(plat::TComponent*, bool& Done) {
  if (s.phase == kPhaseDecided) {
    GameOver();
    Done = true;
  }
  if (s.phase > kPhaseDecided) return;
  if (s.phase == kPhaseBeforeTitle) ShowTitle();
  if (s.phase == kPhaseTitle) {
    BlinkPrompt();
    Done = false;
    Wait(kPromptWaitMs);
  }
  if (s.phase >= kPhaseDeal && s.phase <= kPhaseDecided) {
    DrawCoins();
    Done = false;
    Wait(kFrameWaitMs);
  }
  if (s.dealing == 1) DealStep();
  if (s.drawing == 1) DrawStep();
  if (s.phase <= kPhaseTitle) return;
  if (s.cpu_step < kCpuShowdownRequested) RaiseStep();
  else if (s.cpu_step < kCpuFoldRequested) ShowdownStep();
  else if (s.cpu_step < kCpuIdleFrom) FoldStep();
  else IdleFace();
}

void TForm1::Wait(std::uint32_t ms) {
  // Every wait runs the press and paint handlers of what arrives meanwhile: a
  // caller must expect the state (`phase` included) to have changed when it
  // returns. Dispatch what arrives until a counter reading lies more than ms after the
  // start. Between dispatches we block on the event queue rather than poll, so
  // a waiting game costs no processor time; the readings and the order of
  // events are the same as with polling.
  const std::uint32_t start_tick = Application().GetTickCount();
  for (;;) {
    Application().ProcessMessages();
    const std::uint32_t elapsed = Application().GetTickCount() - start_tick;  // modulo 2^32
    if (elapsed > ms) break;
    Application().WaitForEvent(ms - elapsed + 1);
  }
}

void TForm1::FormMouseDown(plat::TComponent*, plat::TMouseButton, unsigned, int X, int Y) {
  if (s.phase == kPhaseTitle) {
    StartRound();
    return;
  }
  if (s.phase == kPhaseExchange && s.input_open == 1) {
    ExchangeClick(X, Y);
    return;
  }
  if (s.phase == kPhaseBetting && CpuWaitsForPlayer(s.cpu_step) && s.input_open == 1) {
    BetClick(X, Y);
    return;
  }
  if (s.phase == kPhaseResult && s.input_open == 1) {
    NextRoundClick(X, Y);
    return;
  }
  if (s.phase == kPhaseEndWaiting) {
    GameOverClick();
    return;
  }
}

void TForm1::FormPaint(plat::TComponent*) {
  if (s.phase == kPhaseBeforeTitle) start->Draw(Canvas(), 0, 0, 0);
  if (s.phase == kPhaseTitle) {
    start->Draw(Canvas(), 0, 0, 0);
    DrawTitleLogos(true, true);
  }
  if (s.phase > kPhaseDeal) DrawTable();
}

// ---------------------------------------------------------------- deck and hands

std::int32_t TForm1::Random(std::int32_t n) {
  std::int32_t v = rng_.Random(n);
  if (OnRandom) OnRandom(n, v);
  return v;
}

void TForm1::ShuffleDeck() {
  if (ShuffleOverride && ShuffleOverride(s)) {
    s.next_card = kReplacementsAt - 1;
    return;
  }
  rng_.Randomize(Application().backend().TimeOfDayMs());
  cards::Shuffle(s.deck, [this](std::int32_t n) { return rng_.Random(n); });
  s.next_card = kReplacementsAt - 1;
}

void TForm1::EvaluateHand() { cards::Evaluate(s.eval_hand, s.eval_result); }

void TForm1::JudgeHands() {
  for (int k = 0; k < kHandSize; ++k) s.eval_hand[k] = s.deck[kCpuHandAt + k];
  EvaluateHand();
  for (int k = 0; k < kHandSize; ++k) s.cpu_result[k] = s.eval_result[k];
  for (int k = 0; k < kHandSize; ++k) s.eval_hand[k] = s.deck[kPlayerHandAt + k];
  EvaluateHand();
  for (int k = 0; k < kHandSize; ++k) s.player_result[k] = s.eval_result[k];
  s.player_wins = cards::Judge(s.cpu_result, s.player_result);
}

// ---------------------------------------------------------------- title

void TForm1::DrawTitleLogos(bool first, bool second) {
  plat::TCanvas& c = Canvas();
  c.CopyMode = plat::SRCAND;
  if (first) logo1b->Draw(c, kLogo1X, kLogo1Y, 0);
  if (second) logo2b->Draw(c, kLogo2X, kLogo2Y, 0);
  c.CopyMode = plat::SRCPAINT;
  if (first) logo1a->Draw(c, kLogo1X, kLogo1Y, 0);
  if (second) logo2a->Draw(c, kLogo2X, kLogo2Y, 0);
  c.CopyMode = plat::SRCCOPY;
}

void TForm1::ShowTitle() { script::Play(*this, Scripts::kTitle); }

void TForm1::BeginTitle() {
  s.phase = kPhaseTitle;
  s.input_open = 0;
  (this->*Choose(Scripts::kTitleVoice))->Play();
  start->Draw(Canvas(), 0, 0, 0);
}

// A press during a wait starts the round and clears the window: the logos
// still to come belong to the title only, never over the new table.
bool TForm1::TitleShowing() const { return s.phase == kPhaseTitle; }
void TForm1::DrawFirstLogo() { DrawTitleLogos(true, false); }
void TForm1::DrawSecondLogo() { DrawTitleLogos(false, true); }

void TForm1::BlinkPrompt() {
  constexpr std::int32_t places = std::size(kPromptPlaces);
  s.prompt_toggle = s.prompt_toggle + 1;
  if (s.prompt_toggle > places - 1) s.prompt_toggle = 0;
  const Point prompt = kPromptPlaces[s.prompt_toggle];
  const Point other = kPromptPlaces[places - 1 - s.prompt_toggle];
  clickA->Draw(Canvas(), prompt.x, prompt.y, Random(kPromptFrames));
  clickB->Draw(Canvas(), other.x, other.y, 0);
}

// ---------------------------------------------------------------- table

void TForm1::StartRound() {
  if (s.phase == kPhaseTitle) {  // a new game
    s.cpu_coins = kCoinsAtStart;
    s.cpu_bet = 0;
    s.player_coins = kCoinsAtStart;
    s.player_bet = 0;
  }
  plat::TCanvas& c = Canvas();
  c.Brush.Color = Color;
  c.FillRect({0, 0, kClientWidth, kClientHeight});
  s.phase = kPhaseDeal;
  s.dealing = 1;
  c.Brush.Color = kFaceBoxFrame;
  c.FillRect(kFaceBoxOuter);
  c.Brush.Color = plat::clWhite;
  c.FillRect(kFaceBoxInner);
  kao->Draw(c, kFaceX, kFaceY, kFaceRest);  // drawn only: `face` keeps the last round's
  s.cpu_step = kCpuWaiting;
}

void TForm1::DrawTable() {
  plat::TCanvas& c = Canvas();
  c.Brush.Color = kFaceBoxFrame;
  c.FillRect(kFaceBoxOuter);
  c.Brush.Color = plat::clWhite;
  c.FillRect(kFaceBoxInner);
  kao->Draw(c, kFaceX, kFaceY, s.face);

  c.Brush.Color = Color;
  c.Pen.Color = s.phase == kPhaseExchange ? plat::clWhite : kWindowColour;
  RoundRect(c, kCardArea);
  for (int k = 0; k < kHandSize; ++k) ura->Draw(c, CardX(k), kCpuRowY, 0);
  // `card_y` is left at the fifth card's row: DealStep draws the player's cards
  // at it (always kPlayerRowY then, as no card is marked during a deal), and so
  // does DrawStep from its tick 16 on, after its own ticks 1-8 set it.
  for (int k = 0; k < kHandSize; ++k) {
    s.card_y = s.discard_mark[k] == 1 ? kMarkedRowY : kPlayerRowY;
    card_g->Draw(c, CardX(k), s.card_y, s.deck[kPlayerHandAt + k]);
  }
  c.Pen.Color = plat::clWhite;
  RoundRect(c, kButtonArea);
  DrawButtons();
  if (s.phase == kPhaseResult) DrawResult();
}

void TForm1::DrawButtons() {
  plat::TCanvas& c = Canvas();
  if (s.phase == kPhaseExchange) {
    button->Draw(c, kButton1X, kButtonY, MarkedCount(s) > 0 ? kButtonExchange : kButtonNoExchange);
  } else if (s.phase == kPhaseBetting) {
    if (s.cpu_coins > 0 && s.player_coins > 0) button->Draw(c, kButton1X, kButtonY, kButtonBet);
    button->Draw(c, kButton2X, kButtonY, kButtonShowdown);
    button->Draw(c, kButton3X, kButtonY, kButtonFold);
  } else if (s.phase == kPhaseResult) {
    button->Draw(c, kButton1X, kButtonY, kButtonNextRound);
  }
}

void TForm1::DrawResult() {
  plat::TCanvas& c = Canvas();
  // marupeke: frame 0 marks the winner, frame 1 the loser.
  marupeke->Draw(c, kResultMarkX, kCpuMarkY, s.player_wins == 1 ? 1 : 0);
  marupeke->Draw(c, kResultMarkX, kPlayerMarkY, s.player_wins == 1 ? 0 : 1);
  player->Draw(c, kPlateX, kCpuResultY, 0);
  player->Draw(c, kPlateX, kPlayerResultY, 1);
  for (int k = 0; k < kHandSize; ++k) card_g->Draw(c, CardX(k), kCpuRowY, s.deck[kCpuHandAt + k]);
  const std::int32_t* rows[] = {s.cpu_result, s.player_result};
  const int ys[] = {kCpuResultY, kPlayerResultY};
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    if (rows[r][kCategory] < cards::kNoPair) {  // a hand with a name: its banner
      yaku_logo->Draw(c, kHandNameX, ys[r], rows[r][kCategory]);
    } else {
      mark->Draw(c, kHandNameX, ys[r], cards::SuitIndex(rows[r][kHighCard]));
      num->Draw(c, kRankLabelX, ys[r], cards::RankIndex(rows[r][kHighCard]));
    }
  }
}

void TForm1::DrawCoins() {
  plat::TCanvas& c = Canvas();
  if (s.pot_dirty == 1) {
    c.Brush.Color = Color;
    c.FillRect(kPotArea);
    c.FillRect(kHandArea);
    s.pot_dirty = 0;
  }
  s.coin_tick = s.coin_tick + 1;
  if (s.coin_tick > kCoinFrames * kCoinTicksPerFrame - 1) s.coin_tick = 0;
  const int f = s.coin_tick / kCoinTicksPerFrame;

  // A hand pile fills rows of five from the right, a bet pile from the left;
  // the opponent's piles grow downward, the player's upward.
  auto pile = [&](std::int32_t count, const CoinPile& p) {
    int x = p.x, y = p.y;
    for (std::int32_t i = 0; i < count; ++i) {
      coin->Draw(c, x, y, f);
      x += p.dx;
      if ((p.dx < 0 && x < kHandRowEndX) || (p.dx > 0 && x > kBetRowEndX)) {
        x = p.x;
        y += p.dy;
      }
    }
  };
  pile(s.cpu_coins, kCpuHandPile);
  pile(s.cpu_bet, kCpuBetPile);
  pile(s.player_coins, kPlayerHandPile);
  pile(s.player_bet, kPlayerBetPile);
}

// ---------------------------------------------------------------- deal

void TForm1::EndAnimation() {
  s.anim_tick = 0;
  s.sort_j = 0;
  s.sort_i = 0;
  s.sort_done = 0;
}

bool TForm1::Sorted() const { return s.sort_done == 1; }

void TForm1::DealStep() {
  s.anim_tick = s.anim_tick + 1;
  script::Run(*this, Scripts::kDeal, s.anim_tick);
}

void TForm1::FlyBacksIn() {
  plat::TCanvas& c = Canvas();
  c.Brush.Color = kWindowColour;
  c.FillRect(kDealCpuWipe);
  c.FillRect(kDealPlayerWipe);
  for (int k = 0; k < kHandSize; ++k) {
    const int x = Glide(kFlyInFromX, CardX(k), s.anim_tick, kFlyInTicks);
    ura->Draw(c, x, kCpuRowY, 0);
    ura->Draw(c, x, kPlayerRowY, 0);
  }
}

// The deal draws at `card_y` as DrawTable, FormCreate or the game-over press
// left it (kPlayerRowY); the exchange as its replacement ticks set it.
void TForm1::ShowPlayerCards() {
  for (int k = 0; k < kHandSize; ++k) card_g->Draw(Canvas(), CardX(k), s.card_y, s.deck[kPlayerHandAt + k]);
}

void TForm1::SortStep(bool both_hands) {
  s.sort_j = s.sort_j + 1;
  if (both_hands) cards::VisitPair(&s.deck[kCpuHandAt], s.sort_i, s.sort_j);
  if (cards::VisitPair(&s.deck[kPlayerHandAt], s.sort_i, s.sort_j)) W_narabi->Play();
  cards::AdvanceSort(s.sort_i, s.sort_j, s.sort_done);
}

void TForm1::SortBothHandsStep() { SortStep(true); }
void TForm1::SortPlayerHandStep() { SortStep(false); }

void TForm1::OpenExchange() {
  s.dealing = 0;
  EndAnimation();
  s.phase = kPhaseExchange;
  DrawTable();
  s.input_open = 1;
}

// ---------------------------------------------------------------- exchange

void TForm1::Ante() {
  s.cpu_coins = s.cpu_coins - kStake;
  s.cpu_bet = kStake;
  s.phase = kPhaseBetting;
  s.player_coins = s.player_coins - kStake;
  s.player_bet = kStake;
  s.pot_dirty = 1;
  W_bet->Play();
}

void TForm1::ExchangeClick(int X, int Y) {
  if (kCardPressLeft < X && X < kCardPressRight && kCardPressTop < Y && Y < kCardPressBottom) {
    int k = 0;
    while (k < int(std::size(kCardColumnSplit)) && X >= kCardColumnSplit[k]) ++k;
    s.discard_mark[k] = s.discard_mark[k] == 0 ? 1 : 0;
    W_narabi->Play();
    DrawTable();
  }
  if (kExchangePressLeft < X && X < kExchangePressRight && kExchangePressTop < Y && Y < kExchangePressBottom) {
    if (MarkedCount(s) != 0) {
      s.input_open = 0;
      s.drawing = 1;
      W_haifu->Play();
    } else {
      Ante();
    }
    DrawTable();
  }
}

void TForm1::DrawStep() {
  s.anim_tick = s.anim_tick + 1;
  script::Run(*this, Scripts::kExchange, s.anim_tick);
}

void TForm1::WipeExchange() {
  plat::TCanvas& c = Canvas();
  c.Brush.Color = kWindowColour;
  c.FillRect(kExchangeWipe);
  c.Pen.Color = plat::clWhite;
  RoundRect(c, kCardArea);
}

void TForm1::SlideMarkedOut() {
  WipeExchange();
  for (int k = 0; k < kHandSize; ++k) {
    const bool marked = s.discard_mark[k] != 0;
    s.card_y = marked ? kMarkedRowY : kPlayerRowY;
    const int x = marked ? Glide(CardX(k), kSlideOutToX, s.anim_tick, kSlideOutTicks) : CardX(k);
    card_g->Draw(Canvas(), x, s.card_y, s.deck[kPlayerHandAt + k]);
  }
}

void TForm1::TakeReplacements() {
  WipeExchange();
  s.card_y = kPlayerRowY;
  for (int k = 0; k < kHandSize; ++k) {
    if (s.discard_mark[k] == 1) ura->Draw(Canvas(), StandInX(k), kPlayerRowY, 0);
    else card_g->Draw(Canvas(), CardX(k), kPlayerRowY, s.deck[kPlayerHandAt + k]);
  }
  for (int k = 0; k < kHandSize; ++k) {
    if (s.discard_mark[k] == 1) {
      s.next_card = s.next_card + 1;
      cards::Swap(s.deck[kPlayerHandAt + k], s.deck[s.next_card]);
      s.discard_mark[k] = 0;
    }
  }
}

void TForm1::OpenBetting() {
  s.drawing = 0;
  EndAnimation();
  Ante();
  DrawTable();
  s.input_open = 1;
}

// ---------------------------------------------------------------- betting

void TForm1::ShowFace(std::int32_t f) { kao->Draw(Canvas(), kFaceX, kFaceY, f); }

void TForm1::React(std::int32_t face, TWavePlayer* TForm1::*clip) {
  s.face = face;
  (this->*clip)->Play();
}

void TForm1::BetClick(int X, int Y) {
  if (Y < kPressTop || Y > kPressBottom || X < kBetPressLeft || X > kBetPressRight) return;
  if (X > kShowdownLastX) {
    s.cpu_step = kCpuFoldRequested;
    s.input_open = 0;
    return;
  }
  // Before a bet or a showdown the hands are judged; when the player would
  // win, the opponent quietly swaps in its reserve hand and is judged again.
  s.cpu_step = kCpuJudged;
  JudgeHands();
  if (s.player_wins == 1)
    for (int k = 0; k < kHandSize; ++k) cards::Swap(s.deck[kCpuHandAt + k], s.deck[kReserveHandAt + k]);
  cards::SortHand(&s.deck[kCpuHandAt]);
  JudgeHands();
  if (X <= kBetLastX) {
    Bet();
  } else {
    s.cpu_step = kCpuShowdownRequested;
    s.input_open = 0;
  }
}

void TForm1::Bet() {
  if (s.cpu_coins == 0 || s.player_coins == 0) return;
  s.input_open = 0;
  const std::int32_t stake = (s.player_bet == s.cpu_bet || s.player_coins == kStake) ? kStake : kRaisedStake;
  s.player_coins -= stake;
  s.player_bet += stake;
  W_bet->Play();
  if (s.player_coins < 1) {
    s.cpu_step = kCpuShowdownRequested;
  } else {
    s.cpu_step = Choose(s.player_wins == 1 ? Scripts::kAnswerWhenBehind : Scripts::kAnswerWhenAhead);
  }
  s.pot_dirty = 1;
  DrawTable();
}

void TForm1::CpuScriptTick(std::int32_t requested, std::int32_t running) {
  if (s.cpu_step == requested) {
    s.cpu_step = running;
    s.cpu_tick = 0;
  }
  s.cpu_tick = s.cpu_tick + 1;
}

void TForm1::RaiseStep() {
  CpuScriptTick(kCpuRaiseRequested, kCpuRaiseRunning);
  script::Run(*this, Scripts::kRaise, s.cpu_tick);
}

void TForm1::RaiseFace() {
  const auto& r = Choose(Scripts::kRaiseReactions);
  React(r.face, r.clip);
  ShowFace(s.face);
}

void TForm1::Raise() {
  s.cpu_step = kCpuWaiting;
  s.cpu_tick = 0;
  s.face = kFaceRest;
  ShowFace(kFaceRest);
  s.input_open = 1;
  const std::int32_t stake = (s.player_coins == 0 || s.cpu_coins == kStake) ? kStake : kRaisedStake;
  s.cpu_coins -= stake;
  s.cpu_bet += stake;
  s.pot_dirty = 1;
  DrawTable();
}

void TForm1::IdleFace() {
  s.cpu_tick = s.cpu_tick + 1;
  script::Run(*this, Scripts::kIdleFace, s.cpu_tick);
}

bool TForm1::Blinking() const { return s.face == kFaceBlink; }

void TForm1::OpenEyes() {
  s.face = kFaceRest;
  ShowFace(kFaceRest);
}

void TForm1::MaybeBlink() {
  s.cpu_tick = 0;
  if (Choose(Scripts::kBlinkChance)) {
    s.face = kFaceBlink;
    ShowFace(kFaceBlink);
  }
}

// ---------------------------------------------------------------- end of a round

void TForm1::ShowdownStep() {
  CpuScriptTick(kCpuShowdownRequested, kCpuShowdownRunning);
  script::Run(*this, Scripts::kShowdown, s.cpu_tick);
}

// No coin count is tested: at most one coin moves, and the side behind holds it.
void TForm1::EvenBets() {
  if (s.cpu_bet > s.player_bet) {
    s.player_bet += kStake;
    s.player_coins -= kStake;
    W_bet->Play();
  }
  if (s.cpu_bet < s.player_bet) {
    s.cpu_bet += kStake;
    s.cpu_coins -= kStake;
    W_bet->Play();
  }
  s.pot_dirty = 1;
}

void TForm1::ShowLaugh() { ShowFace(kFaceLaugh); }  // drawn only: the talking starts from `face`

void TForm1::Talk() {
  if (s.cpu_tick % kTalkPeriod == 0) s.face = s.face == kFaceRest ? kFaceLaugh : kFaceRest;
  ShowFace(s.face);
}

void TForm1::RestFace() {
  s.face = kFaceRest;
  ShowFace(kFaceRest);
}

void TForm1::SettleShowdown() {
  const std::int32_t pot = s.player_bet + s.cpu_bet;
  if (s.player_wins == 1) s.player_coins += pot;
  else s.cpu_coins += pot;
  s.player_bet = 0;
  s.cpu_bet = 0;
  const auto& r = Choose(s.player_wins == 1 ? Scripts::kPlayerWonReactions : Scripts::kCpuWonReactions);
  React(r.face, r.clip);
  s.phase = kPhaseResult;
  s.pot_dirty = 1;
  DrawTable();
}

void TForm1::Bob() {
  if (s.cpu_tick % kBobPeriod == 0) {
    for (const auto& pair : Scripts::kBobPairs) {
      if (s.face == pair[0]) s.face = pair[1];
      else if (s.face == pair[1]) s.face = pair[0];
      else continue;
      break;
    }
  }
  ShowFace(s.face);
}

void TForm1::EndShowdown() {
  s.input_open = 1;
  if (s.cpu_coins < 1 || s.player_coins < 1) {
    s.phase = kPhaseDecided;  // `cpu_step` stays: GameOver takes the next tick
  } else {
    s.cpu_step = kCpuWaiting;
    s.pot_dirty = 1;
    DrawTable();
  }
}

void TForm1::FoldStep() {
  CpuScriptTick(kCpuFoldRequested, kCpuFoldRunning);
  script::Run(*this, Scripts::kFold, s.cpu_tick);
}

void TForm1::SettleFold() {
  s.cpu_coins += s.player_bet + s.cpu_bet;
  s.player_bet = 0;
  s.cpu_bet = 0;
  s.pot_dirty = 1;
  DrawTable();
  const auto& r = Choose(Scripts::kFoldReactions);
  React(r.face, r.clip);
  ShowFace(s.face);
}

void TForm1::EndFold() {
  s.input_open = 1;
  if (s.cpu_coins < 1 || s.player_coins < 1) {
    s.phase = kPhaseDecided;
  } else {
    ShuffleDeck();
    StartRound();
  }
}

void TForm1::NextRoundClick(int X, int Y) {
  if (X < kButton1X || X > kNextRoundLastX || Y < kPressTop || Y > kPressBottom) return;
  s.input_open = 0;
  s.cpu_step = kCpuWaiting;
  ShuffleDeck();
  StartRound();
}

// ---------------------------------------------------------------- game over

void TForm1::GameOver() { script::Play(*this, Scripts::kGameOver); }

void TForm1::BeginGameOver() { s.phase = kPhaseEndPicture; }

void TForm1::ShowEndPicture() {
  // The clip is drawn before the outcome is looked at: both endings draw alike.
  const std::int32_t r = Random(script::Total(Scripts::kPlayerWonGame.clips));
  static_assert(script::Total(Scripts::kPlayerWonGame.clips) == script::Total(Scripts::kPlayerLostGame.clips));
  const auto& ending = s.player_coins >= 1 ? Scripts::kPlayerWonGame : Scripts::kPlayerLostGame;
  (this->*ending.picture)->SetVisible(true);
  (this->*script::Pick(ending.clips, r))->Play();
}

void TForm1::AwaitEndClick() { s.phase = kPhaseEndWaiting; }

void TForm1::GameOverClick() {
  Image1->SetVisible(false);
  Image2->SetVisible(false);
  s.phase = kPhaseBeforeTitle;
  s.card_y = kPlayerRowY;
  s.cpu_step = kCpuWaiting;
  ShuffleDeck();
}
