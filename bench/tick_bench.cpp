// Work per frame tick: the real window (built from the store inside the
// program) on the headless backend, played through whole rounds by a scripted
// player, timing every idle call of the frame loop (kPhaseDeal to kPhaseResult) on the wall
// clock minus the time spent blocked in the backend's wait. The headless wait
// returns at once (its clock is virtual), so what remains is the tick's own
// work: the coin piles, the animation or script step, the clicks handled inside
// the wait, and the framebuffer hand-over to the backend.
//
//   tamoril-tick-bench [--runs N] [--rounds M]
//
// Prints one "key value" line per figure (times in milliseconds), for run.sh:
//   tick_median, tick_p99, tick_max, ticks   medians over the runs
//   copy_full_window                         one framebuffer copy of the whole window (the reference)
//   create_form                              building the window from the store
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/entry.h"
#include "game/TableLayout.h"
#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/vcl.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The headless backend, counting the wall time spent inside its waits.
class TimedBackend : public plat::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool WaitEvent(std::optional<std::uint32_t> timeout_ms) override {
    const auto t0 = Clock::now();
    const bool r = HeadlessBackend::WaitEvent(timeout_ms);
    waited += Clock::now() - t0;
    return r;
  }
  Clock::duration waited{};
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5));
  return v[i];
}

double Median(std::vector<double> v) { return Quantile(std::move(v), 0.5); }

struct RunResult {
  std::vector<double> ticks;  // ms
  double create_ms = 0;
};

// Where the scripted player presses, from the table's layout: the middle of
// the player's card k, the middle of the button drawn at x `button_x`
// (layout::kButton1X, ...), anywhere on the title or the end picture.
constexpr int CardPressX(int k) { return layout::CardX(k) + layout::kCardWidth / 2; }
constexpr int kCardPressY = layout::kPlayerRowY + layout::kCardHeight / 2;
constexpr int ButtonPressX(int button_x) { return button_x + layout::kButtonSize / 2; }
constexpr int kButtonPressY = layout::kButtonY + layout::kButtonSize / 2;
constexpr int kAnywhereX = layout::kClientWidth / 2, kAnywhereY = layout::kClientHeight / 2;

// One game session of `rounds` rounds. The player varies by round: every other
// round exchanges two cards, every third bets before the showdown, every fourth
// folds, so the deal, exchange, raise, showdown and fold scripts all run.
RunResult PlayRounds(std::uint32_t time_of_day, int rounds) {
  RunResult out;
  TimedBackend backend(0, time_of_day);
  plat::TApplication app(backend);
  tamoril::StartApplication(app);
  app.SetMuted(true);
  const auto c0 = Clock::now();
  TForm1* form = tamoril::CreateGameForm(app, plat::Language::Japanese);
  out.create_ms = Ms(Clock::now() - c0);
  if (!app.Show()) {
    std::fprintf(stderr, "tick-bench: the headless window did not open\n");
    std::exit(1);
  }
  const GameState& s = form->State();
  int round = -1, step_in_round = 0, last_phase = -1;
  out.ticks.reserve(std::size_t(rounds) * 120);
  for (long guard = 0; guard < 200000; ++guard) {
    if (s.phase == kPhaseDeal && last_phase != kPhaseDeal) {
      ++round;
      step_in_round = 0;
    }
    last_phase = s.phase;
    if (round >= rounds) break;
    if (!backend.Pending()) {
      auto click = [&](int x, int y) { backend.ClickAt(backend.Elapsed() + 1, x, y); };
      auto press_button = [&](int button_x) { click(ButtonPressX(button_x), kButtonPressY); };
      if (s.phase == kPhaseTitle || s.phase == kPhaseEndWaiting) {
        click(kAnywhereX, kAnywhereY);
      } else if (s.phase == kPhaseExchange && s.input_open == 1) {
        if (round % 2 == 0 && step_in_round == 0) click(CardPressX(1), kCardPressY);
        else if (round % 2 == 0 && step_in_round == 1) click(CardPressX(3), kCardPressY);
        else press_button(layout::kButton1X);  // exchange the marked cards, or keep all
        ++step_in_round;
      } else if (s.phase == kPhaseBetting && CpuWaitsForPlayer(s.cpu_step) && s.input_open == 1) {
        if (round % 4 == 3) press_button(layout::kButton3X);  // fold
        else if (round % 3 == 0 && step_in_round < 10 && s.cpu_coins > 0 && s.player_coins > 0)
          press_button(layout::kButton1X);  // bet
        else press_button(layout::kButton2X);  // showdown
        step_in_round = 10;
      } else if (s.phase == kPhaseResult && s.input_open == 1) {
        press_button(layout::kButton1X);  // next round
      }
    }
    const bool frame_tick = s.phase >= kPhaseDeal && s.phase <= kPhaseResult;
    const auto waited0 = backend.waited;
    const auto t0 = Clock::now();
    const bool go_on = app.Step();
    const auto spent = (Clock::now() - t0) - (backend.waited - waited0);
    if (frame_tick) out.ticks.push_back(Ms(spent));
    if (!go_on) break;
  }
  app.DestroyForm();
  return out;
}

double FullWindowCopyMs() {
  constexpr std::size_t kPixels = std::size_t(layout::kClientWidth) * layout::kClientHeight;
  std::vector<std::uint32_t> a(kPixels, plat::ToPixel(layout::kWindowColour)), b(kPixels);
  std::vector<double> t;
  for (int i = 0; i < 200; ++i) {
    a[std::size_t(i) * 7 % a.size()] = std::uint32_t(i);
    const auto t0 = Clock::now();
    std::memcpy(b.data(), a.data(), a.size() * 4);
    t.push_back(Ms(Clock::now() - t0));
    if (b[std::size_t(i) * 3 % b.size()] == 1234567u) std::puts("");  // keep the copy
  }
  return Median(t);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, rounds = 12;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  std::vector<double> med, p99, mx, counts, creates, copies;
  for (int r = 0; r < runs; ++r) {
    const RunResult res = PlayRounds(36000000u + 7919u * std::uint32_t(r), rounds);
    med.push_back(Median(res.ticks));
    p99.push_back(Quantile(res.ticks, 0.99));
    mx.push_back(res.ticks.empty() ? 0 : *std::max_element(res.ticks.begin(), res.ticks.end()));
    counts.push_back(double(res.ticks.size()));
    creates.push_back(res.create_ms);
    copies.push_back(FullWindowCopyMs());
    std::fprintf(stderr, "run %d: %zu ticks, median %.4f ms, p99 %.4f ms, max %.4f ms\n", r + 1, res.ticks.size(),
                 med.back(), p99.back(), mx.back());
  }
  std::printf("tick_median %.5f\n", Median(med));
  std::printf("tick_p99 %.5f\n", Median(p99));
  std::printf("tick_max %.5f\n", Median(mx));
  std::printf("ticks %.0f\n", Median(counts));
  std::printf("copy_full_window %.5f\n", Median(copies));
  std::printf("create_form %.3f\n", Median(creates));
  return 0;
}
