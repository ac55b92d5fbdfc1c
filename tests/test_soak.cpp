// Soak: the real window (embedded store) on the headless backend plays game
// after game with presses at random places and random moments, and the game
// state keeps its invariants after every idle call. In the short run a copy of
// the screen, changed only where each present says, must equal the
// framebuffer at every present: a change the damage list left out shows as a
// difference.
//
// A short run by default. A long run: TAMORIL_SOAK_GAMES=10000 (any count),
// optionally TAMORIL_SOAK_SEED=n; it prints its figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "assets/store_data.h"
#include "game/TableLayout.h"
#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"

namespace {

// What the state must satisfy whenever an idle call has returned. Empty: all
// holds; otherwise what broke.
std::string BrokenInvariant(const GameState& s, bool game_started) {
  std::ostringstream why;
  const std::int32_t coins[4] = {s.cpu_coins, s.cpu_bet, s.player_coins, s.player_bet};
  for (std::int32_t c : coins)
    if (c < 0) why << "a negative coin count " << c << "; ";
  const std::int32_t sum = coins[0] + coins[1] + coins[2] + coins[3];
  if (game_started && sum != 20) why << "coins sum to " << sum << ", not 20; ";
  if (!game_started && sum != 0) why << "coins before the first game: " << sum << "; ";

  bool seen[52] = {};
  for (std::int32_t c : s.deck) {
    if (c < 0 || c > 51 || seen[c]) {
      why << "deck is not a permutation (card " << c << "); ";
      break;
    }
    seen[c] = true;
  }

  const std::pair<const char*, std::int32_t> flags[] = {
      {"pot_dirty", s.pot_dirty},     {"dealing", s.dealing},           {"drawing", s.drawing},
      {"sort_done", s.sort_done},     {"input_open", s.input_open},     {"prompt_toggle", s.prompt_toggle},
      {"player_wins", s.player_wins}, {"discard_mark[0]", s.discard_mark[0]}, {"discard_mark[1]", s.discard_mark[1]},
      {"discard_mark[2]", s.discard_mark[2]}, {"discard_mark[3]", s.discard_mark[3]},
      {"discard_mark[4]", s.discard_mark[4]}};
  for (auto [name, v] : flags)
    if (v != 0 && v != 1) why << name << " = " << v << "; ";
  if (s.dealing == 1 && s.drawing == 1) why << "dealing and drawing both 1; ";
  if (s.dealing == 0 && s.drawing == 0 && (s.anim_tick || s.sort_i || s.sort_j || s.sort_done))
    why << "animation counters left over (" << s.anim_tick << "," << s.sort_i << "," << s.sort_j << ","
        << s.sort_done << "); ";
  if (s.unused_69 != 0 || s.unused_70 != 0) why << "elements 69/70 written; ";

  // The numbers that pick a frame of a strip stay inside that strip.
  auto frame = [&](const char* name, std::int32_t v, std::int32_t frames) {
    if (v < 0 || v >= frames) why << name << " = " << v << " is no frame of its " << frames << "; ";
  };
  frame("face", s.face, 13);
  frame("coin_tick / 2", s.coin_tick / 2, 10);
  frame("phase", s.phase, 9);
  frame("cpu category", s.cpu_result[kCategory], 11);
  frame("player category", s.player_result[kCategory], 11);
  frame("cpu high card", s.cpu_result[kHighCard], 52);
  frame("player high card", s.player_result[kHighCard], 52);
  frame("next_card - 9", s.next_card - 9, 6);
  return why.str();
}

struct Figures {
  long games = 0, rounds = 0, wins = 0, losses = 0, presses = 0, idle_calls = 0, presents = 0, rects = 0;
  std::uint64_t virtual_ms = 0;
};

class Soak {
 public:
  explicit Soak(std::uint32_t seed) : backend_(0, seed % 86400000u), app_(backend_), rng_(seed) {
    form_ = app_.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
    app_.SetMuted(true);
  }

