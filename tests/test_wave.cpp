// The embedded sound: the wave data and its player, and the sound layer that
// plays complete WAV file images from memory, in every layout our clips use.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <optional>

#include "media/BmpList.h"
#include "media/WavePlay.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl/sdl_audio.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Held(const TWaveData& w) { return {w.Data().begin(), w.Data().end()}; }

// ---- A WAV file builder for the layouts of our clips.

struct WavLayout {
  int bits = 8;
  std::optional<std::uint16_t> extra_size = 0;  // none: a 16-byte "fmt " chunk
  bool fact = true;
  std::size_t data_bytes = 1000;
  bool inst_after_data = false;
};

void Put16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Byte by byte: GCC 12 takes a range insert into an empty buffer for an
// overflow (-Wstringop-overflow).
void Tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

Bytes MakeWav(const WavLayout& l) {
  const unsigned block = unsigned(l.bits / 8);
  Bytes b;
  Tag(b, "RIFF");
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, l.extra_size ? 18 : 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, 22050);
  Put32(b, 22050 * block);
  Put16(b, block);
  Put16(b, unsigned(l.bits));
  if (l.extra_size) Put16(b, *l.extra_size);  // the extra bytes it announces are not there
  if (l.fact) {
    Tag(b, "fact");
    Put32(b, 4);
    Put32(b, std::uint32_t(l.data_bytes / block));
  }
  Tag(b, "data");
  Put32(b, std::uint32_t(l.data_bytes));
  for (std::size_t i = 0; i < l.data_bytes; ++i) b.push_back(std::uint8_t(l.bits == 8 ? 128 + (i % 50) : i));
  if (l.data_bytes % 2) b.push_back(0);  // pad byte
  if (l.inst_after_data) {
    Tag(b, "inst");
    Put32(b, 8);
    for (int i = 0; i < 8; ++i) b.push_back(std::uint8_t(i == 0 ? 60 : 0));
  }
  const std::uint32_t riff = std::uint32_t(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

// The sound layer needs SDL's audio; the dummy driver plays without hardware.
class SoundLayer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

// Output bytes for n mono source samples: twice the rate, two channels, 16 bits.
std::size_t OutputBytes(std::size_t samples) { return samples * 2 * 2 * 2; }

}  // namespace

TEST_F(SoundLayer, AcceptsEveryLayoutOfOurClips) {
  struct Case {
    const char* what;
    WavLayout layout;
  };
  const Case cases[] = {
      {"8-bit, fmt extra-size 0, fact", {8, 0, true, 1000, false}},
      {"extra-size 40 with no extra bytes", {8, 40, true, 6563, false}},
      {"extra-size 44 with no extra bytes", {8, 44, true, 9285, false}},
      {"odd data chunk and its pad byte", {8, 0, true, 13885, false}},
      {"tiny clip (the coin)", {8, 0, true, 87, false}},
      {"16-bit with inst after the data", {16, 0, true, 48886, true}},
      {"16-bit odd count of whole samples", {16, 0, true, 30210, true}},
      {"plain 16-byte fmt, no fact", {8, std::nullopt, false, 500, false}},
  };
  plat::SdlAudio audio;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes wav = MakeWav(c.layout);
    const auto& clip = audio.Prepare(wav.data(), wav.size());
    ASSERT_TRUE(clip.playable);
    EXPECT_EQ(clip.source_format, c.layout.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB);
    EXPECT_EQ(clip.source_rate, 22050);
    EXPECT_EQ(clip.source_channels, 1);
    EXPECT_EQ(clip.source_bytes, c.layout.data_bytes) << "exactly the data chunk, without the pad";
    EXPECT_EQ(clip.samples.size(), OutputBytes(c.layout.data_bytes * 8 / unsigned(c.layout.bits)))
        << "converted whole, nothing of the end lost";
  }
}

TEST_F(SoundLayer, UnplayableBytesAreSilent) {
  Bytes truncated = MakeWav({});
  truncated.resize(30);
  Bytes no_data = MakeWav({});
  no_data.resize(12 + 8 + 18);
  const Bytes noise(200, 0x5A);
  Bytes compressed = MakeWav({});
  compressed[20] = 0x55;  // MPEG layer 3
  plat::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  for (const Bytes* b : std::initializer_list<const Bytes*>{&truncated, &no_data, &noise, &compressed}) {
    EXPECT_FALSE(audio.Prepare(b->data(), b->size()).playable);
    audio.Play(b->data(), b->size());
    EXPECT_EQ(audio.QueuedBytes(), 0u);
  }
}

