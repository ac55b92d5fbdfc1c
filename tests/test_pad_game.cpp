// A whole game played with a game controller alone, in the real program's SDL
// window (SDL's dummy video driver: no screen needed) with SDL's virtual
// controller: Start on the title deals; the D-pad and A mark a card, exchange
// it and raise; the controller is unplugged and plugged in again on the result
// screen; then the D-pad and A keep all five and fold, round after round, until
// the game is over; Start on the end picture goes back to the title. What
// happens is read from the narration (English), as a player who cannot see the
// table hears it.
//
// The game runs on this thread, as in the program; a second thread is the
// player's hand on the controller, and waits for the narration before it acts
// (a press while the game takes none does nothing, as a click would not).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/entry.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "tests/support/dummy_sdl_window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The narration's lines, said on the game's thread, read on the player's.
class Said {
 public:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_);
    lines_.push_back(line);
    cv_.notify_all();
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(m_);
    return lines_.size();
  }
  // Waits until a line said from the `from`th on contains `text` (any line,
  // for an empty `text`); returns the index after it, or nothing when `limit`
  // passed first.
  std::optional<std::size_t> WaitFor(std::size_t from, const std::string& text, Clock::duration limit) {
    std::unique_lock<std::mutex> lock(m_);
    const auto until = Clock::now() + limit;
    for (;;) {
      for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) return i + 1;
      from = lines_.size();
      if (cv_.wait_until(lock, until) == std::cv_status::timeout && Clock::now() >= until) return std::nullopt;
    }
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_);
    return lines_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> lines_;
};

// The player's hand on a virtual controller.
class Player {
 public:
  explicit Player(Said& said) : said_(said) {}

