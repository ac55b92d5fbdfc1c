// A whole game on the headless backend, for tests: the real TForm1 with every
// component created as the stored description would create it, but filled with
// synthetic pictures whose pixels say which strip and frame they come from, so a
// test can read off the framebuffer what was drawn where.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/TableLayout.h"
#include "game/Timeline.h"
#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"

namespace testing_support {

// Strip numbers used in the synthetic pixels (the fixture finds each by its
// name in the store).
enum Strip {
  kCardG = 1, kStart, kCoin, kPlayer, kMark, kNum, kYakuLogo, kLogo1a, kLogo1b, kLogo2a, kLogo2b,
  kClickA, kClickB, kUra, kKao, kButton, kMarupeke
};

// The synthetic colour (0x00RRGGBB) of every pixel of frame `frame` of `strip`.
// Logos are the exception: see LogoLetter.
constexpr std::uint32_t FrameColour(Strip strip, int frame) {
  return 0x400000u | (std::uint32_t(strip) << 16 & 0x3F0000u) | (std::uint32_t(frame) << 8) | 0x55u;
}
constexpr std::uint32_t kTablePixel = plat::ToPixel(layout::kWindowColour);
constexpr std::uint32_t kTitlePixel = plat::ToPixel(layout::kTitleColour);  // the synthetic title, everywhere
constexpr std::uint32_t kFaceBoxPixel = plat::ToPixel(layout::kFaceBoxFrame);
constexpr std::uint32_t kWhitePixel = plat::ToPixel(plat::clWhite);
constexpr std::uint32_t kCrimsonPixel = 0xE1075B; // logo letters
constexpr std::uint32_t kImage1Pixel = 0x203040;
constexpr std::uint32_t kImage2Pixel = 0x405060;
// Synthetic logos have one "letter": the rectangle inset 10 pixels from the edges.
bool LogoLetter(int x, int y, int w, int h);

// Builds the main window from synthetic components (no stored description).
TForm1* CreateSyntheticForm(plat::TApplication& app);

struct Game : plat::TApplicationObserver {
  explicit Game(std::uint32_t time_of_day_ms = 0, std::uint32_t counter_start = 0);
  void Played(const std::string& clip) override { clips.emplace_back(backend.Elapsed(), clip); }

  plat::HeadlessBackend backend;
  plat::TApplication app;
  TForm1* form = nullptr;
  const GameState& s() const { return form->State(); }
  GameState& mut() { return form->MutableState(); }

  // Decks that replace the next shuffles, in order (the first replaces the next
  // one; FormCreate's shuffle has already run when the Game exists).
  std::deque<std::vector<std::int32_t>> decks;
  // Every clip played, with the virtual time.
  std::vector<std::pair<std::uint64_t, std::string>> clips;
  std::vector<std::string> ClipNames() const;
  int CountClip(const std::string& name) const;
  // Every draw of Random(n): (n, value).
  std::vector<std::pair<int, int>> randoms;
  // Forces the values of the next draws of Random (in order), instead of the generator.
  std::deque<int> forced_randoms;

  // One turn of the message loop (dispatch, one idle call, sleep if Done).
  bool Step() { return app.Step(); }
  void Steps(int n) { for (int i = 0; i < n; ++i) Step(); }
  // Steps until pred() holds (at most `limit` turns); false if it never does.
  template <class P>
  bool StepUntil(P pred, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return true;
      if (!Step()) return pred();
    }
    return pred();
  }
  // A press during the next wait.
  void Click(int x, int y, plat::TMouseButton b = plat::TMouseButton::mbLeft) {
    backend.ClickAt(backend.Elapsed() + 1, x, y, b);
  }
  // A press handled at once, outside any wait (as if it was the next event).
  void ClickNow(int x, int y, plat::TMouseButton b = plat::TMouseButton::mbLeft);
  // A press in the middle of the button at x `button_x` (layout::kButton1X, ...),
  // during the next wait or at once.
  void ClickButton(int button_x) { Click(ButtonPressX(button_x), kButtonPressY); }
  void ClickButtonNow(int button_x) { ClickNow(ButtonPressX(button_x), kButtonPressY); }
  // A press in the middle of the player's card k (in its normal row), at once.
  void ClickCardNow(int k) { ClickNow(CardPressX(k), kCardPressY); }

  std::uint32_t Pixel(int x, int y) const {
    return form->Framebuffer()[std::size_t(y) * layout::kClientWidth + x];
  }
  // True when frame `frame` of `strip` is what the framebuffer shows at the
  // top-left and bottom-right pixels of a w x h frame drawn at (x, y).
  bool Shows(Strip strip, int frame, int x, int y, int w, int h) const;

  // From the title to the exchange phase: title shown, click, the deal runs out.
  // False when the game did not get there.
  [[nodiscard]] bool ToExchange();
  // From the exchange phase to betting without exchanging. False when the game
  // did not get there.
  [[nodiscard]] bool ToBetting();
  // Where a press lands on the button at x `button_x` (kButton1X, ...): its middle.
  static constexpr int ButtonPressX(int button_x) { return button_x + layout::kButtonSize / 2; }
  static constexpr int kButtonPressY = layout::kButtonY + layout::kButtonSize / 2;
  // Where a press lands on the player's card k: its middle.
  static constexpr int CardPressX(int k) { return layout::CardX(k) + layout::kCardWidth / 2; }
  static constexpr int kCardPressY = layout::kPlayerRowY + layout::kCardHeight / 2;
};

// A deck with the given cards at the start (the rest filled with the unused codes in order).
std::vector<std::int32_t> DeckStartingWith(const std::vector<std::int32_t>& head);
// A deck with the given opponent hand, player hand and reserve hand (positions 0-4, 5-9, 20-24),
// replacement cards 10-14 as given (or the next free codes).
std::vector<std::int32_t> MakeDeck(const std::vector<std::int32_t>& cpu, const std::vector<std::int32_t>& player,
                                   const std::vector<std::int32_t>& reserve = {},
                                   const std::vector<std::int32_t>& replacements = {});
bool IsPermutation(const GameState& s);

}  // namespace testing_support
