// The game's own rhythm, written down for the rhythm floor: plays the real
// game on the headless backend and records, for the title and for a round
// waiting for the player (the deal over, the exchange open), every moment a
// wait of the game ends and the rectangles of every present, for `--secs`
// seconds of the game's clock each.
//
//   tamoril-rhythm-script [--secs S] > rhythm.txt
//
// Output, one line each, times in ms from the start of the section:
//   section title|waiting <length ms>
//   w <t>                          a wait ended at t
//   p <l> <t> <r> <b> [...]        a present of these rectangles (left top right bottom)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "assets/store_data.h"
#include "game/TableLayout.h"
#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/vcl.h"

namespace {

class Recorder : public plat::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool WaitEvent(std::optional<std::uint32_t> timeout_ms) override {
    const bool r = HeadlessBackend::WaitEvent(timeout_ms);
    if (Recording()) lines.push_back("w " + std::to_string(Elapsed() - *from));
    return r;
  }
  void Present(const std::uint32_t* fb, int width, int height, const std::vector<plat::TRect>& rects) override {
    HeadlessBackend::Present(fb, width, height, rects);
    if (!Recording()) return;
    std::string l = "p";
    for (const plat::TRect& r : rects)
      l += " " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) + " " +
           std::to_string(r.Bottom);
    lines.push_back(l);
  }
  bool Recording() const { return from && Elapsed() - *from <= span; }
  std::optional<std::uint64_t> from;  // recording since then, for `span` ms
  std::uint64_t span = 0;
  std::vector<std::string> lines;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t secs = 10;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--secs") secs = std::uint64_t(std::max(1, std::atoi(argv[i + 1])));
  const std::uint64_t span = secs * 1000;
  Recorder backend(0, 36000000u);
  backend.span = span;
  plat::TApplication app(backend);
  app.SetMuted(true);
  app.StoresBuiltIn = true;
  TForm1* form = app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
  if (!app.Show()) {
    std::fprintf(stderr, "rhythm-script: the headless window did not open\n");
    return 1;
  }
  const GameState& s = form->State();
  auto run_until = [&](auto done) {
    for (long guard = 0; guard < 1000000 && !done(); ++guard)
      if (!app.Step()) return false;
    return done();
  };
  auto record = [&](const char* name, auto in_section) {
    backend.lines.clear();
    backend.from = backend.Elapsed();
    const std::uint64_t end = *backend.from + span;
    const bool ok = run_until([&] { return backend.Elapsed() >= end || !in_section(); });
    backend.from.reset();
    if (!ok || backend.Elapsed() < end) {
      std::fprintf(stderr, "rhythm-script: the %s ended before %llu s\n", name, (unsigned long long)secs);
      std::exit(1);
    }
    std::printf("section %s %llu\n", name, (unsigned long long)span);
    for (const std::string& l : backend.lines) std::printf("%s\n", l.c_str());
  };
  if (!run_until([&] { return s.phase == kPhaseTitle; })) return 1;
  run_until([&] { return backend.Elapsed() >= 2000; });  // the logos are in, as the live figures wait
  record("title", [&] { return s.phase == kPhaseTitle; });
  backend.ClickAt(backend.Elapsed() + 1, layout::kClientWidth / 2, layout::kClientHeight / 2);
  if (!run_until([&] { return s.phase == kPhaseExchange && s.input_open == 1; })) {
    std::fprintf(stderr, "rhythm-script: no round waiting for the player\n");
    return 1;
  }
  record("waiting", [&] { return s.phase == kPhaseExchange; });
  app.DestroyForm();
  return 0;
}