  // Keeps a screen that each present changes only inside its rectangles, and
  // compares it with the framebuffer after every present.
  void WatchScreen() {
    // No framebuffer pixel (0x00RRGGBB) is ever this: what was never shown.
    screen_.assign(std::size_t(layout::kClientWidth) * layout::kClientHeight, 0xFFFFFFFFu);
    backend_.OnPresent = [this](const std::uint32_t* fb, int w, int h, const std::vector<plat::TRect>& rects) {
      ++figures_.presents;
      figures_.rects += long(rects.size());
      if (!screen_fault_.empty()) return;
      std::ostringstream why;
      if (rects.empty() || rects.size() > plat::DamageList::kMaxRects) why << rects.size() << " rectangles; ";
      for (std::size_t a = 0; a < rects.size(); ++a) {
        const plat::TRect& r = rects[a];
        if (r.Empty() || plat::Intersect(r, {0, 0, w, h}) != r) why << "a rectangle empty or outside; ";
        for (std::size_t b = a + 1; b < rects.size(); ++b)
          if (!plat::Intersect(r, rects[b]).Empty()) why << "two rectangles overlap; ";
        for (int y = r.Top; y < r.Bottom; ++y)
          std::memcpy(&screen_[std::size_t(y) * w + r.Left], fb + std::size_t(y) * w + r.Left, std::size_t(r.Width()) * 4);
      }
      if (std::memcmp(screen_.data(), fb, screen_.size() * 4) != 0) {
        for (std::size_t i = 0; i < screen_.size(); ++i)
          if (screen_[i] != fb[i]) {
            why << "pixel (" << i % std::size_t(w) << ", " << i / std::size_t(w) << ") changed and was not presented; ";
            break;
          }
      }
      if (!why.str().empty()) screen_fault_ = "present " + std::to_string(figures_.presents) + ", " + Where() + ": " + why.str();
    };
  }
  const std::string& ScreenFault() const { return screen_fault_; }

  // Plays until `games` games have ended. Fails the test (and returns) on the
  // first broken invariant, a thrown error, or a game that never ends.
  void Play(long games) {
    ASSERT_TRUE(app_.Show());
    SchedulePress();  // each press schedules the next one when it happens
    bool started = false;
    std::int32_t last_phase = form_->State().phase;
    std::uint64_t game_began = 0;
    while (figures_.games < games) {
      try {
        ASSERT_TRUE(app_.Step()) << "the loop ended";
      } catch (const std::exception& e) {
        FAIL() << "thrown at " << Where() << ": " << e.what();
      }
      ++figures_.idle_calls;
      const GameState& s = form_->State();
      // A title click may start a game inside the very idle call that shows the title.
      const bool in_game = s.phase >= kPhaseDeal && s.phase <= kPhaseDecided, was_in_game = last_phase >= kPhaseDeal && last_phase <= kPhaseDecided;
      if (in_game && !was_in_game) {
        started = true;
        game_began = backend_.Elapsed();
      }
      if (s.phase == kPhaseDeal && last_phase != kPhaseDeal) ++figures_.rounds;
      if (s.phase == kPhaseEndWaiting && last_phase != kPhaseEndWaiting) {
        ++figures_.games;
        (s.player_coins > 0 ? figures_.wins : figures_.losses) += 1;
      }
      last_phase = s.phase;
      const std::string broken = BrokenInvariant(s, started);
      ASSERT_EQ(broken, "") << Where();
      // The opponent takes at least a coin a round from a player who folds at
      // once; an hour of virtual time is far beyond any game.
      if (started && s.phase >= kPhaseDeal && s.phase <= kPhaseDecided) {
        ASSERT_LT(backend_.Elapsed() - game_began, 3600u * 1000u) << "a game that does not end, " << Where();
      }
    }
    figures_.virtual_ms = backend_.Elapsed();
  }

  const Figures& figures() const { return figures_; }

