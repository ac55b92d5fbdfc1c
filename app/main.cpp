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
    "usage: tamoril [--scale N|auto] [--fullscreen|--windowed] [--sharp|--smooth] [--mute] [--lang ja|en] "
    "[--four-colour|--two-colour] [--narrate[=lines]] [--help] [--version]";

void PrintHelp() {
  plat::Report(plat::Channel::kOut,
               kUsage +
                   "\n\n"
                   "Five-card draw poker against a cartoon dog, played with the mouse, the\n"
                   "keyboard or a game controller (see Keys in README.md).\n\n"
                   "  --scale N   open the window N times larger (N from " + kScales + ");\n"
                   "              auto (the default) follows the desktop's scale as far as the screen allows\n"
                   "  --fullscreen, --windowed  start fullscreen or in a window (F11 switches)\n"
                   "  --sharp, --smooth  scale by whole pixels, or as large as fits, filtered (P switches)\n"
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
                   "  --version   show the version and exit\n\n"
                   "The choices made while playing (fullscreen, the window's size, the scaling,\n"
                   "sound) are kept in\n  " + std::string(tamoril::kSettingsPlace) + "\n"
                   "(delete it to go back to the defaults).\n");
}

// The player's choices kept between runs: read at the start, written
// whenever one changes (and the window's size when the game ends).
class Remembered {
 public:
  Remembered() {
    path_ = tamoril::SettingsPath(no_place_);
    if (path_.empty()) return;
    const tamoril::LoadedSettings loaded = tamoril::LoadSettings(path_);
    if (!loaded.notice.empty()) plat::Report(plat::Channel::kErr, loaded.notice + "\n");
    saved_ = now_ = loaded.settings;
  }
  const tamoril::Settings& Now() const { return now_; }
  tamoril::Settings& Change() { return now_; }

  // Writes the file when the choices differ from what it holds; says once
  // when it cannot.
  void Keep() {
    if (now_ == saved_) return;
    std::string notice;
    if (path_.empty()) {
      notice = "tamoril: no place for the settings file (" + no_place_ + "); choices are not kept";
    } else {
      notice = tamoril::SaveSettings(path_, now_);
    }
    if (notice.empty()) {
      saved_ = now_;
    } else if (!said_) {
      plat::Report(plat::Channel::kErr, notice + "\n");
      said_ = true;
    }
  }

 private:
  std::string path_, no_place_;
  tamoril::Settings saved_, now_;
  bool said_ = false;
};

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

int Run(int argc, char** argv) {
  plat::SdlBackend::Options options;
  std::optional<tamoril::LineOutput> lines;  // made before the game, which says lines until its end
  tamoril::GameStart start;
  bool scale_given = false;
  std::optional<bool> fullscreen;
  std::optional<plat::Scaling> scaling;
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
    } else if (a == "--fullscreen" || a == "--windowed") {
      fullscreen = a == "--fullscreen";
    } else if (a == "--sharp" || a == "--smooth") {
      scaling = a == "--sharp" ? plat::Scaling::kSharp : plat::Scaling::kSmooth;
    } else if (a == "--four-colour" || a == "--two-colour") {
      four_colour = a == "--four-colour";
    } else if (a == "--narrate") {
      narration = Narration::kSpeech;
    } else if (a.rfind("--narrate=", 0) == 0) {
      if (a != "--narrate=lines") UsageError("narrate " + Quoted(a.substr(10)) + " is not lines");
      narration = Narration::kLines;
    } else if (auto v = OptionValue("--scale", "auto or a number from " + kScales, argc, argv, i)) {
      scale_given = true;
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

  // What the command line says wins over what was remembered; a scale asked
  // for decides the window's size.
  Remembered remembered;
  const tamoril::Settings& kept = remembered.Now();
  options.fullscreen = fullscreen.value_or(kept.fullscreen);
  options.scaling = scaling.value_or(kept.scaling);
  if (!scale_given) {
    options.width = kept.width;
    options.height = kept.height;
  }
  start.muted = !kept.sound;
  // The deck: the option's, else the one last chosen by C.
  start.four_colour = four_colour.value_or(kept.four_colour);
  start.deck_changed = [&remembered](bool four) {
    remembered.Change().four_colour = four;
    remembered.Keep();
  };
  start.mute_changed = [&remembered](bool muted) {
    remembered.Change().sound = !muted;
    remembered.Keep();
  };
  plat::SdlBackend* shown = nullptr;
  options.choice_changed = [&remembered, &shown] {
    const plat::SdlBackend::Choices c = shown->CurrentChoices();
    remembered.Change().fullscreen = c.fullscreen;
    remembered.Change().scaling = c.scaling;
    remembered.Keep();
  };
  plat::SdlBackend backend(options);
  shown = &backend;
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
    start.narration_on = narration == Narration::kSpeech || kept.narration == tamoril::NarrationChoice::kOn;
    if (narration == Narration::kAuto && kept.narration == tamoril::NarrationChoice::kAuto)
      start.screen_reader = tamoril::ScreenReaderRunning().share();
    start.narration_turned = [&remembered](bool on) {
      remembered.Change().narration = on ? tamoril::NarrationChoice::kOn : tamoril::NarrationChoice::kOff;
      remembered.Keep();
    };
  }
  const tamoril::GameEnd end = tamoril::PlayGame(backend, start);
  // The window's size, when the player changed it (never while fullscreen:
  // this is the size it had in a window).
  const plat::SdlBackend::Choices c = backend.CurrentChoices();
  if (c.width > 0 && (c.width != c.opened_width || c.height != c.opened_height)) {
    remembered.Change().width = c.width;
    remembered.Change().height = c.height;
    remembered.Keep();
  }
  int status = 1;
  switch (end) {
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
