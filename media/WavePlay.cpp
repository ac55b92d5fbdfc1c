/*
 * Loads a clip from the stored description, keeps its bytes and passes their pointer to the
 * application when played. Both loaders and Assign meet in Replace, which reports the old bytes,
 * swaps in the new ones, then signals the change. The player turns that report into
 * PlayingBytesGo, so playback lets go before the memory does.
 */
#include "media/WavePlay.h"

#include "platform/store.h"

TWaveData::~TWaveData() {
  if (OnBeforeChange && !data_.Empty()) OnBeforeChange(data_.Data());
}

void TWaveData::Assign(const plat::TPersistent* source) {
  if (auto* w = dynamic_cast<const TWaveData*>(source)) {
    // Owned bytes are copied, never shared: each wave's bytes go with it.
    if (w != this) Replace(w->data_.Bytes(), w->data_.Lasting());
    return;
  }
  plat::TPersistent::Assign(source);
}

void TWaveData::LoadFromBytes(std::span<const std::uint8_t> bytes) { Replace(bytes, false); }

void TWaveData::LoadFromLastingBytes(std::span<const std::uint8_t> bytes) { Replace(bytes, true); }

void TWaveData::Replace(std::span<const std::uint8_t> bytes, bool lasting) {
  if (OnBeforeChange && !data_.Empty()) OnBeforeChange(data_.Data());
  // Held (copied) before the old bytes go: `bytes` may lie inside them.
  data_ = plat::HeldBytes::Hold(bytes, lasting);
  Changed();
}

void TWaveData::Changed() {
  if (OnChange) OnChange(nullptr);
}

TWavePlayer::TWavePlayer(plat::TComponent* owner) : plat::TComponent(owner) {
  wave_.OnBeforeChange = [this](const std::uint8_t* p) {
    if (auto* app = App()) app->PlayingBytesGo(p);
  };
}

TWavePlayer::~TWavePlayer() {
  // Stop a sounding clip before its bytes are freed.
  if (auto* app = App(); app && wave_.Memory()) app->PlayingBytesGo(wave_.Memory());
  // wave_ is destroyed after this body; with the callback still set, its destructor would report
  // the same bytes a second time.
  wave_.OnBeforeChange = nullptr;
}

// Null when the owner is not a form; playing and stopping then do nothing.
plat::TApplication* TWavePlayer::App() const {
  auto* f = dynamic_cast<plat::TForm*>(Owner());
  return f ? &f->Application() : nullptr;
}

void TWavePlayer::Play() {
  if (auto* app = App()) app->PlaySound(Name, wave_.Memory(), wave_.Size());
}

bool TWavePlayer::ReadProperty(const std::string& name, const plat::StoreValue& value) {
  if (name == "Wave.Data") {
    if (value.Lasting()) wave_.LoadFromLastingBytes(value.AsBlock());
    else wave_.LoadFromBytes(value.AsBlock());
    return true;
  }
  return plat::TComponent::ReadProperty(name, value);
}
