// Program entry of Tamoril on Linux and Windows: the command line, the SDL
// window, and the console (app/console.h); the rest of the start-up is the
// entry core's (app/entry.h).
#include <memory>
#include <optional>
#include <string>

#include "app/console.h"
#include "app/entry.h"
#include "app/guard.h"
#include "app/line_output.h"
#include "app/settings_file.h"
#include "app/speech.h"
#include "app/system_language.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/printable.h"
#include "platform/report.h"
#include "platform/window_place.h"

namespace {

const std::string kScales = "1 to " + std::to_string(plat::kMaxScale);
const std::string kUsage =
    "usage: tamoril [--scale N|auto] [--mute] [--lang ja|en] [--four-colour|--two-colour] [--narrate[=lines]] [--help] "
    "[--version]";

void PrintHelp() {
  plat::Report(plat::Channel::kOut,
               kUsage +
                   "\n\n"
                   "Five-card draw poker against a cartoon dog, played with the mouse, the\n"
                   "keyboard or a game controller (see Keys in README.md).\n\n"
                   "  --scale N   show the window N times larger (N from " + kScales + "), pixels kept sharp;\n"
                   "              auto (the default) follows the desktop's scale as far as the screen allows\n"
                   "  --mute      play no sound\n"
                   "  --lang L    the language of the words on the table: ja (Japanese) or en\n"
                   "              (English); without it, Japanese on a Japanese system, else English\n"
                   "  --four-colour  the four-colour deck: diamonds blue, clubs green (C switches)\n"
                   "  --two-colour   the classic deck: diamonds and hearts red, clubs and spades black\n"
                   "                 (without either, the deck last chosen by C, kept in the settings file)\n"
                   "  --narrate   say what happens at the table aloud, through the system's speech\n"
                   "              (on by itself while a screen reader runs; F8 turns it off and on)\n"
                   "  --narrate=lines\n"
                   "              write what happens at the table to standard output instead, one\n"
                   "              line each (UTF-8), for a braille display or a speech program:\n"
                   "              tamoril --narrate=lines | espeak-ng\n"
                   "  --help      show this help and exit\n"
                   "  --version   show the version and exit\n");
}

// A refused argument: one line with the usage, then the program ends with
// status 2 (main catches this).
struct ArgumentRefused {};
[[noreturn]] void UsageError(const std::string& what) {
  plat::Report(plat::Channel::kErr, "tamoril: " + what + "; " + kUsage + "\n");
  throw ArgumentRefused{};
}

// An argument as the error line quotes it: in quotes, control bytes as \xHH
// (a line end in an argument would split the line), cut after a few words.
std::string Quoted(const std::string& argument) {
  std::string q = "'";
  q += plat::Printable(argument, plat::kMaxQuoted);
  q += "'";
  return q;
}

// The value of option `name` when argv[i] is "NAME VALUE" (taking the next
// argument) or "NAME=VALUE"; nothing when argv[i] is another argument.
std::optional<std::string> OptionValue(const std::string& name, const std::string& needs, int argc, char** argv,
                                       int& i) {
  const std::string a = argv[i];
  if (a == name) {
    if (i + 1 >= argc) UsageError(name + " needs " + needs);
    return std::string(argv[++i]);
  }
  if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
  return std::nullopt;
}

// The deck the game starts with: the option's, else the one the settings file
// keeps; a switch while playing is written there (the file read afresh, so
// that only the deck changes). Without a place for the file nothing is kept.
void ChooseDeck(tamoril::GameStart& start, std::optional<bool> option) {
  std::string why;
  const std::string path = tamoril::SettingsPath(why);
  start.four_colour = option.value_or(false);
  if (path.empty()) return;
  const tamoril::LoadedSettings kept = tamoril::LoadSettings(path);
  if (!kept.notice.empty()) plat::Report(plat::Channel::kErr, kept.notice + "\n");
  start.four_colour = option.value_or(kept.settings.four_colour);
  start.deck_changed = [path](bool four_colour) {
    tamoril::Settings s = tamoril::LoadSettings(path).settings;
    s.four_colour = four_colour;
    const std::string failed = tamoril::SaveSettings(path, s);
    if (!failed.empty()) plat::Report(plat::Channel::kErr, failed + "\n");
  };
}

int Run(int argc, char** argv) {
  plat::SdlBackend::Options options;
  std::optional<tamoril::LineOutput> lines;  // made before the game, which says lines until its end
  tamoril::GameStart start;
  std::optional<bool> four_colour;
  enum class Narration { kAuto, kSpeech, kLines } narration = Narration::kAuto;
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
    } else if (a == "--four-colour" || a == "--two-colour") {
      four_colour = a == "--four-colour";
    } else if (a == "--narrate") {
      narration = Narration::kSpeech;
    } else if (a.rfind("--narrate=", 0) == 0) {
      if (a != "--narrate=lines") UsageError("narrate " + Quoted(a.substr(10)) + " is not lines");
      narration = Narration::kLines;
    } else if (auto v = OptionValue("--scale", "auto or a number from " + kScales, argc, argv, i)) {
      if (*v == "auto") {
        options.scale = plat::kAutoScale;
      } else {
        if (v->size() != 1 || (*v)[0] < '1' || (*v)[0] > '0' + plat::kMaxScale)
          UsageError("scale " + Quoted(*v) + " is not auto or a number from " + kScales);
        options.scale = (*v)[0] - '0';
      }
    } else if (auto lang = OptionValue("--lang", "ja or en", argc, argv, i)) {
      std::string why;
      start.language = tamoril::LanguageOption(*lang, why);
      if (!start.language) UsageError(why);
    } else {
      UsageError("unknown argument " + Quoted(a));
    }
  }
  start.system_language = tamoril::SystemLanguage();
  ChooseDeck(start, four_colour);

  plat::SdlBackend backend(options);
  if (!backend.Init()) return 1;
  // The narration: the system's speech (from the start with --narrate or a
  // screen reader, else from F8), or lines on standard output.
  std::unique_ptr<tamoril::Speech> speech;
  if (narration == Narration::kLines) {
    // To standard output, a line at a time (a pipe to a speech program
    // speaks each as it comes), never into a message box, and never holding
    // the game when nobody reads them.
    lines.emplace(tamoril::StandardOutputWrite(), "tamoril", "the narration");
    start.narrate = [&lines](const std::string& line, bool) { lines->Write(line); };
  } else {
    speech = tamoril::OpenSpeech(plat::ChooseLanguage(start.language, start.system_language),
                                 [&backend] { return backend.NativeWindow(); });
    start.narrate = [&speech](const std::string& line, bool cuts_in) { speech->Say(line, cuts_in); };
    // Without --narrate, as its key last left it (the settings file), else
    // as a running screen reader decides; the key's choice is kept.
    std::string no_place;
    const std::string settings_path = tamoril::SettingsPath(no_place);
    const tamoril::NarrationChoice kept =
        settings_path.empty() ? tamoril::NarrationChoice::kAuto : tamoril::LoadSettings(settings_path).settings.narration;
    start.narration_on = narration == Narration::kSpeech || kept == tamoril::NarrationChoice::kOn;
    if (narration == Narration::kAuto && kept == tamoril::NarrationChoice::kAuto)
      start.screen_reader = tamoril::ScreenReaderRunning().share();
    start.narration_turned = [settings_path](bool on) {
      if (settings_path.empty()) return;
      tamoril::Settings settings = tamoril::LoadSettings(settings_path).settings;
      settings.narration = on ? tamoril::NarrationChoice::kOn : tamoril::NarrationChoice::kOff;
      const std::string failed = tamoril::SaveSettings(settings_path, settings);
      if (!failed.empty()) plat::Report(plat::Channel::kErr, failed + "\n");
    };
  }
  int status = 1;
  switch (tamoril::PlayGame(backend, start)) {
    case tamoril::GameEnd::kClosed:
      status = backend.WindowLost() ? 1 : 0;
      break;
    case tamoril::GameEnd::kNoWindow:
      // A scale that cannot fit is refused like any other bad option.
      status = backend.ScaleRefused() ? 2 : 1;
      break;
    case tamoril::GameEnd::kDamaged:
      break;
  }
  // Lines asked for that did not all arrive make a good run a failure, as a
  // --help that cannot be written does.
  if (lines && !lines->Finish() && status == 0) status = 1;
  return status;
}

}  // namespace

// The console (or, on Windows without one, a message box) carries what the
// program says: see app/console.h. Anything else that escapes Run ends the
// program with one line and status 1 (app/guard.h), after the window and SDL
// are gone.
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
