// Keys, the focus ring and the narration, fastened to a running game: keys
// move the focus or press a target (a mouse press at its centre, through the
// form's own press handler), the backend draws the ring over the picture, and
// the narrator's lines go to `say`. Used by both entries and by tamoril-replay.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/deck.h"
#include "app/keys.h"
#include "app/narration.h"
#include "game/Unit1.h"
#include "platform/vcl.h"

namespace tamoril {

class Access : private plat::TApplicationObserver {
 public:
  // `say` gets each narration line; without it nothing is narrated.
  Access(plat::Language language, std::function<void(const std::string&)> say);

  // Watches `app` from now on: takes its keys and pointer moves, and says
  // what changed after each handled press and idle call; shows the
  // four-colour faces if asked (before the window is first drawn). `form`
  // must outlive this object's use; the application and this object may end
  // in either order.
  void Attach(plat::TApplication& app, TForm1& form, bool four_colour = false);

  const FocusKeys& Keys() const { return keys_; }
  bool FourColour() const { return deck_.FourColour(); }
  // Called after the C key has switched the deck, with the deck now shown.
  std::function<void(bool four_colour)> OnDeckChanged;

  // Who hears each time the player turns the sound off or on (by its key).
  void OnMuteChanged(std::function<void(bool muted)> changed) { mute_changed_ = std::move(changed); }

 private:
  void TakeInput(const plat::InputEvent& e) override;
  void InputHandled(const plat::InputEvent&) override { Observe(); }
  void IdleReturned() override { Observe(); }
  void Observe();
  void ShowRing();

  plat::TApplication* app_ = nullptr;
  TForm1* form_ = nullptr;
  FocusKeys keys_;
  Narrator narrator_;
  DeckChoice deck_;
  std::function<void(const std::string&)> say_;
  std::function<void(bool)> mute_changed_;
  std::optional<plat::TRect> ring_;
};

}  // namespace tamoril
