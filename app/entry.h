// The start-up that every edition shares: the application object, its title,
// the language of the pictures, the main window built from the stores inside
// the program, and the message loop. Each entry (main.cpp on Linux and
// Windows, web_main.cpp in the browser) keeps only what is its system's: where
// the words go (a console, a message box, the page), how options arrive (the
// command line, the page's address) and which backend shows the game; it
// hands those to PlayGame inside RunGuarded (guard.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/language.h"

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
  // Where the narration's lines go (--narrate, the page's live region); none:
  // nothing is narrated. Keys and the focus ring work either way.
  std::function<void(const std::string& line)> narrate;
  // Sound off from the start (the player's remembered choice: M turns it on
  // again), and who hears of each time the player turns it off or on.
  bool muted = false;
  std::function<void(bool muted)> mute_changed;
};

// The language option's value ("ja", "en"), or nothing, with `error` saying
// why ("language 'xx' is not ja or en").
std::optional<plat::Language> LanguageOption(const std::string& value, std::string& error);

enum class GameEnd {
  kClosed,    // the window was closed: the game is over
  kNoWindow,  // no window could be opened (the backend said why)
  kDamaged,   // the stores inside the program could not be read (said here)
};

// Builds the main window on `backend` and runs the message loop until it is
// closed. A damaged store is said in one line through plat::Report.
GameEnd PlayGame(plat::Backend& backend, const GameStart& start);

}  // namespace tamoril
