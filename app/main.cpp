// Program entry of Tamoril: the application object, the one main window built
// from the stored description inside the program, and the message loop.
#include <cstdlib>
#include <optional>
#include <string>

#include "app/console.h"
#include "app/guard.h"
#include "assets/store_data.h"
#include "game/Unit1.h"
#include "platform/language.h"
#include "platform/report.h"
#include "platform/sdl_backend.h"
#include "platform/store.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const char kUsage[] = "usage: tamoril [--scale N|auto] [--mute] [--lang ja|en] [--help] [--version]";

void PrintHelp() {
  plat::Report(plat::Channel::kOut, std::string(kUsage) +
                                        "\n\n"
                                        "Five-card draw poker against a cartoon dog, played with the mouse.\n\n"
                                        "  --scale N   show the window N times larger (N from 1 to 4), pixels kept sharp;\n"
                                        "              auto (the default) follows the desktop's scale as far as the screen allows\n"
                                        "  --mute      play no sound\n"
                                        "  --lang L    the language of the words on the table: ja (Japanese) or en\n"
                                        "              (English); without it, Japanese on a Japanese system, else English\n"
                                        "  --help      show this help and exit\n"
                                        "  --version   show the version and exit\n");
}

// The player's language as the system knows it. In the browser the C library
// fills LANG from the browser's language, so the POSIX variables serve there too.
plat::Language SystemLanguage() {
#ifdef _WIN32
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? plat::Language::Japanese
                                                                     : plat::Language::English;
#else
  return plat::LanguageOfEnvironment([](const char* name) { return std::getenv(name); });
#endif
}

// A refused argument: one line with the usage, then the program ends with
// status 2 (main catches this).
struct ArgumentRefused {};
[[noreturn]] void UsageError(const std::string& what) {
  plat::Report(plat::Channel::kErr, "tamoril: " + what + "; " + kUsage + "\n");
  throw ArgumentRefused{};
}

// The value of option `name` when argv[i] is "NAME VALUE" (taking the next
// argument) or "NAME=VALUE"; nothing when argv[i] is another argument.
std::optional<std::string> OptionValue(const std::string& name, const char* needs, int argc, char** argv, int& i) {
  const std::string a = argv[i];
  if (a == name) {
    if (i + 1 >= argc) UsageError(name + " needs " + needs);
    return std::string(argv[++i]);
  }
  if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
  return std::nullopt;
}

int Run(int argc, char** argv) {
  plat::SdlBackend::Options options;
  std::optional<plat::Language> lang_option;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    }
    if (a == "--version") {
      plat::Report(plat::Channel::kOut, std::string("tamoril ") + TAMORIL_VERSION + "\n");
      return 0;
    }
    if (a == "--mute") {
      options.mute = true;
    } else if (auto v = OptionValue("--scale", "auto or a number from 1 to 4", argc, argv, i)) {
      if (*v == "auto") {
        options.scale = plat::kAutoScale;
      } else {
        if (v->size() != 1 || (*v)[0] < '1' || (*v)[0] > '4')
          UsageError("scale '" + *v + "' is not auto or a number from 1 to 4");
        options.scale = (*v)[0] - '0';
      }
    } else if (auto lang = OptionValue("--lang", "ja or en", argc, argv, i)) {
      lang_option = plat::ParseLanguage(*lang);
      if (!lang_option) UsageError("language '" + *lang + "' is not ja or en");
    } else {
      UsageError("unknown argument '" + a + "'");
    }
  }

  plat::SdlBackend backend(options);
  if (!backend.Init()) return 1;

  plat::TApplication app(backend);
  app.Initialize();
  app.HelpFile = "tamoril.hlp";  // kept for form's sake; nothing opens help
  app.Title = "Tamoril";
  try {
    // English replaces the pictures that carry words; the rest is shared.
    if (plat::ChooseLanguage(lang_option, SystemLanguage()) == plat::Language::English)
      app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize(), tamoril::EnglishPicturesData(),
                             tamoril::EnglishPicturesSize());
    else
      app.CreateForm<TForm1>(tamoril::StoreData(), tamoril::StoreSize());
  } catch (const std::exception& e) {
    plat::Report(plat::Channel::kErr, std::string("tamoril: the stored window description is damaged: ") + e.what() + "\n");
    return 1;
  }
  // A scale that cannot fit is refused like any other bad option. What
  // escapes the game leaves through main's guard, shutting down the window
  // and SDL on the way out (app, then backend).
  if (!app.Run()) return backend.ScaleRefused() ? 2 : 1;
  app.DestroyForm();
  return backend.WindowLost() ? 1 : 0;
}

}  // namespace

// The console (or, on Windows without one, a message box) carries what the
// program says: see app/console.h. Anything else that escapes Run ends the
// program with one line and status 1 (app/guard.h).
int main(int argc, char** argv) {
  tamoril::OpenConsole();
  const int status = tamoril::RunGuarded([&] {
    try {
      return Run(argc, argv);
    } catch (const ArgumentRefused&) {
      return 2;
    }
  });
  return tamoril::CloseConsole(status);
}
