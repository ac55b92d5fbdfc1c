#include "game/Unit1.h"

#include "game/Cards.h"
#include "game/TableLayout.h"
#include "game/Timeline.h"
#include "media/Media.h"

using namespace layout;

namespace {

constexpr std::int32_t kCoinsAtStart = 10;  // each side's coins at the start of a game

// The table's two rounded frames, with their 10 x 10 corners.
void RoundRect(plat::TCanvas& c, const plat::TRect& r) {
  c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, kCorner, kCorner);
}

}  // namespace

TForm1::TForm1(plat::TApplication& app) : plat::TForm(app) {
  RegisterMediaClasses();
  Publish("Image1", Image1);
  Publish("Image2", Image2);
  Publish("card_g", card_g);
  Publish("ApplicationEvents1", ApplicationEvents1);
  Publish("start", start);
  Publish("coin", coin);
  Publish("player", player);
  Publish("mark", mark);
  Publish("num", num);
  Publish("yaku_logo", yaku_logo);
  Publish("logo1a", logo1a);
  Publish("logo1b", logo1b);
  Publish("logo2a", logo2a);
  Publish("logo2b", logo2b);
  Publish("clickA", clickA);
  Publish("clickB", clickB);
  Publish("ura", ura);
  Publish("kao", kao);
  Publish("button", button);
  Publish("marupeke", marupeke);
  Publish("W_start1", W_start1);
  Publish("W_start2", W_start2);
  Publish("W_haifu", W_haifu);
  Publish("W_narabi", W_narabi);
  Publish("W_bet", W_bet);
  Publish("W_shoubu", W_shoubu);
  Publish("W_win1", W_win1);
  Publish("W_win2", W_win2);
  Publish("W_win3", W_win3);
  Publish("W_los1", W_los1);
  Publish("W_los2", W_los2);
  Publish("W_los3", W_los3);
  Publish("W_oriru1", W_oriru1);
  Publish("W_oriru2", W_oriru2);
  Publish("W_oriru3", W_oriru3);
  Publish("W_uwanose1", W_uwanose1);
  Publish("W_uwanose2", W_uwanose2);
  Publish("W_uwanose3", W_uwanose3);
  Publish("W_end1", W_end1);
  Publish("W_end2", W_end2);
  Publish("W_fin1", W_fin1);
  Publish("W_fin2", W_fin2);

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
    s.next_card = 9;
    return;
  }
  rng_.Randomize(Application().backend().TimeOfDayMs());
  cards::Shuffle(s.deck, [this](std::int32_t n) { return rng_.Random(n); });
  s.next_card = 9;
}

void TForm1::EvaluateHand() { cards::Evaluate(s.eval_hand, s.eval_result); }

