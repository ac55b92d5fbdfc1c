// Keys, the focus ring and the narration, fastened to a running game: keys
// move the focus or press a target (a mouse press at its centre, through the
// form's own press handler), the backend draws the ring over the picture, and
// the narrator's lines go to `say`. Used by both entries and by tamoril-replay.
//
// A line said because of a new key press or click cuts in: it stops what is
// still being said (`cuts_in`); the lines of one moment follow it in order.
#pragma once

#include <functional>
#include <future>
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
  using Sink = std::function<void(const std::string& line, bool cuts_in)>;
  // `say` gets each narration line while the narration is on (`on` at the
  // start, then turned by its key); without it nothing is narrated.
  // `on_turned` hears the narration's key turn it.
  Access(plat::Language language, Sink say, bool on = true, std::function<void(bool on)> on_turned = {});

  // Watches `app` from now on: takes its keys and pointer moves, and says
  // what changed after each handled press and idle call; shows the
  // four-colour faces if asked (before the window is first drawn). `form`
  // must outlive this object's use; the application and this object may end
  // in either order.
  void Attach(plat::TApplication& app, TForm1& form, bool four_colour = false);

  // The narration turns on (saying so) when `ready` says true, looked at
  // after each press and idle call without waiting; an answer that comes
  // after the narration's key was used is ignored.
  void TurnOnWhen(std::shared_future<bool> ready) { turn_on_when_ = std::move(ready); }

  const FocusKeys& Keys() const { return keys_; }
  bool FourColour() const { return deck_.FourColour(); }
  // Called after the C key has switched the deck, with the deck now shown.
  std::function<void(bool four_colour)> OnDeckChanged;
  bool NarrationOn() const { return on_; }

  // Who hears each time the player turns the sound off or on (by its key).
  void OnMuteChanged(std::function<void(bool muted)> changed) { mute_changed_ = std::move(changed); }

 private:
  void TakeInput(const plat::InputEvent& e) override;
  void InputHandled(const plat::InputEvent&) override {
    Observe();
    cut_next_ = false;  // what the press changed later is said in turn
  }
  void IdleReturned() override { Observe(); }
  void Observe();
  void ShowRing();
  void Say(const std::string& line, bool cuts_in);

  plat::TApplication* app_ = nullptr;
  TForm1* form_ = nullptr;
  FocusKeys keys_;
  Narrator narrator_;
  DeckChoice deck_;
  Sink say_;
  bool on_;
  std::function<void(bool)> on_turned_;
  std::string last_;        // the last line said, for the repeat key
  bool cut_next_ = false;   // the next line comes from a new press
  std::shared_future<bool> turn_on_when_;
  std::function<void(bool)> mute_changed_;
  std::optional<plat::TRect> ring_;
};

}  // namespace tamoril
