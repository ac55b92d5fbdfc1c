// Program entry of Tamoril in the browser: the same application object, main
// window and message loop as on the desktop, on the browser backend. The loop
// blocks in the game's waits as it always does; ASYNCIFY turns each of those
// blocks into a turn of the browser's own event loop.
//
// For tests, the page's query parameter `deck` (52 card codes 0-51, separated
// by commas) replaces the first shuffle with that deck, as tamoril-replay's
// --deck does: the random generator is neither reseeded nor drawn from. Without
// the parameter the game is untouched.
//
// The pictures' lettering follows the parameter `lang` (ja or en) when given,
// else the browser's language, as the desktop's --lang and locale do.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <stdexcept>
#include <vector>

#include "assets/store_data.h"
#include "game/Unit1.h"
#include "platform/language.h"
#include "platform/web_backend.h"

int main() {
  std::optional<std::vector<std::int32_t>> first_deck;
  std::optional<plat::Language> lang_option;
  try {
    first_deck = plat::WebBackend::TestDeck();
    if (const auto code = plat::WebBackend::QueryParameter("lang")) {
      lang_option = plat::ParseLanguage(*code);
      if (!lang_option) throw std::invalid_argument("the language '" + *code + "' is not ja or en");
    }
  } catch (const std::invalid_argument& e) {
    plat::WebBackend::ShowError(std::string("Tamoril: ") + e.what());
    return 2;
  }

  plat::WebBackend backend;
  plat::TApplication app(backend);
  app.Initialize();
  app.HelpFile = "tamoril.hlp";  // kept for form's sake; nothing opens help
  app.Title = "Tamoril";
  // The test deck goes in before the creation handler shuffles, and is taken
  // by that first shuffle only.
  if (first_deck) {
    app.OnFormCreating = [&first_deck](plat::TForm& form) {
      static_cast<TForm1&>(form).ShuffleOverride = [&first_deck](GameState& s) {
        if (!first_deck) return false;
        std::copy(first_deck->begin(), first_deck->end(), s.deck);
        first_deck.reset();
        return true;
      };
    };
  }
  try {
    // English replaces the pictures that carry words; the rest is shared.
    const plat::Language system = plat::LanguageOfLocale(plat::WebBackend::BrowserLanguage());
    if (plat::ChooseLanguage(lang_option, system) == plat::Language::English)
      app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize(), tamoril::EnglishPicturesData(),
                               tamoril::EnglishPicturesSize());
    else
      app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
  } catch (const std::exception& e) {
    plat::WebBackend::ShowError(std::string("Tamoril: the stored window description is damaged: ") + e.what());
    return 1;
  }
  // What escapes the game stops it with one line on the page.
  try {
    if (!app.Run()) return 1;
    app.DestroyForm();
  } catch (const std::exception& e) {
    plat::WebBackend::ShowError(std::string("Tamoril: stopped by an internal error: ") + e.what());
    return 1;
  }
  return 0;
}