// The format is checked before SDL's loader and converter see a clip: they
// trust it, and a rate of 1 Hz overflows the converter's buffer length, a data
// chunk claiming 2 GB is allocated before it is read. A clip outside the
// format the layer takes is silent; one just inside it plays.
TEST_F(SoundLayer, OnlyClipsOfTheCheckedFormatReachTheDecoder) {
  auto set16 = [](Bytes& b, std::size_t at, unsigned v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
  };
  auto set32 = [&](Bytes& b, std::size_t at, std::uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
  };
  // In MakeWav's file (18-byte format chunk): the RIFF size at 4, the format
  // chunk's size at 16, its tag 20, channels 22, rate 24, bytes a second 28,
  // block size 32, bits 34; the data chunk's size at 54.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    bool playable;
  };
  const Case cases[] = {
      {"as made", [](Bytes&) {}, true},
      {"1 Hz", [&](Bytes& b) { set32(b, 24, 1); }, false},
      {"7999 Hz", [&](Bytes& b) { set32(b, 24, 7999); }, false},
      {"8000 Hz", [&](Bytes& b) { set32(b, 24, 8000); }, true},
      {"96000 Hz", [&](Bytes& b) { set32(b, 24, 96000); }, true},
      {"96001 Hz", [&](Bytes& b) { set32(b, 24, 96001); }, false},
      {"the largest rate", [&](Bytes& b) { set32(b, 24, 0xFFFFFFFFu); }, false},
      {"no channels", [&](Bytes& b) { set16(b, 22, 0); }, false},
      {"two channels", [&](Bytes& b) { set16(b, 22, 2), set16(b, 32, 2); }, true},
      {"three channels", [&](Bytes& b) { set16(b, 22, 3), set16(b, 32, 3); }, false},
      {"24 bits", [&](Bytes& b) { set16(b, 34, 24), set16(b, 32, 3); }, false},
      {"block size not the format's", [&](Bytes& b) { set16(b, 32, 4); }, false},
      {"not PCM", [&](Bytes& b) { set16(b, 20, 2); }, false},
      {"format chunk too short", [&](Bytes& b) { set32(b, 16, 14); }, false},
      {"data chunk claiming 2 GB", [&](Bytes& b) { set32(b, 54, 0x7FFFFFFFu); }, false},
      {"data chunk one byte past the file", [&](Bytes& b) { set32(b, 54, std::uint32_t(b.size() - 58 + 1)); }, false},
      {"empty data chunk", [&](Bytes& b) { set32(b, 54, 0); }, false},
      {"RIFF chunk past the file", [&](Bytes& b) { set32(b, 4, std::uint32_t(b.size() - 8 + 1)); }, false},
      {"no format chunk", [](Bytes& b) { b[12] = 'X'; }, false},
  };
  plat::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy of exactly the file's size, so a read past it is caught.
    Bytes wav = MakeWav({8, 0, true, 1000, false});
    c.change(wav);
    EXPECT_EQ(audio.Prepare(wav.data(), wav.size()).playable, c.playable);
    audio.Play(wav.data(), wav.size());
    EXPECT_EQ(audio.QueuedBytes() > 0, c.playable);
    audio.Forget(wav.data());
  }
}

TEST_F(SoundLayer, NewClipCutsOffTheOldOne) {
  const Bytes long_clip = MakeWav({8, 0, true, 22050 * 2, false});  // two seconds
  const Bytes short_clip = MakeWav({8, 0, true, 87, false});
  plat::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  const std::size_t short_out = audio.Prepare(short_clip.data(), short_clip.size()).samples.size();

  audio.Play(long_clip.data(), long_clip.size());
  EXPECT_GT(audio.QueuedBytes(), short_out);
  audio.Play(short_clip.data(), short_clip.size());
  EXPECT_LE(audio.QueuedBytes(), short_out) << "nothing of the long clip is left";

  audio.Play(long_clip.data(), long_clip.size());
  audio.Play(long_clip.data(), long_clip.size());  // restarts: queued once, not twice
  EXPECT_LE(audio.QueuedBytes(), audio.Prepare(long_clip.data(), long_clip.size()).samples.size());

  audio.Play(nullptr, 0);  // an empty wave stops what sounds
  EXPECT_EQ(audio.QueuedBytes(), 0u);
  audio.Play(long_clip.data(), 0);
  EXPECT_EQ(audio.QueuedBytes(), 0u);
}

TEST_F(SoundLayer, ForgettingBytesStopsThemAndDropsTheirSamples) {
  const Bytes a = MakeWav({8, 0, true, 22050, false});
  const Bytes b = MakeWav({16, 0, true, 22050, true});
  plat::SdlAudio audio;
  ASSERT_TRUE(audio.Open());
  audio.Prepare(b.data(), b.size());
  audio.Play(a.data(), a.size());
  EXPECT_EQ(audio.CachedClips(), 2u);

  audio.Forget(b.data());  // not sounding: keeps a playing
  EXPECT_GT(audio.QueuedBytes(), 0u);
  EXPECT_EQ(audio.CachedClips(), 1u);

  audio.Forget(a.data());  // sounding: stopped
  EXPECT_EQ(audio.QueuedBytes(), 0u);
  EXPECT_EQ(audio.CachedClips(), 0u);
}

