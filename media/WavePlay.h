// TWaveData holds one complete WAV file image in memory; TWavePlayer owns one
// and plays it. Playing hands the bytes to the sound layer straight from memory:
// asynchronous, once, cutting off whatever clip sounds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/held_bytes.h"
#include "platform/vcl.h"

namespace plat { class TApplication; }

class TWaveData : public plat::TPersistent {
 public:
  TWaveData() = default;
  ~TWaveData() override;
  const char* ClassName() const override { return "TWaveData"; }

  // Copies another TWaveData's bytes; anything else raises EConvertError.
  void Assign(const plat::TPersistent* source) override;
  // Replaces the bytes with a copy of the whole of `bytes`, then Changed.
  void LoadFromBytes(std::span<const std::uint8_t> bytes);
  // The same for bytes built into the program, which outlive this object:
  // they are played where they lie, never copied.
  void LoadFromLastingBytes(std::span<const std::uint8_t> bytes);
  // The stored property "Data": present only when the data is not empty.
  bool HasData() const { return !data_.Empty(); }
  std::span<const std::uint8_t> Data() const { return data_.Bytes(); }
  // The first data byte, or null when empty.
  const std::uint8_t* Memory() const { return data_.Empty() ? nullptr : data_.Data(); }
  std::size_t Size() const { return data_.Size(); }

  void Changed();
  plat::TNotifyEvent OnChange;
  // Told before the bytes change or go, so that a sounding clip is stopped
  // before its bytes are freed.
  std::function<void(const std::uint8_t*)> OnBeforeChange;

 private:
  void Replace(std::span<const std::uint8_t> bytes, bool lasting);
  plat::HeldBytes data_;
};

class TWavePlayer : public plat::TComponent {
 public:
  explicit TWavePlayer(plat::TComponent* owner);
  ~TWavePlayer() override;
  const char* ClassName() const override { return "TWavePlayer"; }
  bool ReadProperty(const std::string& name, const plat::StoreValue& value) override;

  TWaveData& Wave() { return wave_; }
  const TWaveData& Wave() const { return wave_; }
  void SetWave(const TWaveData& w) { wave_.Assign(&w); }

  // Starts the clip and returns at once.
  void Play();

 private:
  plat::TApplication* App() const;
  TWaveData wave_;
};
