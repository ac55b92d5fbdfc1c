#include "app/entry.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/access.h"
#include "assets/store_data.h"
#include "game/Unit1.h"
#include "platform/printable.h"
#include "platform/report.h"
#include "platform/vcl.h"

namespace tamoril {

std::optional<plat::Language> LanguageOption(const std::string& value, std::string& error) {
  const std::optional<plat::Language> language = plat::ParseLanguage(value);
  if (!language) {
    // Quoted as a message shows outside text: one line, a few words.
    error = "language '";
    error += plat::Printable(value, plat::kMaxQuoted);
    error += "' is not ja or en";
  }
  return language;
}

void StartApplication(plat::TApplication& app) {
  app.Initialize();
  app.HelpFile = "tamoril.hlp";  // kept for form's sake; nothing opens help
  app.Title = "Tamoril";
}

TForm1* CreateGameForm(plat::TApplication& app, plat::Language language,
                       const std::function<void(TForm1&)>& creating) {
  const plat::TApplicationWatch watch(app, {.form_creating = [&creating](plat::TForm& form) {
                                        if (creating) creating(static_cast<TForm1&>(form));
                                      }});
  // The stores below are the program's own: the strips are read where they lie.
  app.StoresBuiltIn = true;
  // English replaces the pictures that carry words; the rest is shared.
  if (language == plat::Language::English)
    return app.CreateForm<TForm1>(StoreData(), StoreSize(), EnglishPicturesData(), EnglishPicturesSize());
  return app.CreateForm<TForm1>(StoreData(), StoreSize());
}

void DealDecks(TForm1& form, std::deque<std::vector<std::int32_t>>& decks) {
  form.ShuffleOverride = [&decks](GameState& s) {
    if (decks.empty()) return false;
    std::copy(decks.front().begin(), decks.front().end(), s.deck);
    decks.pop_front();
    return true;
  };
}

GameEnd PlayGame(plat::Backend& backend, const GameStart& start) {
  // Made before the application, which calls it until its end.
  const plat::Language language = plat::ChooseLanguage(start.language, start.system_language);
  Access access(language, start.narrate, start.narration_on, start.narration_turned);
  access.TurnOnWhen(start.screen_reader);
  plat::TApplication app(backend);
  StartApplication(app);
  app.SetMuted(start.muted);
  // The test deck goes in before the creation handler shuffles, and is taken
  // by that first shuffle only.
  std::deque<std::vector<std::int32_t>> decks;
  if (start.first_deck) decks.push_back(*start.first_deck);
  try {
    TForm1* form = CreateGameForm(app, language, [&decks](TForm1& f) { DealDecks(f, decks); });
    // Keys, the focus ring and the narration, over the game as it is, and
    // the deck the player chose.
    access.OnMuteChanged(start.mute_changed);
    access.OnDeckChanged = start.deck_changed;
    access.Attach(app, *form, start.four_colour);
  } catch (const std::exception& e) {
    plat::Report(plat::Channel::kErr,
                 std::string(kProgramName) + ": the stored window description is damaged: " + e.what() + "\n");
    return GameEnd::kDamaged;
  }
  // What escapes the game leaves through the entry's guard, shutting the
  // window on the way out (the application, then the backend).
  if (!app.Run()) return GameEnd::kNoWindow;
  app.DestroyForm();
  return GameEnd::kClosed;
}

}  // namespace tamoril
