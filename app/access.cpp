/*
 * Answers keys by switching settings, moving the focus or pressing a target, and keeps the spoken
 * lines and the focus ring in step with the form's state. Attach has to run first, since the
 * handlers use the application and form pointers it stores. Observe collects the narrator's lines
 * and hands them to Say, which passes them on while narration is on.
 */
#include "app/access.h"

#include <chrono>

#include "assets/store_data.h"

namespace tamoril {

Access::Access(plat::Language language, Sink say, bool on, std::function<void(bool on)> on_turned)
    : narrator_(language),
      deck_(FourColourCardsData(), FourColourCardsSize()),
      say_(std::move(say)),
      on_(on),
      on_turned_(std::move(on_turned)) {}

void Access::Attach(plat::TApplication& app, TForm1& form, bool four_colour) {
  app_ = &app;
  form_ = &form;
  deck_.Choose(form, four_colour);
  app.AddObserver(*this);
  // The returned lines are dropped, so nothing is said about the state found on attaching.
  narrator_.Observe(form.State());
}

void Access::TakeInput(const plat::InputEvent& e) {
  using Kind = plat::InputEvent::Kind;
  if (e.kind == Kind::MouseDown || e.kind == Kind::PointerMoved) {
    keys_.Hide();
    ShowRing();
    cut_next_ = e.kind == Kind::MouseDown;
    return;
  }
  if (e.kind != Kind::Key) return;
  Observe();  // what happened since the last dispatch is said before what the key does
  // Set only after Observe, because Say clears the flag and older news would otherwise use it up.
  cut_next_ = true;
  const KeyAction a = keys_.OnKey(e.key, e.shift, form_->State());
  switch (a.kind) {
    case KeyAction::Kind::kMute:
      app_->SetMuted(!app_->Muted());
      if (app_->Muted()) app_->backend().PlaySound(nullptr, 0);
      Say(narrator_.MuteLine(app_->Muted()), true);
      if (mute_changed_) mute_changed_(app_->Muted());
      break;
    case KeyAction::Kind::kDeck:
      deck_.Choose(*form_, !deck_.FourColour());
      Say(narrator_.DeckLine(deck_.FourColour()), true);
      if (OnDeckChanged) OnDeckChanged(deck_.FourColour());
      break;
    case KeyAction::Kind::kMove:
      Say(narrator_.FocusLine(a.target, form_->State()), true);
      break;
    case KeyAction::Kind::kNarration:
      if (!say_) break;
      turn_on_when_ = {};
      // Say is silent while on_ is false, so the line for off goes before the flip and the line
      // for on after it.
      if (on_) Say(narrator_.NarrationLine(false), true);
      on_ = !on_;
      if (on_) Say(narrator_.NarrationLine(true), true);
      if (on_turned_) on_turned_(on_);
      break;
    case KeyAction::Kind::kRepeat:
      if (!last_.empty()) Say(std::string(last_), true);
      break;
    case KeyAction::Kind::kTable:
      Say(narrator_.TableLine(form_->State()), true);
      break;
    case KeyAction::Kind::kPress: {
      const targets::Point at = targets::Centre(a.target, form_->State());
      app_->PressAt(plat::TMouseButton::mbLeft, at.x, at.y);
      break;
    }
    case KeyAction::Kind::kNone:
      break;
  }
  ShowRing();
}

void Access::Observe() {
  if (turn_on_when_.valid() &&
      turn_on_when_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const bool on = turn_on_when_.get();
    turn_on_when_ = {};
    if (on && !on_ && say_) {
      on_ = true;
      Say(narrator_.NarrationLine(true), false);
    }
  }
  // Say clears cut_next_, so if a click brings three lines they get cuts_in true, false, false.
  for (const std::string& line : narrator_.Observe(form_->State())) Say(line, cut_next_);
  ShowRing();
}

void Access::Say(const std::string& line, bool cuts_in) {
  last_ = line;
  cut_next_ = false;  // the rest of this moment follows in order
  if (on_ && say_) say_(line, cuts_in);
}

void Access::ShowRing() {
  std::optional<plat::TRect> ring;
  if (keys_.Shown())
    if (const auto t = keys_.Focus(form_->State())) ring = targets::Box(*t, form_->State());
  // The backend is called only when the box changes; an empty ring counts as a change if one was
  // showing.
  if (ring == ring_) return;
  ring_ = ring;
  app_->backend().ShowFocus(ring);
}

}  // namespace tamoril
