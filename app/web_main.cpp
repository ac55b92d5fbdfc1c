// Program entry of Tamoril in the browser: the page's address for options,
// the page for the words, and the browser backend; the rest of the start-up is
// the entry core's (app/entry.h). The loop blocks in the game's waits as it
// always does; ASYNCIFY turns each of those blocks into a turn of the
// browser's own event loop.
//
// The page's query parameters:
// - `lang` (ja or en) chooses the pictures' lettering, else the browser's
//   language does, as the desktop's --lang and locale do;
// - `deck`, for tests: 52 card codes 0-51 separated by commas, which the first
//   shuffle takes instead of shuffling, as tamoril-replay's --deck does.
//
// The page's deck switch (Module.tamorilFourColour) chooses the card faces at
// start; the C key and the switch change them while playing.
#include <optional>
#include <stdexcept>
#include <string>

#include "app/entry.h"
#include "app/guard.h"
#include "game/DeckList.h"
#include "platform/backends/web/web_backend.h"
#include "platform/report.h"

namespace {

// Everything the program says is shown on the page where the game would be
// (the page keeps only the last line: the error that stopped the game).
void ShowOnPage(plat::Channel channel, const std::string& text) {
  if (channel != plat::Channel::kErr) return;
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  plat::WebBackend::ShowError(line);
}

// A refused parameter: one line on the page, status 2.
struct ParameterRefused {};
[[noreturn]] void Refuse(const std::string& what) {
  plat::Report(plat::Channel::kErr, std::string(tamoril::kProgramName) + ": " + what + "\n");
  throw ParameterRefused{};
}

int Run() {
  tamoril::GameStart start;
  try {
    if (const auto deck = plat::WebBackend::QueryParameter("deck")) {
      std::string why;
      start.first_deck = cards::ParseDeckList(*deck, why);
      if (!start.first_deck) Refuse("the deck parameter is not a permutation of 0 to 51: " + why);
    }
    if (const auto code = plat::WebBackend::QueryParameter("lang")) {
      std::string why;
      start.language = tamoril::LanguageOption(*code, why);
      if (!start.language) Refuse(why);
    }
  } catch (const std::invalid_argument& e) {  // a parameter too long to be meant
    Refuse(e.what());
  }
  start.system_language = plat::LanguageOfLocale(plat::WebBackend::BrowserLanguage());
  // The narration goes to the page's live region, for the player's screen reader.
  start.narrate = [](const std::string& line) { plat::WebBackend::Narrate(line); };
  // The deck the page's switch remembers, and the switch kept in step.
  start.four_colour = plat::WebBackend::FourColourAsked();
  start.deck_changed = [](bool four_colour) { plat::WebBackend::DeckShown(four_colour); };

  plat::WebBackend backend;
  return tamoril::PlayGame(backend, start) == tamoril::GameEnd::kClosed ? 0 : 1;
}

}  // namespace

int main() {
  plat::SetReportSink(ShowOnPage);
  return tamoril::RunGuarded([] {
    try {
      return Run();
    } catch (const ParameterRefused&) {
      return 2;
    }
  });
}
