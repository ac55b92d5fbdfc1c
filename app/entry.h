// The start-up that every edition shares: the application object, its title,
// the language of the pictures, the main window built from the stores inside
// the program, and the message loop. StartApplication and CreateGameForm are
// that start-up, and every program that runs the game uses them: PlayGame
// below, the replay tool and the tick benchmark. Each entry (main.cpp on Linux and
// Windows, web_main.cpp in the browser) keeps only what is its system's: where
// the words go (a console, a message box, the page), how options arrive (the
// command line, the page's address) and which backend shows the game; it
// hands those to PlayGame inside RunGuarded (guard.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/language.h"

class TForm1;
namespace plat {
class TApplication;
}

namespace tamoril {

// The program's name as every line it says starts ("tamoril: ...").
inline constexpr char kProgramName[] = "tamoril";

struct GameStart {
  // The language asked for (--lang, ?lang=), else the system's decides.
  std::optional<plat::Language> language;
  plat::Language system_language = plat::Language::English;
  // For tests: the deck that the window's first shuffle takes instead of
  // shuffling (the random generator is neither reseeded nor drawn from).
  std::optional<std::vector<std::int32_t>> first_deck;
  // Where the narration's lines go (the speech service, standard output, the
  // page's live region), with whether the line cuts in on what is still being
  // said; none: nothing is narrated. Keys and the focus ring work either way.
  std::function<void(const std::string& line, bool cuts_in)> narrate;
  // Whether the narration speaks from the start (its key turns it later),
  // and who hears that key turn it.
  bool narration_on = true;
  std::function<void(bool on)> narration_turned;
  // When valid, and the narration is off: turns it on once it says true (a
  // screen reader runs). Looked at without waiting.
  std::shared_future<bool> screen_reader;
  // Sound off from the start (the player's remembered choice: M turns it on
  // again), and who hears of each time the player turns it off or on.
  bool muted = false;
  std::function<void(bool muted)> mute_changed;
  // The card faces shown from the start: the four-colour deck, or the classic one.
  bool four_colour = false;
  // Told the deck now shown each time the player switches it (the C key).
  std::function<void(bool four_colour)> deck_changed;
};

// The language option's value ("ja", "en"), or nothing, with `error` saying
// why ("language 'xx' is not ja or en").
std::optional<plat::Language> LanguageOption(const std::string& value, std::string& error);

enum class GameEnd {
  kClosed,    // the window was closed: the game is over
  kNoWindow,  // no window could be opened (the backend said why)
  kDamaged,   // the stores inside the program could not be read (said here)
};

// The application as every program that runs the game has it: initialized
// and titled.
void StartApplication(plat::TApplication& app);

// The game's window from the stores inside the program (the English store
// over the shared one for English), read where they lie. `creating` runs on
// the new window once its components exist and before its creation handler
// shuffles (a test deck, a tool's hooks). Throws what the store reader throws
// on a damaged store.
TForm1* CreateGameForm(plat::TApplication& app, plat::Language language,
                       const std::function<void(TForm1&)>& creating = {});

// Makes `form`'s shuffles take the decks of `decks`, front first, one each,
// while any is left; then it shuffles as ever. `decks` must outlive the form.
void DealDecks(TForm1& form, std::deque<std::vector<std::int32_t>>& decks);

// Builds the main window on `backend` and runs the message loop until it is
// closed. A damaged store is said in one line through plat::Report.
GameEnd PlayGame(plat::Backend& backend, const GameStart& start);

}  // namespace tamoril
