// tamoril-replay: the game on the headless backend, driven by a script of input
// against a virtual clock, writing a trace of what happens (JSON Lines). Any
// reported game ("this deck, these clicks") can be played again exactly, and
// outside tools can check the game from the trace.
//
//   tamoril-replay [--script FILE] [--trace FILE] [--time-of-day MS] [--deck LIST]... [--max-ms MS]
//                  [--lang ja|en] [--narrate FILE]
//
// Limits: MS within 24 hours, N fits 32 bits, X and Y a signed int; a script has at most
// 1 MB and 100,000 lines. Errors quote at most 80 characters of the script.
//
// Script: one action a line, `#` starts a comment.
//   at MS ACTION      the action happens in the first dispatch whose reading is MS or later
//   idle N ACTION     during the first wait of the N-th idle call (or right after it returns)
// ACTION: click X Y [left|right|middle] | key NAME | expose | shot FILE | close
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "platform/backend.h"
#include "platform/language.h"

namespace replay {

struct ScriptAction {
  enum class Kind { Click, Key, Expose, Shot, Close };
  Kind kind = Kind::Click;
  int x = 0, y = 0;
  plat::TMouseButton button = plat::TMouseButton::mbLeft;
  std::uint32_t key = 0;  // key: a character or a plat::keys code
  bool shift = false;
  std::string name;       // key: as the script names it
  std::string file;  // shot
};

struct ScriptLine {
  bool by_idle = false;    // `idle N` (true) or `at MS` (false)
  std::uint64_t when = 0;  // MS or N
  ScriptAction action;
  int line = 0;            // line number in the script, from 1
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Reads a whole script. Every malformed line gives one error with its number;
// a script over the size limits gives one error with line 0 and no lines. The
// lines are only usable when `errors` stays empty.
std::vector<ScriptLine> ParseScript(std::istream& in, std::vector<ScriptError>& errors);

struct Options {
  std::optional<std::string> script_file;
  std::optional<std::string> trace_file;  // standard output when empty
  std::optional<std::string> narrate_file;  // where the narration goes, one line each
  std::uint32_t time_of_day_ms = 0;
  std::vector<std::vector<std::int32_t>> decks;
  std::optional<std::uint64_t> max_ms;
  // Without --max-ms, while a scripted action is still to come, the run ends
  // this long after the latest `at` moment (not a command-line option).
  std::uint64_t pending_limit_ms = 24ull * 60 * 60 * 1000;
  // Japanese unless asked: a replay means the same wherever it runs.
  plat::Language language = plat::Language::Japanese;
};

// Reads the command line (without the program name). On a usage error says why
// on `err` and returns nothing.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::ostream& err);

// The key a script's `key NAME` names ("enter", "shift+tab", "x", "1"), or nothing.
struct NamedKey {
  std::uint32_t key = 0;
  bool shift = false;
};
std::optional<NamedKey> KeyNamed(const std::string& name);

// Builds the main window on `app`; `prepare` must run on the new window before
// its creation handler does (it installs the replay's hooks).
using FormMaker = std::function<TForm1*(plat::TApplication& app, const std::function<void(TForm1&)>& prepare)>;
// The real window in Japanese, made as the game makes it
// (tamoril::CreateGameForm, app/entry.h).
TForm1* MakeStoredForm(plat::TApplication& app, const std::function<void(TForm1&)>& prepare);

// Plays the script (already checked) and writes the trace to `trace`. Without
// `make`, the window is the game's own in the options' language.
void Run(const Options& options, const std::vector<ScriptLine>& script, std::ostream& trace, const FormMaker& make,
         std::ostream& err);

// The whole tool: arguments, script, replay. Returns the exit status: 0 after a
// replay, 1 when the trace or a shot cannot be written (after one line on `err`), 2
// (nothing run) on a bad argument, an unreadable or too long script or a
// malformed line. `out` is where the trace goes without --trace.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const FormMaker& make = {});

}  // namespace replay