  void PlugIn() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    if (index_ < 0) throw Failure(std::string("no virtual controller: ") + SDL_GetError());
    pad_ = SDL_JoystickOpen(index_);
    if (!pad_) throw Failure(std::string("cannot open the virtual controller: ") + SDL_GetError());
    id_ = SDL_JoystickInstanceID(pad_);
    // The game opens the controller at its next look at the window's events;
    // a press before that would be lost.
    if (!GameHolds(true)) throw Failure("the game did not open the controller plugged in");
  }
  void Unplug() {
    if (pad_) SDL_JoystickClose(pad_);
    pad_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // Unplugs the controller and waits until the game has let it go.
  void UnplugAndWait() {
    Unplug();
    if (!GameHolds(false)) throw Failure("the game kept the controller unplugged");
  }

  // Presses `button` until a line with `text` is said, at most `tries` times,
  // each time holding it down until a line comes or `patience` passed (a
  // press let go before the game's next look at the controller would be
  // lost), then letting go and waiting until the game has seen it let go.
  // With `next_line`, a press that got another line said is followed by the
  // next press at once.
  void PressUntil(int button, const std::string& text, int tries = 6, Clock::duration patience = 4s,
                  bool next_line = false) {
    const std::size_t first = said_.Count();
    for (int t = 0; t < tries; ++t) {
      // A line that came while the last press was let go needs no other press.
      if (t > 0 && said_.WaitFor(first, text, 0s)) return;
      const std::size_t from = said_.Count();
      SDL_JoystickSetVirtualButton(pad_, button, 1);
      const bool answered = said_.WaitFor(from, next_line ? "" : text, patience).has_value();
      SDL_JoystickSetVirtualButton(pad_, button, 0);
      if (!GameSeesUp(button)) break;
      if (answered && said_.WaitFor(from, text, 0s)) return;
    }
    std::string why = "'";  // built by appending (see the Windows build's -Wrestrict)
    why += text;
    why += "' was not said after pressing ";
    why += SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
    why += " ";
    why += std::to_string(tries);
    why += " times";
    throw Failure(why);
  }
  // Moves the focus with the D-pad until it names `text` (the focus wraps
  // round what can be pressed, so a few moves always reach it).
  void MoveTo(int button, const std::string& text) { PressUntil(button, text, 8, 1s, true); }
  std::size_t WaitFor(const std::string& text, Clock::duration limit = 10s) {
    if (const auto at = said_.WaitFor(0, text, limit)) return *at;
    std::string why = "'";
    why += text;
    why += "' was not said";
    throw Failure(why);
  }

  struct Failure {
    std::string what;
    explicit Failure(std::string w) : what(std::move(w)) {}
  };

 private:
  // Waits until the game holds the controller open (or, with `held` false, no
  // longer does); false when that did not come within a few seconds.
  bool GameHolds(bool held) const {
    const auto until = Clock::now() + 5s;
    while ((SDL_GameControllerFromInstanceID(id_) != nullptr) != held) {
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // Waits until the game's view of the controller has `button` up.
  bool GameSeesUp(int button) const {
    const auto until = Clock::now() + 5s;
    for (;;) {
      SDL_GameController* c = SDL_GameControllerFromInstanceID(id_);
      if (!c || !SDL_GameControllerGetButton(c, SDL_GameControllerButton(button))) return true;
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(5ms);
    }
  }

  Said& said_;
  SDL_JoystickID id_ = -1;
  int index_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

constexpr char kTitle[] = "Tamoril. Press Enter or Space to play.";

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

TEST(PadGame, AWholeGameByControllerAlone) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  // The dummy driver's window never has the input focus, and SDL gives a
  // controller's events only to a focused window unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  plat::SdlBackend backend(tamoril_test::DummyOptions(1));
  ASSERT_TRUE(backend.Init());

  Said said;
  tamoril::GameStart start;
  start.language = plat::Language::English;
  start.narrate = [&said](const std::string& line, bool) { said.Add(line); };

  std::string failed;
  int rounds = 0;
  std::thread hand([&] {
    Player p(said);
    try {
      p.WaitFor(kTitle);
      p.PlugIn();  // while the title runs
      p.PressUntil(SDL_CONTROLLER_BUTTON_START, "Your cards: ");
      rounds = 1;
      // Round 1: mark card 2 and exchange it, then raise.
      p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Card 2, ");
      p.PressUntil(SDL_CONTROLLER_BUTTON_A, ", marked.");
      p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Swap button: exchange 1 card");
      p.PressUntil(SDL_CONTROLLER_BUTTON_A, "You exchange 1 card.");
      p.WaitFor("Your new cards: ");
      p.WaitFor("Ante: one coin each.");
      p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Show button");
      p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_UP, "Raise button");
      p.PressUntil(SDL_CONTROLLER_BUTTON_A, "You raise: ");
      // Pochi calls (the showdown comes) or raises back (then the player
      // calls for the showdown).
      std::size_t from = said.Count();
      const auto showdown_by = Clock::now() + 20s;
      while (!said.WaitFor(from, "Showdown. ", 200ms)) {
        if (said.WaitFor(from, "Pochi raises", 0s)) {
          p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Show button");
          p.PressUntil(SDL_CONTROLLER_BUTTON_A, "Showdown. ");
          break;
        }
        if (Clock::now() > showdown_by) throw Player::Failure("no showdown after the raise");
      }
      // Unplugged and plugged in again while the result shows.
      p.UnplugAndWait();
      p.PlugIn();
      // Next (the result screen takes a press a moment after the showdown
      // is said, and says nothing when it starts to: press often until the
      // next deal is said), then keep all five and fold, round after round.
      std::size_t game_over = 0;
      p.PressUntil(SDL_CONTROLLER_BUTTON_A, "Your cards: ", 40, 250ms);
      while (!game_over) {
        ++rounds;
        if (rounds > 25) throw Player::Failure("the game did not end in 25 rounds");
        p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Keep button: keep all cards");
        p.PressUntil(SDL_CONTROLLER_BUTTON_A, "Ante: one coin each.");
        p.MoveTo(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Fold button");
        from = said.Count();
        p.PressUntil(SDL_CONTROLLER_BUTTON_A, "You fold.");
        for (;;) {
          if (const auto at = said.WaitFor(from, "The game is over.", 100ms)) {
            game_over = *at;
            break;
          }
          if (said.WaitFor(from, "Your cards: ", 100ms)) break;
        }
      }
      // The end picture takes a press after about two seconds, and says
      // nothing when it starts to: press often until the title comes.
      p.PressUntil(SDL_CONTROLLER_BUTTON_START, kTitle, 40, 200ms);
    } catch (const Player::Failure& f) {
      failed = f.what;
    }
    p.Unplug();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const tamoril::GameEnd end = tamoril::PlayGame(backend, start);
  hand.join();

  const std::vector<std::string> lines = said.Lines();
  std::string all;
  for (const auto& l : lines) all += "  " + l + "\n";
  EXPECT_EQ(end, tamoril::GameEnd::kClosed);
  EXPECT_EQ(failed, "") << all;
  EXPECT_EQ(CountOf(lines, kTitle), 2u) << all;  // the title, and the title again after the end picture
  EXPECT_EQ(CountOf(lines, "The game is over."), 1u) << all;
  EXPECT_GE(rounds, 2);
}

}  // namespace
