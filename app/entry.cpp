#include "app/entry.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/access.h"
#include "assets/store_data.h"
#include "game/Unit1.h"
#include "platform/report.h"
#include "platform/vcl.h"

namespace tamoril {

std::optional<plat::Language> LanguageOption(const std::string& value, std::string& error) {
  const std::optional<plat::Language> language = plat::ParseLanguage(value);
  if (!language) error = "language '" + value + "' is not ja or en";
  return language;
}

GameEnd PlayGame(plat::Backend& backend, const GameStart& start) {
  // Made before the application, which calls it until its end.
  const plat::Language language = plat::ChooseLanguage(start.language, start.system_language);
  Access access(language, start.narrate);
  plat::TApplication app(backend);
  app.Initialize();
  app.SetMuted(start.muted);
  app.HelpFile = "tamoril.hlp";  // kept for form's sake; nothing opens help
  app.Title = "Tamoril";
  // The stores below are the program's own: the strips are read where they lie.
  app.StoresBuiltIn = true;
  // The test deck goes in before the creation handler shuffles, and is taken
  // by that first shuffle only.
  std::optional<std::vector<std::int32_t>> first_deck = start.first_deck;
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
    TForm1* form = language == plat::Language::English
                       ? app.CreateForm<TForm1>(StoreData(), StoreSize(), EnglishPicturesData(), EnglishPicturesSize())
                       : app.CreateForm<TForm1>(StoreData(), StoreSize());
    // Keys, the focus ring and the narration, over the game as it is.
    access.Attach(app, *form);
    // The sound is turned off and on by a key only: watched after each one.
    if (start.mute_changed) {
      app.OnInputArrived = [&app, inner = app.OnInputArrived, changed = start.mute_changed](const plat::InputEvent& e) {
        const bool was = app.Muted();
        if (inner) inner(e);
        if (app.Muted() != was) changed(app.Muted());
      };
    }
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