TEST_F(SoundLayer, SameAddressWithOtherBytesIsConvertedAgain) {
  Bytes wav = MakeWav({8, 0, true, 100, false});
  plat::SdlAudio audio;
  EXPECT_EQ(audio.Prepare(wav.data(), wav.size()).source_bytes, 100u);
  audio.Forget(wav.data());
  const Bytes longer = MakeWav({8, 0, true, 60, false});
  std::copy(longer.begin(), longer.end(), wav.begin());
  EXPECT_EQ(audio.Prepare(wav.data(), longer.size()).source_bytes, 60u);
}

// While nothing sounds the device is closed (no thread mixes silence), and the
// next clip opens it again and plays whole. Real time: the dummy device plays
// at its own pace, so the test waits for the rest rather than a fixed sleep.
TEST_F(SoundLayer, DeviceRestsWhileSilentAndWakesForTheNextClip) {
  const Bytes tick = MakeWav({8, 0, true, 87, false});    // one SDL buffer
  const Bytes long_clip = MakeWav({8, 0, true, 22050 * 2, false});  // two seconds
  plat::SdlAudio audio;
  auto rests_within = [&](std::uint32_t ms) {
    const std::uint32_t end = SDL_GetTicks() + ms;
    while (std::int32_t(SDL_GetTicks() - end) < 0) {
      audio.RestIfSilent();
      if (audio.Resting()) return true;
      SDL_Delay(5);
    }
    return false;
  };
  EXPECT_FALSE(audio.MsUntilRest()) << "never opened: nothing to rest";
  ASSERT_TRUE(audio.Open());
  ASSERT_TRUE(audio.MsUntilRest());
  EXPECT_LE(*audio.MsUntilRest(), plat::SdlAudio::kRestAfterMs);
  EXPECT_TRUE(rests_within(3000)) << "opened and nothing played";
  EXPECT_FALSE(audio.MsUntilRest()) << "a closed device has nothing left to wait for";

  audio.Play(nullptr, 0);  // stopping nothing does not wake it
  EXPECT_TRUE(audio.Resting());

  audio.Play(long_clip.data(), long_clip.size());
  ASSERT_TRUE(audio.IsOpen()) << "a clip wakes the device";
  const std::size_t whole = audio.Prepare(long_clip.data(), long_clip.size()).samples.size();
  EXPECT_GT(audio.QueuedBytes(), 0u);
  EXPECT_LE(audio.QueuedBytes(), whole);
  ASSERT_TRUE(audio.MsUntilRest());
  EXPECT_GE(*audio.MsUntilRest(), 2000u) << "not before the clip has played out";
  audio.RestIfSilent();
  EXPECT_TRUE(audio.IsOpen()) << "a sounding clip is never cut off by a rest";

  audio.Play(tick.data(), tick.size());  // cuts the long clip off, as ever
  EXPECT_LE(audio.QueuedBytes(), audio.Prepare(tick.data(), tick.size()).samples.size());
  EXPECT_TRUE(rests_within(3000)) << "after the last clip";
  EXPECT_EQ(audio.QueuedBytes(), 0u);
  EXPECT_EQ(audio.CachedClips(), 2u) << "the converted clips outlive a rest";

  audio.Play(long_clip.data(), long_clip.size());
  EXPECT_TRUE(audio.IsOpen()) << "woken again";
  EXPECT_GT(audio.QueuedBytes(), 0u);

  audio.Close();
  audio.Play(long_clip.data(), long_clip.size());
  EXPECT_FALSE(audio.IsOpen()) << "a closed layer stays silent";
  EXPECT_FALSE(audio.Resting());
}

TEST_F(SoundLayer, WithoutADeviceEverythingIsSilent) {
  plat::SdlAudio audio;  // never opened
  const Bytes wav = MakeWav({});
  audio.Play(wav.data(), wav.size());
  EXPECT_EQ(audio.QueuedBytes(), 0u);
  EXPECT_TRUE(audio.Prepare(wav.data(), wav.size()).playable);
}

// ---- The wave data and the player

