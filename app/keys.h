// Play without a mouse: which key does what, and where the focus stands. A key
// never reaches the game itself: it moves the focus over the targets a press
// can reach now (game/Targets.h), or it presses one, and a press is the mouse
// press at the target's centre, through the same handler as a click.
//
//   Left, Up, Shift+Tab   the focus to the previous target (wrapping)
//   Right, Down, Tab      the focus to the next target (wrapping)
//   Enter, Space, pad A   press the target that has the focus
//   pad Start             press on the title and the end picture
//   1 to 5                press your card 1 to 5 (mark or unmark it)
//   X                     the exchange button (exchange the marked cards, or keep all)
//   R  S  F               raise, showdown, fold
//   N                     next round
//   M                     sound off and on (on the desktop: in the browser
//                         the page's own mute switch takes M, web/index.html,
//                         and remembers it, and the game never hears the key)
//   C                     the card faces in four colours or two
//
// The letters stand for the buttons' English words and mean the same in both
// editions (the layout's letter, not the key's place: Z on a German keyboard
// is the key marked Z). A key for a target that takes no press now does
// nothing, as a click beside every button would.
#pragma once

#include <cstdint>
#include <optional>

#include "game/GameState.h"
#include "game/Targets.h"

namespace tamoril {

struct KeyAction {
  enum class Kind { kNone, kMove, kPress, kMute, kDeck };
  Kind kind = Kind::kNone;
  targets::Target target = targets::Target::kAnywhere;  // kMove: the new focus; kPress: what to press
  bool operator==(const KeyAction&) const = default;
};

class FocusKeys {
 public:
  // What the key does in state `s`, moving the focus as it says. Every key
  // but C (the deck) shows the focus ring.
  KeyAction OnKey(std::uint32_t key, bool shift, const GameState& s);
  // The focus in state `s`: the target last focused while a press reaches it,
  // else the first target a press reaches; nothing while none does.
  std::optional<targets::Target> Focus(const GameState& s) const;
  // The ring shows from the first key until the mouse moves or presses.
  bool Shown() const { return shown_; }
  void Hide() { shown_ = false; }

 private:
  std::optional<targets::Target> focus_;
  bool shown_ = false;
};

}  // namespace tamoril
