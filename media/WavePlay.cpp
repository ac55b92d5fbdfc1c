#include "media/WavePlay.h"

#include "platform/store.h"

TWaveData::~TWaveData() {
  if (OnBeforeChange && !data_.empty()) OnBeforeChange(data_.data());
}

void TWaveData::Assign(const plat::TPersistent* source) {
  if (auto* w = dynamic_cast<const TWaveData*>(source)) {
    if (w != this) LoadFromBytes(w->data_);
    return;
  }
  plat::TPersistent::Assign(source);
}

void TWaveData::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  if (OnBeforeChange && !data_.empty()) OnBeforeChange(data_.data());
  data_.clear();
  data_.insert(data_.end(), bytes.begin(), bytes.end());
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
  wave_.OnBeforeChange = nullptr;
}

plat::TApplication* TWavePlayer::App() const {
  auto* f = dynamic_cast<plat::TForm*>(Owner());
  return f ? &f->Application() : nullptr;
}

void TWavePlayer::Play() {
  if (auto* app = App()) app->PlaySound(Name, wave_.Memory(), wave_.Size());
}

bool TWavePlayer::ReadProperty(const std::string& name, const plat::StoreValue& value) {
  if (name == "Wave.Data") {
    wave_.LoadFromBytes(value.AsBlock());
    return true;
  }
  return plat::TComponent::ReadProperty(name, value);
}
