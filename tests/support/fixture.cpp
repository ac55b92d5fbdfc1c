/*
 * Builds a TForm1 from the parsed store, painting bitmaps from strip and frame numbers in place of
 * the stored pixels, and drives it through `backend`. `Game` creates the form, hooks its shuffle
 * and its random numbers, and then shows it; tests steer play through the `decks` and
 * `forced_randoms` queues, which are used up from the front. The last functions build 52-card
 * decks with chosen cards in chosen places and check a dealt one.
 */
#include "support/fixture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/store_data.h"
#include "platform/little_endian.h"
#include "platform/store.h"

namespace testing_support {

// The letter is the frame less a 10-pixel border: in a frame 100 wide, x runs from 10 to 89.
bool LogoLetter(int x, int y, int w, int h) { return x >= 10 && y >= 10 && x < w - 10 && y < h - 10; }

namespace {

struct StripSpec {
  std::string name;
  Strip strip;
  int frames, w, h;
};

// Throws rather than returning null, so callers dereference the result at once. The pointer leads
// into `o` and lasts no longer than it does.
const plat::StoreValue* Property(const plat::StoreObject& o, const std::string& name) {
  for (const auto& [n, v] : o.properties)
    if (n == name) return &v;
  throw std::runtime_error("the store's " + o.name + " has no " + name);
}

// The Strip number of the store's strip `name`, found by name so that the
// synthetic pixels say the same strip whatever the store's order: the strips
// are numbered from 1 in the order of the window's component list.
Strip StripNamed(const std::string& name) {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
#define TAMORIL_STRIP_NAME(cls, n) \
  if (std::is_same_v<cls, TBitmapList>) names.push_back(#n);
    TAMORIL_COMPONENTS(TAMORIL_STRIP_NAME)
#undef TAMORIL_STRIP_NAME
    return names;
  }();
  static_assert(kCardG == 1);
  // Only the count is compared, so the order of the names must be kept in step with the enum as
  // well.
  if (kNames.size() != std::size_t(kMarupeke))
    throw std::runtime_error("the window has " + std::to_string(kNames.size()) + " strips, the fixture knows " +
                             std::to_string(int(kMarupeke)));
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return Strip(i + 1);
  throw std::runtime_error("the store has a strip the window does not know: " + name);
}

// A strip as the store describes it: its frame count, frame width and height
// (from its BMP header).
StripSpec SpecOf(const plat::StoreObject& o) {
  const plat::Bytes& b = Property(o, "Bitmap.Data")->AsBytes();
  // Four bytes come before the BMP, whose height field takes up its bytes 22 to 25; 30 bytes in
  // all keep the read below inside the data.
  if (b.size() < 4 + 26) throw std::runtime_error("the store's " + o.name + " has no BMP header");
  const std::int32_t h = std::int32_t(plat::LoadLe32(&b[4 + 22]));
  // A BMP stored top-down has a negative height: -64 gives 64.
  return {o.name, StripNamed(o.name), Property(o, "NumImages")->AsInt(), Property(o, "Width")->AsInt(),
          h < 0 ? -h : h};
}

plat::TBitmap StripBitmap(const StripSpec& sp) {
  std::vector<std::uint32_t> px(std::size_t(sp.frames) * sp.w * sp.h);
  const int W = sp.frames * sp.w;
  for (int f = 0; f < sp.frames; ++f)
    for (int y = 0; y < sp.h; ++y)
      for (int x = 0; x < sp.w; ++x) {
        std::uint32_t c = FrameColour(sp.strip, f);
        const bool letter = LogoLetter(x, y, sp.w, sp.h);
        if (sp.strip == kStart) c = kTitlePixel;
        if (sp.strip == kLogo1a || sp.strip == kLogo2a) c = letter ? kCrimsonPixel : 0x000000;
        if (sp.strip == kLogo1b || sp.strip == kLogo2b) c = letter ? 0x000000 : 0xFFFFFF;
        // Frames lie side by side in one wide bitmap: with 3 frames 10 wide, pixel (4, 1) of frame
        // 2 is at 30 + 20 + 4 = 54.
        px[std::size_t(y) * W + f * sp.w + x] = c;
      }
  plat::TBitmap b;
  b.SetPixels(W, sp.h, std::move(px));
  return b;
}

}  // namespace

TForm1* CreateSyntheticForm(plat::TApplication& app) {
  static const plat::StoreObject store = plat::ParseStore(tamoril::StoreData(), tamoril::StoreSize());
  TForm1* f = app.CreateForm<TForm1>(nullptr, 0);
  f->Caption = Property(store, "Caption")->AsString();
  f->Left = Property(store, "Left")->AsInt();
  f->Top = Property(store, "Top")->AsInt();
  f->Color = layout::kWindowColour;
  f->SetClientSize(layout::kClientWidth, layout::kClientHeight);
  for (const char* img : {"Image1", "Image2"}) {
    auto* i = static_cast<plat::TImage*>(f->CreateChild("TImage", img));
    i->Left = 0;
    i->Top = 0;
    i->Width = layout::kClientWidth;
    i->Height = layout::kClientHeight;
    i->Enabled = false;
    i->SetVisible(false);
    i->Picture().SetSize(layout::kClientWidth, layout::kClientHeight, std::string(img) == "Image1" ? kImage1Pixel : kImage2Pixel);
  }
  // The other components in the store's order, under its names.
  int strips = 0;
  for (const plat::StoreObject& o : store.children) {
    if (o.class_name == "TBitmapList") {
      const StripSpec sp = SpecOf(o);
      ++strips;
      auto* s = static_cast<TBitmapList*>(f->CreateChild("TBitmapList", sp.name));
      s->SetBitmap(StripBitmap(sp));
      s->SetNumImages(sp.frames);
    } else if (o.class_name == "TApplicationEvents") {
      auto* events = static_cast<plat::TApplicationEvents*>(f->CreateChild(o.class_name, o.name));
      events->OnIdle = f->IdleMethod("ApplicationEvents1Idle");
    } else if (o.class_name == "TWavePlayer") {
      f->CreateChild(o.class_name, o.name);
    }
  }
  if (strips != kMarupeke) throw std::runtime_error("the store has " + std::to_string(strips) + " strips");
  f->OnCreate = f->NotifyMethod("FormCreate");
  f->OnPaint = f->NotifyMethod("FormPaint");
  f->OnMouseDown = f->MouseMethod("FormMouseDown");
  // Called by hand once the components and handlers are in place, since the form was created
  // without store data.
  f->OnCreate(f);
  return f;
}

Game::Game(std::uint32_t time_of_day_ms, std::uint32_t counter_start)
    : backend(counter_start, time_of_day_ms), app(backend) {
  // CreateSyntheticForm has run OnCreate by the time the hooks below are set, so what happens
  // there does not pass through them.
  form = CreateSyntheticForm(app);
  form->ShuffleOverride = [this](GameState& st) {
    if (decks.empty()) return false;
    std::copy(decks.front().begin(), decks.front().end(), st.deck);
    decks.pop_front();
    return true;
  };
  form->OnRandom = [this](std::int32_t n, std::int32_t& v) {
    if (!forced_randoms.empty()) {
      v = forced_randoms.front();
      forced_randoms.pop_front();
    }
    // Recorded after any replacement: with n = 10, a drawn 7 replaced by a forced 3 is kept as
    // (10, 3).
    randoms.emplace_back(n, v);
  };
  app.AddObserver(*this);
  if (!app.Show()) throw std::runtime_error("no window");
}

std::vector<std::string> Game::ClipNames() const {
  std::vector<std::string> r;
  for (auto& c : clips) r.push_back(c.second);
  return r;
}

int Game::CountClip(const std::string& name) const {
  return int(std::count_if(clips.begin(), clips.end(), [&](auto& c) { return c.second == name; }));
}

void Game::ClickNow(int x, int y, plat::TMouseButton b) {
  backend.ClickAt(backend.Elapsed(), x, y, b);
  app.ProcessMessages();
}

// Samples only two opposite corners: x = 10 and w = 20 read columns 10 and 29.
bool Game::Shows(Strip strip, int frame, int x, int y, int w, int h) const {
  const std::uint32_t c = FrameColour(strip, frame);
  return Pixel(x, y) == c && Pixel(x + w - 1, y + h - 1) == c;
}

bool Game::ToExchange() {
  if (!StepUntil([&] { return s().phase == kPhaseTitle; })) return false;
  Click(300, 300);
  // The phase alone is not enough: input must be open too.
  return StepUntil([&] { return s().phase == kPhaseExchange && s().input_open == 1; });
}

bool Game::ToBetting() {
  ClickNow(ButtonPressX(layout::kButton1X), kButtonPressY);  // the button with no card marked: keep all five
  return s().phase == kPhaseBetting;
}

// The rest follow in ascending order: {5, 0} gives 5, 0, 1, 2, 3, 4, 6 and so on. The head must
// hold distinct cards from 0 to 51, or the deck exceeds 52.
std::vector<std::int32_t> DeckStartingWith(const std::vector<std::int32_t>& head) {
  std::vector<std::int32_t> d = head;
  for (std::int32_t c = 0; c < 52; ++c)
    if (std::find(head.begin(), head.end(), c) == head.end()) d.push_back(c);
  return d;
}

std::vector<std::int32_t> MakeDeck(const std::vector<std::int32_t>& cpu, const std::vector<std::int32_t>& player,
                                   const std::vector<std::int32_t>& reserve,
                                   const std::vector<std::int32_t>& replacements) {
  std::vector<std::int32_t> d(52, -1);
  auto put = [&](const std::vector<std::int32_t>& v, int at) {
    for (std::size_t i = 0; i < v.size(); ++i) d[at + i] = v[i];
  };
  // The hands take slots 0 to 4 and 5 to 9, replacements 10 to 19 and the reserve 20 onwards; a
  // longer list would run into the next group.
  put(cpu, 0);
  put(player, 5);
  put(replacements, 10);
  put(reserve, 20);
  // Free slots get the lowest cards not yet used. With 0 to 4 and 10 to 14 dealt and nothing else
  // given, slots 10 to 14 get 5 to 9 and slot 15 gets 15.
  std::int32_t next = 0;
  for (auto& c : d) {
    if (c != -1) continue;
    while (std::find(d.begin(), d.end(), next) != d.end()) ++next;
    c = next++;
  }
  return d;
}

bool IsPermutation(const GameState& s) {
  bool seen[52] = {};
  for (int i = 0; i < 52; ++i) {
    // The range test comes first because the card then indexes `seen`; 52 distinct cards from 0 to
    // 51 leave none missing.
    if (s.deck[i] < 0 || s.deck[i] > 51 || seen[s.deck[i]]) return false;
    seen[s.deck[i]] = true;
  }
  return true;
}

}  // namespace testing_support
