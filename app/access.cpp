#include "app/access.h"

#include "assets/store_data.h"

namespace tamoril {

Access::Access(plat::Language language, std::function<void(const std::string&)> say)
    : narrator_(language), deck_(FourColourCardsData(), FourColourCardsSize()), say_(std::move(say)) {}

void Access::Attach(plat::TApplication& app, TForm1& form, bool four_colour) {
  app_ = &app;
  form_ = &form;
  deck_.Choose(form, four_colour);
  app.AddObserver(*this);
  narrator_.Observe(form.State());
}

void Access::TakeInput(const plat::InputEvent& e) {
  using Kind = plat::InputEvent::Kind;
  if (e.kind == Kind::MouseDown || e.kind == Kind::PointerMoved) {
    keys_.Hide();
    ShowRing();
    return;
  }
  if (e.kind != Kind::Key) return;
  Observe();  // what happened since the last dispatch is said before what the key does
  const KeyAction a = keys_.OnKey(e.key, e.shift, form_->State());
  switch (a.kind) {
    case KeyAction::Kind::kMute:
      app_->SetMuted(!app_->Muted());
      if (app_->Muted()) app_->backend().PlaySound(nullptr, 0);
      if (say_) say_(narrator_.MuteLine(app_->Muted()));
      if (mute_changed_) mute_changed_(app_->Muted());
      break;
    case KeyAction::Kind::kDeck:
      deck_.Choose(*form_, !deck_.FourColour());
      if (say_) say_(narrator_.DeckLine(deck_.FourColour()));
      if (OnDeckChanged) OnDeckChanged(deck_.FourColour());
      break;
    case KeyAction::Kind::kMove:
      if (say_) say_(narrator_.FocusLine(a.target, form_->State()));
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
  for (const std::string& line : narrator_.Observe(form_->State()))
    if (say_) say_(line);
  ShowRing();
}

void Access::ShowRing() {
  std::optional<plat::TRect> ring;
  if (keys_.Shown())
    if (const auto t = keys_.Focus(form_->State())) ring = targets::Box(*t, form_->State());
  if (ring == ring_) return;
  ring_ = ring;
  app_->backend().ShowFocus(ring);
}

}  // namespace tamoril