void TForm1::JudgeHands() {
  for (int k = 0; k < 5; ++k) s.eval_hand[k] = s.deck[k];
  EvaluateHand();
  for (int k = 0; k < 5; ++k) s.cpu_result[k] = s.eval_result[k];
  for (int k = 0; k < 5; ++k) s.eval_hand[k] = s.deck[5 + k];
  EvaluateHand();
  for (int k = 0; k < 5; ++k) s.player_result[k] = s.eval_result[k];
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

void TForm1::ShowTitle() {
  s.phase = kPhaseTitle;
  s.input_open = 0;
  if (Random(2) == 0) W_start1->Play();
  else W_start2->Play();
  start->Draw(Canvas(), 0, 0, 0);
  // A press during a wait starts the round and clears the window: the logos
  // still to come belong to the title only, never over the new table.
  Wait(kFirstLogoWaitMs);
  if (s.phase == kPhaseTitle) DrawTitleLogos(true, false);
  Wait(kSecondLogoWaitMs);
  if (s.phase == kPhaseTitle) DrawTitleLogos(false, true);
}

void TForm1::BlinkPrompt() {
  s.prompt_toggle = s.prompt_toggle + 1;
  if (s.prompt_toggle > 1) s.prompt_toggle = 0;
  const int px = s.prompt_toggle == 0 ? kPromptAX : kPromptBX, py = s.prompt_toggle == 0 ? kPromptAY : kPromptBY;
  const int ox = s.prompt_toggle == 0 ? kPromptBX : kPromptAX, oy = s.prompt_toggle == 0 ? kPromptBY : kPromptAY;
  clickA->Draw(Canvas(), px, py, Random(2));
  clickB->Draw(Canvas(), ox, oy, 0);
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
  for (int k = 0; k < 5; ++k) ura->Draw(c, CardX(k), kCpuRowY, 0);
  // `card_y` is left at the fifth card's row: DealStep draws the player's cards
  // at it (always kPlayerRowY then, as no card is marked during a deal), and so
  // does DrawStep from its tick 16 on, after its own ticks 1-8 set it.
  for (int k = 0; k < 5; ++k) {
    s.card_y = s.discard_mark[k] == 1 ? kMarkedRowY : kPlayerRowY;
    card_g->Draw(c, CardX(k), s.card_y, s.deck[5 + k]);
  }
  c.Pen.Color = plat::clWhite;
  RoundRect(c, kButtonArea);

  if (s.phase == kPhaseExchange) {
    int marks = 0;
    for (int k = 0; k < 5; ++k) marks += s.discard_mark[k] == 1;
    button->Draw(c, kButton1X, kButtonY, marks > 0 ? kButtonExchange : kButtonNoExchange);
  } else if (s.phase == kPhaseBetting) {
    if (s.cpu_coins > 0 && s.player_coins > 0) button->Draw(c, kButton1X, kButtonY, kButtonBet);
    button->Draw(c, kButton2X, kButtonY, kButtonShowdown);
    button->Draw(c, kButton3X, kButtonY, kButtonFold);
  } else if (s.phase == kPhaseResult) {
    button->Draw(c, kButton1X, kButtonY, kButtonNextRound);
  }

  if (s.phase == kPhaseResult) {
    // marupeke: frame 0 marks the winner, frame 1 the loser.
    marupeke->Draw(c, kResultMarkX, kCpuMarkY, s.player_wins == 1 ? 1 : 0);
    marupeke->Draw(c, kResultMarkX, kPlayerMarkY, s.player_wins == 1 ? 0 : 1);
    player->Draw(c, kPlateX, kCpuResultY, 0);
    player->Draw(c, kPlateX, kPlayerResultY, 1);
    for (int k = 0; k < 5; ++k) card_g->Draw(c, CardX(k), kCpuRowY, s.deck[k]);
    const std::int32_t* rows[2] = {s.cpu_result, s.player_result};
    const int ys[2] = {kCpuResultY, kPlayerResultY};
    for (int r = 0; r < 2; ++r) {
      if (rows[r][kCategory] < cards::kNoPair) {  // a hand with a name: its banner
        yaku_logo->Draw(c, kHandNameX, ys[r], rows[r][kCategory]);
      } else {
        mark->Draw(c, kHandNameX, ys[r], cards::SuitIndex(rows[r][kHighCard]));
        num->Draw(c, kRankLabelX, ys[r], cards::RankIndex(rows[r][kHighCard]));
      }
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

void TForm1::DealStep() {
  plat::TCanvas& c = Canvas();
  s.anim_tick = s.anim_tick + 1;
  if (s.anim_tick == 1) W_haifu->Play();
  if (s.sort_done == 1) {
    if (s.anim_tick >= kDealEnd) {
      s.dealing = 0;
      EndAnimation();
      s.phase = kPhaseExchange;
      DrawTable();
      s.input_open = 1;
    }
    return;
  }
  if (s.anim_tick <= kDealFlyInLast) {
    c.Brush.Color = kWindowColour;
    c.FillRect(kDealCpuWipe);
    c.FillRect(kDealPlayerWipe);
    for (int k = 0; k < 5; ++k) {
      const int x = (16 * k + 30) * s.anim_tick - 60;
      ura->Draw(c, x, kCpuRowY, 0);
      ura->Draw(c, x, kPlayerRowY, 0);
    }
    return;
  }
  if (s.anim_tick <= kDealPauseLast) return;
  // card_y: as DrawTable, FormCreate or the game-over press left it (kPlayerRowY).
  for (int k = 0; k < 5; ++k) card_g->Draw(c, CardX(k), s.card_y, s.deck[5 + k]);
  if (s.anim_tick >= kDealSortFirst) {
    s.sort_j = s.sort_j + 1;
    cards::VisitPair(&s.deck[0], s.sort_i, s.sort_j);
    if (cards::VisitPair(&s.deck[5], s.sort_i, s.sort_j)) W_narabi->Play();
    cards::AdvanceSort(s.sort_i, s.sort_j, s.sort_done);
  }
}

// ---------------------------------------------------------------- exchange

void TForm1::Ante() {
  s.cpu_coins = s.cpu_coins - 1;
  s.cpu_bet = 1;
  s.phase = kPhaseBetting;
  s.player_coins = s.player_coins - 1;
  s.player_bet = 1;
  s.pot_dirty = 1;
  W_bet->Play();
}

void TForm1::ExchangeClick(int X, int Y) {
  if (kCardPressLeft < X && X < kCardPressRight && kCardPressTop < Y && Y < kCardPressBottom) {
    const int* split = kCardColumnSplit;
    const int k = X < split[0] ? 0 : X < split[1] ? 1 : X < split[2] ? 2 : X < split[3] ? 3 : 4;
    s.discard_mark[k] = s.discard_mark[k] == 0 ? 1 : 0;
    W_narabi->Play();
    DrawTable();
  }
  if (kExchangePressLeft < X && X < kExchangePressRight && kExchangePressTop < Y && Y < kExchangePressBottom) {
    int marks = 0;
    for (int k = 0; k < 5; ++k) marks += s.discard_mark[k];
    if (marks != 0) {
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
  plat::TCanvas& c = Canvas();
  s.anim_tick = s.anim_tick + 1;
  if (s.sort_done == 1) {
    if (s.anim_tick >= kExchangeEnd) {
      s.drawing = 0;
      EndAnimation();
      Ante();
      DrawTable();
      s.input_open = 1;
    }
    return;
  }
  auto wipe_and_frame = [&] {
    c.Brush.Color = kWindowColour;
    c.FillRect(kExchangeWipe);
    c.Pen.Color = plat::clWhite;
    RoundRect(c, kCardArea);
  };
  if (s.anim_tick <= kExchangeSlideOutLast) {
    wipe_and_frame();
    for (int k = 0; k < 5; ++k) {
      const bool marked = s.discard_mark[k] != 0;
      s.card_y = marked ? kMarkedRowY : kPlayerRowY;
      const int x = CardX(k) - (marked ? (16 * k + 46) * s.anim_tick : 0);
      card_g->Draw(c, x, s.card_y, s.deck[5 + k]);
    }
    return;
  }
  if (s.anim_tick <= kExchangeReplaceLast) {
    wipe_and_frame();
    s.card_y = kPlayerRowY;
    for (int k = 0; k < 5; ++k) {
      if (s.discard_mark[k] == 1) ura->Draw(c, 16 * k - 30, kPlayerRowY, 0);
      else card_g->Draw(c, CardX(k), kPlayerRowY, s.deck[5 + k]);
    }
    for (int k = 0; k < 5; ++k) {
      if (s.discard_mark[k] == 1) {
        s.next_card = s.next_card + 1;
        cards::Swap(s.deck[5 + k], s.deck[s.next_card]);
        s.discard_mark[k] = 0;
      }
    }
    return;
  }
  if (s.anim_tick <= kExchangePauseLast) return;
  // card_y: kPlayerRowY, as ticks 5-8 above set it.
  for (int k = 0; k < 5; ++k) card_g->Draw(c, CardX(k), s.card_y, s.deck[5 + k]);
  if (s.anim_tick >= kExchangeSortFirst) {
    s.sort_j = s.sort_j + 1;
    if (cards::VisitPair(&s.deck[5], s.sort_i, s.sort_j)) W_narabi->Play();
    cards::AdvanceSort(s.sort_i, s.sort_j, s.sort_done);
  }
}

// ---------------------------------------------------------------- betting

void TForm1::ShowFace(std::int32_t f) { kao->Draw(Canvas(), kFaceX, kFaceY, f); }

void TForm1::BetClick(int X, int Y) {
  if (Y < kPressTop || Y > kPressBottom || X < kBetPressLeft || X > kBetPressRight) return;
  if (X <= kShowdownLastX) {
    // Before a bet or a showdown the hands are judged; when the player would
    // win, the opponent quietly swaps in its reserve hand and is judged again.
    s.cpu_step = kCpuJudged;
    JudgeHands();
    if (s.player_wins == 1)
      for (int i = 0; i < 5; ++i) cards::Swap(s.deck[i], s.deck[20 + i]);
    cards::SortHand(&s.deck[0]);
    JudgeHands();
    if (X <= kBetLastX) {
      if (s.cpu_coins == 0 || s.player_coins == 0) return;
      s.input_open = 0;
      const std::int32_t stake = (s.player_bet == s.cpu_bet || s.player_coins == 1) ? 1 : 2;
      s.player_coins -= stake;
      s.player_bet += stake;
      W_bet->Play();
      if (s.player_coins < 1) {
        s.cpu_step = kCpuShowdownRequested;
      } else {
        const std::int32_t r = Random(10);
        const bool raise = (s.player_wins == 0 && r < 3) || (s.player_wins == 1 && r < 2);
        s.cpu_step = raise ? kCpuRaiseRequested : kCpuShowdownRequested;
      }
      s.pot_dirty = 1;
      DrawTable();
    } else {
      s.cpu_step = kCpuShowdownRequested;
      s.input_open = 0;
    }
    return;
  }
  s.cpu_step = kCpuFoldRequested;
  s.input_open = 0;
}

void TForm1::RaiseStep() {
  if (s.cpu_step == kCpuRaiseRequested) {
    s.cpu_step = kCpuRaiseRunning;
    s.cpu_tick = 0;
  }
  s.cpu_tick = s.cpu_tick + 1;
  if (s.cpu_tick == kRaiseFaceTick) {
    const std::int32_t r = Random(10);
    if (r == 0) { s.face = kFaceSly; W_uwanose1->Play(); }
    else if (r <= 2) { s.face = kFaceGoofy; W_uwanose2->Play(); }
    else if (r <= 4) { s.face = kFaceStartled; W_uwanose3->Play(); }
    else if (r <= 6) { s.face = kFaceSmug; W_win3->Play(); }
    else { s.face = kFaceLaugh; W_oriru1->Play(); }
    ShowFace(s.face);
  }
  if (s.cpu_tick > kRaiseLastTick) {
    s.cpu_step = kCpuWaiting;
    s.cpu_tick = 0;
    s.face = kFaceRest;
    ShowFace(kFaceRest);
    s.input_open = 1;
    const std::int32_t stake = (s.player_coins == 0 || s.cpu_coins == 1) ? 1 : 2;
    s.cpu_coins -= stake;
    s.cpu_bet += stake;
    W_bet->Play();
    s.pot_dirty = 1;
    DrawTable();
  }
}

void TForm1::IdleFace() {
  s.cpu_tick = s.cpu_tick + 1;
  if (s.face == kFaceBlink && s.cpu_tick > kBlinkLastTick) {
    s.face = kFaceRest;
    ShowFace(kFaceRest);
  }
  if (s.cpu_tick > kBlinkEveryTick) {
    s.cpu_tick = 0;
    if (Random(10) < 3) {
      s.face = kFaceBlink;
      ShowFace(kFaceBlink);
    }
  }
}

// ---------------------------------------------------------------- end of a round

void TForm1::ShowdownStep() {
  if (s.cpu_step == kCpuShowdownRequested) {
    s.cpu_step = kCpuShowdownRunning;
    s.cpu_tick = 0;
  }
  s.cpu_tick = s.cpu_tick + 1;
  const std::int32_t t = s.cpu_tick;
  if (t == kShowdownEvenTick) {
    if (s.cpu_bet > s.player_bet) {
      s.player_bet += 1;
      s.player_coins -= 1;
      W_bet->Play();
    }
    if (s.cpu_bet < s.player_bet) {
      s.cpu_bet += 1;
      s.cpu_coins -= 1;
      W_bet->Play();
    }
    s.pot_dirty = 1;
  }
  if (t == kShowdownCallTick) {
    W_shoubu->Play();
    ShowFace(kFaceLaugh);  // drawn only: the talking below starts from `face`
  }
  if (t >= kShowdownTalkFirst && t <= kShowdownTalkLast) {
    if (t % 2 == 0) s.face = s.face == kFaceRest ? kFaceLaugh : kFaceRest;
    ShowFace(s.face);
  }
  if (t == kShowdownRestTick) {
    s.face = kFaceRest;
    ShowFace(kFaceRest);
  }
  if (t == kShowdownSettleTick) {
    const std::int32_t pot = s.player_bet + s.cpu_bet;
    if (s.player_wins == 1) s.player_coins += pot;
    else s.cpu_coins += pot;
    s.player_bet = 0;
    s.cpu_bet = 0;
    const std::int32_t r = Random(3);
    if (s.player_wins == 1) {
      static constexpr std::int32_t faces[3] = {kFaceStartled, kFaceShocked, kFaceWail};
      s.face = faces[r];
      (r == 0 ? W_los1 : r == 1 ? W_los2 : W_los3)->Play();
    } else {
      static constexpr std::int32_t faces[3] = {kFaceLaugh, kFaceSmug, kFaceDelight};
      s.face = faces[r];
      (r == 0 ? W_win1 : r == 1 ? W_win2 : W_win3)->Play();
    }
    s.phase = kPhaseResult;
    s.pot_dirty = 1;
    DrawTable();
  }
  if (t > kShowdownSettleTick) {
    if (t % 3 == 0) {
      switch (s.face) {  // the head bobs: each face with its raised partner
        case kFaceLaugh: s.face = kFaceLaughUp; break;
        case kFaceLaughUp: s.face = kFaceLaugh; break;
        case kFaceSmug: s.face = kFaceSmugUp; break;
        case kFaceSmugUp: s.face = kFaceSmug; break;
        case kFaceDelight: s.face = kFaceDelightUp; break;
        case kFaceDelightUp: s.face = kFaceDelight; break;
        default: break;
      }
    }
    ShowFace(s.face);
  }
  if (t >= kShowdownEnd) {
    s.input_open = 1;
    if (s.cpu_coins < 1 || s.player_coins < 1) {
      s.phase = kPhaseDecided;
    } else {
      s.cpu_step = kCpuWaiting;
      s.pot_dirty = 1;
      DrawTable();
    }
  }
}

void TForm1::FoldStep() {
  if (s.cpu_step == kCpuFoldRequested) {
    s.cpu_step = kCpuFoldRunning;
    s.cpu_tick = 0;
  }
  s.cpu_tick = s.cpu_tick + 1;
  if (s.cpu_tick == kFoldBetTick) W_bet->Play();
  if (s.cpu_tick == kFoldSettleTick) {
    s.cpu_coins += s.player_bet + s.cpu_bet;
    s.player_bet = 0;
    s.cpu_bet = 0;
    s.pot_dirty = 1;
    DrawTable();
    const std::int32_t r = Random(7);
    if (r == 0) { s.face = kFaceSly; W_oriru1->Play(); }
    else if (r <= 3) { s.face = kFaceShocked; W_oriru2->Play(); }
    else { s.face = kFaceBlink; W_oriru3->Play(); }
    ShowFace(s.face);
  }
  if (s.cpu_tick > kFoldLastTick) {
    s.input_open = 1;
    if (s.cpu_coins < 1 || s.player_coins < 1) {
      s.phase = kPhaseDecided;
    } else {
      ShuffleDeck();
      StartRound();
    }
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

void TForm1::GameOver() {
  s.phase = kPhaseEndPicture;
  Wait(kEndPictureWaitMs);
  const std::int32_t r = Random(2);
  if (s.player_coins >= 1) {
    Image2->SetVisible(true);
    (r == 0 ? W_fin1 : W_fin2)->Play();
  } else {
    Image1->SetVisible(true);
    (r == 0 ? W_end1 : W_end2)->Play();
  }
  Wait(kEndPictureWaitMs);
  s.phase = kPhaseEndWaiting;
}

void TForm1::GameOverClick() {
  Image1->SetVisible(false);
  Image2->SetVisible(false);
  s.phase = kPhaseBeforeTitle;
  s.card_y = kPlayerRowY;
  s.cpu_step = kCpuWaiting;
  ShuffleDeck();
}
