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

namespace {

// The deck of the test parameter, taken by the first shuffle.
std::optional<std::vector<std::int32_t>> g_first_deck;

// The game's window with the test deck's hook installed before the creation
// handler shuffles.
class PageForm : public TForm1 {
 public:
  explicit PageForm(plat::TApplication& app) : TForm1(app) {
    if (!g_first_deck) return;
    ShuffleOverride = [](GameState& s) {
      if (!g_first_deck) return false;
      std::copy(g_first_deck->begin(), g_first_deck->end(), s.deck);
      g_first_deck.reset();
      return true;
    };
  }
};

}  // namespace

int main() {
  std::optional<plat::Language> lang_option;
  try {
    g_first_deck = plat::WebBackend::TestDeck();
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
  try {
    // English replaces the pictures that carry words; the rest is shared.
    const plat::Language system = plat::LanguageOfLocale(plat::WebBackend::BrowserLanguage());
    if (plat::ChooseLanguage(lang_option, system) == plat::Language::English)
      app.CreateForm<PageForm>(tamoril::StoreData(), tamoril::StoreSize(), tamoril::EnglishPicturesData(),
                               tamoril::EnglishPicturesSize());
    else
      app.CreateForm<PageForm>(tamoril::StoreData(), tamoril::StoreSize());
  } catch (const std::exception& e) {
    plat::WebBackend::ShowError(std::string("Tamoril: the stored window description is damaged: ") + e.what());
    return 1;
  }
  if (!app.Run()) return 1;
  app.DestroyForm();
  return 0;
}
