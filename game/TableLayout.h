// Where everything stands in the window: the title, the table, its buttons and
// the boxes that take presses, and the window's colours. Drawing and
// hit-testing both read this, so that the relation between a picture and the
// place that answers a press on it stays visible. Client pixels of the 632 x
// 453 window, (0, 0) top left; a TRect excludes its right column and bottom row.
#pragma once

#include "platform/graphics.h"

namespace layout {

constexpr int kClientWidth = 632, kClientHeight = 453;

// Colours, in the game's layout 0x00BBGGRR (plat::ToPixel gives the framebuffer word).
constexpr plat::TColor kWindowColour = plat::RGB(255, 0, 128);   // 8388863: the window and the table
constexpr plat::TColor kFaceBoxFrame = plat::RGB(255, 180, 209); // 13743359: the face box's border
constexpr plat::TColor kTitleColour = plat::RGB(244, 160, 189);  // the ground of the title pictures
static_assert(kWindowColour == 8388863 && kFaceBoxFrame == 13743359);

// ---- the title
constexpr int kLogo1X = 30, kLogo1Y = 220;
constexpr int kLogo2X = 200, kLogo2Y = 330;
// The click prompt and its blank (clickB) swap between these two places:
// the prompt stands at place `prompt_toggle`, the blank at the other.
struct Point {
  int x, y;
};
constexpr int kPromptAX = 40, kPromptAY = 80;
constexpr int kPromptBX = 500, kPromptBY = 200;
constexpr Point kPromptPlaces[2] = {{kPromptAX, kPromptAY}, {kPromptBX, kPromptBY}};
constexpr int kPromptFrames = 2;  // clickA's frames; each blink shows one at random

// ---- the face box: a 4-pixel frame, white inside, the face 16 pixels in from the sides
constexpr plat::TRect kFaceBoxOuter{60, 175, 245, 324};
constexpr plat::TRect kFaceBoxInner{64, 179, 241, 320};
constexpr int kFaceX = 80, kFaceY = 179;

// ---- the cards: card k of a row stands at x = kCardLeft + kCardStep * k
constexpr int kCardWidth = 53, kCardHeight = 72;
constexpr int kCardLeft = 60, kCardStep = 64;
constexpr int CardX(int k) { return kCardLeft + kCardStep * k; }
constexpr int kCpuRowY = 96;
constexpr int kPlayerRowY = 331;
constexpr int kMarkedRowY = 370;  // a card marked for exchange, 39 pixels lower
// The rounded frame round the player's cards (both rows); RoundRect's corners.
constexpr plat::TRect kCardArea{56, 327, 373, 446};
constexpr int kCorner = 10;
// A card in motion goes in a straight line at an even pace: after `tick` of
// its `ticks` it stands at Glide(from, to, tick, ticks). The paths below are
// whole pixels per tick for every card.
constexpr int Glide(int from, int to, int tick, int ticks) { return from + (to - from) * tick / ticks; }
// The deal's backs fly in from here to their places in both rows.
constexpr int kFlyInFromX = -60;
// The exchange's marked cards slide out to here, past the window's left edge.
constexpr int kSlideOutToX = -124;
// (Their ticks, and that each path is whole pixels a tick: game/Timeline.h.)
static_assert(kSlideOutToX + kCardWidth < 0);
// While the replacements are taken, a back stands in for each marked card k
// at the left edge, the backs fanned out.
constexpr int kStandInLeft = -30, kStandInStep = 16;
constexpr int StandInX(int k) { return kStandInLeft + kStandInStep * k; }
// The deal wipes both rows from the left edge; the exchange the player's area.
constexpr plat::TRect kDealCpuWipe{0, 96, 369, 168};
constexpr plat::TRect kDealPlayerWipe{0, 331, 369, 405};
constexpr plat::TRect kExchangeWipe{0, 328, 369, 445};
// A press on a card: inside the card area (borders excluded) below the top
// of the normal row; the columns split in the middle of the gaps between cards.
constexpr int kCardPressLeft = 56, kCardPressRight = 373;  // exclusive both
constexpr int kCardPressTop = 331, kCardPressBottom = 446; // exclusive both
constexpr int kCardColumnSplit[4] = {118, 182, 246, 310};  // x below [k]: card k
static_assert(kCardColumnSplit[0] == CardX(1) - 6 && kCardColumnSplit[3] == CardX(4) - 6,
              "each split lies in the middle of the 11-pixel gap before the next card");

// ---- the buttons: three 60 x 60 places in a white rounded frame
constexpr plat::TRect kButtonArea{410, 382, 614, 446};
constexpr int kButtonSize = 60;
constexpr int kButtonY = 384;
constexpr int kButton1X = 412;  // exchange / no exchange (kPhaseExchange), bet (kPhaseBetting), next round (kPhaseResult)
constexpr int kButton2X = 482;  // showdown
constexpr int kButton3X = 552;  // fold
// The frames of the `button` strip.
enum ButtonFrame {
  kButtonNoExchange = 0,
  kButtonExchange = 1,
  kButtonBet = 2,
  kButtonShowdown = 3,
  kButtonFold = 4,
  kButtonNextRound = 5,
};
// The exchange button takes a press strictly inside its picture's edges.
constexpr int kExchangePressLeft = 412, kExchangePressRight = 472;  // exclusive both
constexpr int kExchangePressTop = 384, kExchangePressBottom = 444;  // exclusive both
// The betting buttons and the next-round button take presses on a band of rows
// (inclusive both) that is narrower than the pictures. Across it, a betting
// button's press reaches two columns past its picture into the gap after it
// (to 473 and 543; the pictures end at 471 and 541), the rest of the gap
// belongs to the next button, and the fold button's press reaches to x 620.
constexpr int kPressTop = 385, kPressBottom = 437;             // inclusive
constexpr int kBetPressLeft = 412, kBetPressRight = 620;       // inclusive
constexpr int kBetLastX = 473;                                 // x <= : bet
constexpr int kShowdownLastX = 543;                            // x <= : showdown, beyond it fold
constexpr int kNextRoundLastX = 473;                           // x from kButton1X to here: next round
static_assert(kBetLastX >= kButton1X + kButtonSize - 1 && kBetLastX < kButton2X);
static_assert(kShowdownLastX >= kButton2X + kButtonSize - 1 && kShowdownLastX < kButton3X);

// ---- the result of a round (kPhaseResult): the opponent's row above, the player's below
constexpr int kResultMarkX = 52, kCpuMarkY = 18, kPlayerMarkY = 52;  // win / loss marks
constexpr int kPlateX = 84, kCpuResultY = 16, kPlayerResultY = 48;  // name plates and hand names
constexpr int kHandNameX = 240;   // the hand's banner, or the suit label of a high card
constexpr int kRankLabelX = 420;  // the rank label of a high card

// ---- the coins
constexpr plat::TRect kPotArea{272, 187, 422, 320};   // the two bet piles
constexpr plat::TRect kHandArea{442, 127, 590, 380};  // the two hand piles
// A pile of `count` coins starts at (x, y) and steps dx to the next coin; a
// row holds five, then x goes back and y moves dy. A row is full when the
// next x would pass kHandRowEndX (hand piles, leftward) or kBetRowEndX (bet
// piles, rightward).
struct CoinPile {
  int x, y, dx, dy;
};
constexpr int kCoinStep = 30, kCoinRowStep = 24;
constexpr CoinPile kCpuHandPile{562, 127, -kCoinStep, kCoinRowStep};
constexpr CoinPile kCpuBetPile{272, 187, kCoinStep, kCoinRowStep};
constexpr CoinPile kPlayerHandPile{562, 352, -kCoinStep, -kCoinRowStep};
constexpr CoinPile kPlayerBetPile{272, 292, kCoinStep, -kCoinRowStep};
constexpr int kHandRowEndX = 442, kBetRowEndX = 392;
// The coins spin: DrawCoins shows frame coin_tick / kCoinTicksPerFrame of the
// `coin` strip, coin_tick counting from 0 to kCoinFrames * kCoinTicksPerFrame - 1.
constexpr int kCoinFrames = 10, kCoinTicksPerFrame = 2;

}  // namespace layout