TEST(WaveData, HoldsExactlyTheLastBytesGiven) {
  TWaveData w;
  int changes = 0;
  w.OnChange = [&](plat::TComponent*) { ++changes; };
  EXPECT_FALSE(w.HasData());
  EXPECT_EQ(w.Memory(), nullptr);
  EXPECT_EQ(w.Size(), 0u);

  w.LoadFromBytes(Bytes(1000, 7));
  EXPECT_EQ(w.Size(), 1000u);
  w.LoadFromBytes(Bytes{1, 2, 3});
  EXPECT_EQ(Held(w), (Bytes{1, 2, 3}));
  EXPECT_EQ(changes, 2);
  w.LoadFromBytes({});
  EXPECT_FALSE(w.HasData());
  EXPECT_EQ(w.Memory(), nullptr);
  EXPECT_EQ(changes, 3);
}

TEST(WaveData, CopyIsIndependentAndOnlyFromWaveData) {
  TWaveData a, b;
  a.LoadFromBytes(Bytes{1, 2, 3, 4});
  b.Assign(&a);
  EXPECT_EQ(Held(b), Held(a));
  EXPECT_NE(b.Memory(), a.Memory());
  b.LoadFromBytes(Bytes{9});
  EXPECT_EQ(Held(a), (Bytes{1, 2, 3, 4})) << "the source keeps its bytes";

  TBitmapList not_a_wave(nullptr);
  EXPECT_THROW(b.Assign(&not_a_wave), plat::EConvertError);
  EXPECT_THROW(b.Assign(nullptr), plat::EConvertError);
  EXPECT_EQ(Held(b), (Bytes{9})) << "a failed copy changes nothing";

  TWavePlayer p1(nullptr), p2(nullptr);
  p1.Wave().LoadFromBytes(Bytes{5, 6});
  p2.SetWave(p1.Wave());
  EXPECT_EQ(Held(p2.Wave()), (Bytes{5, 6}));
  EXPECT_NE(p2.Wave().Memory(), p1.Wave().Memory());
}

// Bytes built into the program are held where they lie, and so are a copy's;
// a clip given part of its own bytes holds what it was given.
TEST(WaveData, BuiltInBytesAreHeldWhereTheyLie) {
  static const std::uint8_t kBuiltIn[] = {1, 2, 3, 4};
  TWaveData a, b;
  a.LoadFromLastingBytes(kBuiltIn);
  EXPECT_EQ(a.Memory(), kBuiltIn);
  b.Assign(&a);
  EXPECT_EQ(b.Memory(), kBuiltIn);
  b.LoadFromBytes(a.Data().subspan(1, 2));
  EXPECT_NE(b.Memory(), kBuiltIn + 1) << "copied";
  EXPECT_EQ(Held(b), (Bytes{2, 3}));
  b.LoadFromBytes(b.Data().subspan(1));
  EXPECT_EQ(Held(b), (Bytes{3}));
  EXPECT_EQ(Held(a), (Bytes{1, 2, 3, 4}));
}

namespace {
// Records what the players hand to the sound layer.
class RecordingBackend : public plat::HeadlessBackend {
 public:
  void PlaySound(const std::uint8_t* data, std::size_t size) override { log.push_back({"play", data, size}); }
  void ForgetSound(const std::uint8_t* data) override { log.push_back({"forget", data, 0}); }
  struct Entry {
    std::string what;
    const std::uint8_t* data;
    std::size_t size;
  };
  std::vector<Entry> log;
};

class WaveForm : public plat::TForm {
 public:
  using plat::TForm::TForm;
  const char* ClassName() const override { return "TWaveForm"; }
};
}  // namespace

TEST(WavePlayer, PlaysItsBytesAndStopsThemBeforeTheyGo) {
  RecordingBackend backend;
  plat::TApplication app(backend);
  WaveForm form(app);
  const std::uint8_t* first = nullptr;
  {
    TWavePlayer player(&form);
    player.Play();  // empty: stops what sounds, starts nothing
    ASSERT_EQ(backend.log.size(), 1u);
    EXPECT_EQ(backend.log[0].data, nullptr);

    player.Wave().LoadFromBytes(MakeWav({}));
    first = player.Wave().Memory();
    player.Play();
    EXPECT_EQ(backend.log.back().what, "play");
    EXPECT_EQ(backend.log.back().data, first);
    EXPECT_EQ(backend.log.back().size, player.Wave().Size());

    // Replacing the bytes tells the sound layer before the old ones go.
    player.Wave().LoadFromBytes(MakeWav({8, 0, true, 10, false}));
    EXPECT_EQ(backend.log.back().what, "forget");
    EXPECT_EQ(backend.log.back().data, first);
    first = player.Wave().Memory();
    backend.log.clear();
  }
  // So does destroying the player.
  ASSERT_FALSE(backend.log.empty());
  EXPECT_EQ(backend.log.back().what, "forget");
  EXPECT_EQ(backend.log.back().data, first);
}