 private:
  std::string Where() const {
    std::ostringstream w;
    w << "virtual ms " << backend_.Elapsed() << ", idle call " << app_.IdleCalls() << ", game "
      << figures_.games + 1 << ", phase " << form_->State().phase;
    return w.str();
  }

  // The next press: at a random moment (often at once, mostly within a few
  // frame ticks, now and then after seconds), with a random button, at a random
  // place: anywhere (sometimes just outside the window), or inside one of the
  // places that take presses in some phase.
  void SchedulePress() {
    std::uniform_int_distribution<int> pct(0, 99);
    const int when = pct(rng_);
    std::uint64_t delay = 0;
    if (when >= 15 && when < 85) delay = std::uniform_int_distribution<int>(1, 400)(rng_);
    else if (when >= 85) delay = std::uniform_int_distribution<int>(400, 4000)(rng_);

    struct Box {
      int l, t, r, b;
    };
    static constexpr Box kBoxes[] = {
        {-20, -20, 652, 473},  // anywhere, a margin outside the window included
        {56, 331, 373, 446},   // the player's cards
        {412, 384, 472, 444},  // exchange / bet / next round
        {474, 385, 543, 437},  // showdown
        {544, 385, 620, 437},  // fold
    };
    const int where = pct(rng_);
    const Box& box = kBoxes[where < 30 ? 0 : where < 50 ? 1 : where < 80 ? 2 : where < 92 ? 3 : 4];
    const int x = std::uniform_int_distribution<int>(box.l, box.r)(rng_);
    const int y = std::uniform_int_distribution<int>(box.t, box.b)(rng_);
    const int b = pct(rng_);
    const auto button = b < 80 ? plat::TMouseButton::mbLeft : b < 95 ? plat::TMouseButton::mbRight
                                                                     : plat::TMouseButton::mbMiddle;
    const std::uint64_t at = backend_.Elapsed() + delay;
    auto next = [this] { SchedulePress(); };
    if (pct(rng_) < 3) {
      // Now and then the window is uncovered instead.
      backend_.At(at, {plat::InputEvent{plat::InputEvent::Kind::Expose, 0, 0, button, {0, 0, layout::kClientWidth, layout::kClientHeight}}, next});
      return;
    }
    backend_.At(at, {plat::InputEvent{plat::InputEvent::Kind::MouseDown, x, y, button, {}}, next});
    ++figures_.presses;
  }

  plat::HeadlessBackend backend_;
  plat::TApplication app_;
  TForm1* form_ = nullptr;
  std::mt19937 rng_;
  Figures figures_;
  std::vector<std::uint32_t> screen_;
  std::string screen_fault_;
};

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  return std::strtol(v, nullptr, 10);
}

}  // namespace

TEST(Soak, GamesKeepEndingAndRestartingWithTheStateIntact) {
  const long games = EnvNumber("TAMORIL_SOAK_GAMES", 0);
  const bool long_run = games > 0;
  const auto seed = std::uint32_t(EnvNumber("TAMORIL_SOAK_SEED", 20261215));
  Soak soak(seed);
  if (!long_run) soak.WatchScreen();  // a whole-window compare per present: the short run only
  const auto t0 = std::chrono::steady_clock::now();
  soak.Play(long_run ? games : 5);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const Figures& f = soak.figures();
  EXPECT_EQ(f.wins + f.losses, f.games);
  EXPECT_GE(f.rounds, f.games) << "every game has at least one round";
  EXPECT_EQ(soak.ScreenFault(), "");
  if (!long_run) {
    EXPECT_GT(f.presents, 1000) << "the screen was watched";
  }
  if (long_run) {
    std::printf(
        "soak (seed %u): %ld games in %.1f s (%.1f games/s), %ld rounds (%.2f a game), %ld won, %ld lost, "
        "%ld presses, %ld idle calls, %.1f virtual hours\n",
        unsigned(seed), f.games, seconds, f.games / seconds, f.rounds, double(f.rounds) / f.games, f.wins, f.losses,
        f.presses, f.idle_calls, f.virtual_ms / 3.6e6);
  }
}
