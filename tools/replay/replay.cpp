/*
 * Turns a text script into timed input for the game on a virtual clock and writes what happens as
 * one JSON object a line. Main checks the arguments and then the whole script, and calls Run only
 * when both are free of errors. Run builds the backend, the application and the form, hooks the
 * trace to them, queues one action for each script line at a time or an idle call, and then hands
 * control to the application's loop. The hooks and queued actions share Run's local variables by
 * reference, so they must not outlive it. A failed write leaves Run as an exception, which Main
 * turns into one message and status 1.
 */
#include "replay.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/access.h"
#include "app/entry.h"
#include "game/DeckList.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/printable.h"
#include "png_file.h"

namespace replay {

namespace {

// Ends without a newline: the error paths add one, and --help adds two to set it off from the
// longer text.
const char kUsage[] =
    "usage: tamoril-replay [--script FILE] [--trace FILE] [--time-of-day MS] [--deck LIST]... [--max-ms MS]"
    " [--lang ja|en] [--narrate FILE]";

const char kHelp[] =
    "Plays Tamoril on a virtual clock from a script of input and writes a trace of\n"
    "what happens, one JSON object a line. The same script, decks and time of day\n"
    "give the same trace, byte for byte.\n"
    "\n"
    "  --script FILE      the input, one action a line ('#' starts a comment):\n"
    "                       at MS ACTION     at virtual time MS\n"
    "                       idle N ACTION    in the first wait of the N-th idle call\n"
    "                     ACTION: click X Y [left|right|middle], key NAME, expose,\n"
    "                     shot FILE.png, close (NAME: a letter or digit, space, enter,\n"
    "                     tab, shift+tab, left, right, up, down, escape, pad-a, pad-start)\n"
    "  --trace FILE       where the trace goes (default: standard output)\n"
    "  --time-of-day MS   the time of day at the start, in ms after midnight (default 0)\n"
    "  --deck LIST        52 comma-separated card codes 0-51, replacing the next shuffle\n"
    "                     (the first replaces the one when the window is created)\n"
    "  --max-ms MS        stop once the counter passes MS, at most 86400000 (default:\n"
    "                     10000 ms after the last scripted action has happened, and\n"
    "                     never later than 24 hours after the latest 'at' moment)\n"
    "  --lang ja|en       the language of the pictures' words (default ja, whatever\n"
    "                     the system's language; the game plays the same in both)\n"
    "  --narrate FILE     write the narration (what a player who cannot see the table\n"
    "                     hears, in the --lang language) to FILE, one line each\n"
    "\n"
    "Limits: MS from 0 to 86400000 (24 hours), N from 1 to 4294967295, X and Y\n"
    "within -2147483648 to 2147483647; a script of at most 1 MB and 100000 lines.\n"
    "Trace events: idle, click, key, play, random, paint, show, shot, end.\n"
    "Exit status: 0 after a replay, 1 when the trace, a shot or the narration cannot\n"
    "be written, 2 for a bad argument or script (nothing is run).\n";

// ---------------------------------------------------------------- reading

// The script's numbers: times (and --max-ms) lie within a day of virtual time,
// the same day that bounds a run while an action is still to come; a longer
// run only writes a trace of gigabytes. Idle call numbers fit the 32-bit idle
// call count (the day bounds them too).
constexpr std::uint64_t kMaxMs = 24ull * 60 * 60 * 1000;
constexpr std::uint64_t kMaxIdleCall = 0xFFFFFFFFu;
// A script longer than this is refused before anything runs.
constexpr std::size_t kMaxScriptBytes = 1u << 20;
// Blank lines and comment lines count towards this limit too, since it is checked before any line
// is parsed.
constexpr int kMaxScriptLines = 100000;

// 'text' as a message may show it: at most plat::kMaxQuoted characters, control
// bytes and bytes that are no UTF-8 written as \xHH, and "..." where it was cut.
// (Appended, not joined with operator+: GCC 12 at -O3 warns falsely about that.)
std::string Quoted(const std::string& text) {
  std::string s = "'";
  s += plat::Printable(text, plat::kMaxQuoted);
  s += "'";
  return s;
}

// The end position is kept so that a shot's file name can be cut from the raw line, with the
// spaces inside it.
struct Token {
  std::string text;
  std::size_t end = 0;  // position just past the token in its line
};

// Splits at spaces, tabs and carriage returns, so a script with CRLF line ends reads the same as
// one with LF. For "at 5 key a" the ends are 2, 4, 8 and 10.
std::vector<Token> Tokens(const std::string& line) {
  std::vector<Token> t;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of the line leave i equal to start, and this test keeps them from becoming
    // an empty token.
    if (i > start) t.push_back({line.substr(start, i - start), i});
  }
  return t;
}

// Strips the same three characters that Tokens splits at. A line that is not empty after Trim
// therefore has at least one token, which ParseLine counts on.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A whole number written in decimal, optionally with a minus sign, that fits T.
template <class T>
std::optional<T> Whole(const std::string& s) {
  T v{};
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars skips no leading blanks and takes a minus sign only for signed types, so "-1" is
  // refused as a time but accepted as a click coordinate.
  if (s.empty() || (s[0] == '+')) return std::nullopt;
  auto [p, ec] = std::from_chars(first, last, v, 10);
  // Both tests are needed: a number too large for T sets ec, while "12x" converts to 12 without an
  // error and leaves p at the x.
  if (ec != std::errc() || p != last) return std::nullopt;
  return v;
}

std::optional<plat::TMouseButton> ButtonNamed(const std::string& s) {
  if (s == "left") return plat::TMouseButton::mbLeft;
  if (s == "right") return plat::TMouseButton::mbRight;
  if (s == "middle") return plat::TMouseButton::mbMiddle;
  return std::nullopt;
}

// The default also covers the left button, so a value that is neither right nor middle is traced
// as left.
const char* ButtonName(plat::TMouseButton b) {
  switch (b) {
    case plat::TMouseButton::mbRight: return "right";
    case plat::TMouseButton::mbMiddle: return "middle";
    default: return "left";
  }
}

// Parses one line that is not blank. Returns an error message, or empty.
std::string ParseLine(const std::string& text, ScriptLine& out) {
  // The caller skips lines that are blank once their comment is cut off, so t[0] exists. From here
  // on each further token is read only after the size has been checked.
  const std::vector<Token> t = Tokens(text);
  if (t[0].text != "at" && t[0].text != "idle")
    return "a line starts with 'at MS' or 'idle N', not " + Quoted(t[0].text);
  out.by_idle = t[0].text == "idle";
  const char* what = out.by_idle ? "idle call number N" : "time MS";
  if (t.size() < 2) return std::string("missing the ") + what;
  const auto when = Whole<std::uint64_t>(t[1].text);
  // Both kinds of line are read as 64-bit numbers and then held to their own limit, so a value
  // just past 32 bits gets the range message instead of wrapping round.
  const std::uint64_t most = out.by_idle ? kMaxIdleCall : kMaxMs;
  if (!when || *when > most)
    return std::string("the ") + what + " " + Quoted(t[1].text) + " is not a whole number from " +
           (out.by_idle ? "1" : "0") + " to " + std::to_string(most);
  // Zero passes the range test above, which looks only at the upper limit, so it is refused here
  // for idle lines. For 'at' lines it is a valid time.
  if (out.by_idle && *when == 0) return "idle calls count from 1, not 0";
  out.when = *when;
  if (t.size() < 3) return "missing the action after " + Quoted(t[0].text + " " + t[1].text);
  const std::string& a = t[2].text;
  // n is the number of tokens the action may have, counting the first two, so t[n] is the first
  // one too many. "at 5 click 1 2 left x" has seven tokens, and too_many(6) names the x. An empty
  // result means the line is accepted.
  auto too_many = [&](std::size_t n) { return t.size() > n ? "unexpected " + Quoted(t[n].text) + " after " + a : ""; };
  if (a == "click") {
    out.action.kind = ScriptAction::Kind::Click;
    if (t.size() < 5) return "click needs X and Y";
    // Read as signed numbers and not compared with the window's size, so a script may click at
    // negative coordinates or outside the picture.
    const auto x = Whole<int>(t[3].text), y = Whole<int>(t[4].text);
    if (!x) return "click X " + Quoted(t[3].text) + " is not a whole number that fits 32 bits";
    if (!y) return "click Y " + Quoted(t[4].text) + " is not a whole number that fits 32 bits";
    out.action.x = *x;
    out.action.y = *y;
    // The button is optional: without a sixth token the action keeps the button it was constructed
    // with.
    if (t.size() >= 6) {
      const auto b = ButtonNamed(t[5].text);
      if (!b) return "unknown button " + Quoted(t[5].text) + " (left, right or middle)";
      out.action.button = *b;
    }
    return too_many(6);
  }
  if (a == "key") {
    out.action.kind = ScriptAction::Kind::Key;
    if (t.size() < 4) return "key needs a NAME";
    const auto k = KeyNamed(t[3].text);
    if (!k) return "unknown key " + Quoted(t[3].text);
    out.action.key = k->key;
    out.action.shift = k->shift;
    out.action.name = t[3].text;
    return too_many(4);
  }
  if (a == "expose" || a == "close") {
    out.action.kind = a == "expose" ? ScriptAction::Kind::Expose : ScriptAction::Kind::Close;
    return too_many(3);
  }
  if (a == "shot") {
    out.action.kind = ScriptAction::Kind::Shot;
    // Everything after the word "shot" is the name, so spaces inside it survive and there is no
    // check for extra tokens. In "at 10 shot my shot.png" the third token ends at 10 and the name
    // becomes "my shot.png".
    out.action.file = Trim(text.substr(t[2].end));
    if (out.action.file.empty()) return "shot needs a file name";
    return "";
  }
  return "unknown action " + Quoted(a) + " (click, key, expose, shot or close)";
}

// ---------------------------------------------------------------- the trace

std::string JsonString(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += char(c);
    } else if (c < 0x20) {
      static const char hex[] = "0123456789abcdef";
      r += "\\u00";
      r += hex[c >> 4];
      r += hex[c & 15];
    } else {
      r += char(c);
    }
  }
  return r + "\"";
}

// A key event named as a script names it.
std::string KeyName(const plat::InputEvent& e) {
  // Looks the name up backwards by asking KeyNamed for each candidate. Shift has to match as well,
  // since tab and shift+tab share one key code.
  for (const char* n : {"space", "enter", "tab", "shift+tab", "left", "right", "up", "down", "escape", "pad-a",
                        "pad-start"}) {
    const auto k = KeyNamed(n);
    // k is used without a check because each name in the list above is also in KeyNamed's table. A
    // name added only here would read an empty optional.
    if (k->key == e.key && k->shift == e.shift) return n;
  }
  // What is left is taken for a letter or digit, whose key code is its character code, as KeyNamed
  // sets it.
  return std::string(1, char(e.key));
}

// The headless backend, telling the trace when an idle call has returned.
class TracingBackend : public plat::HeadlessBackend {
 public:
  TracingBackend(std::uint32_t time_of_day) : HeadlessBackend(0, time_of_day) {}
  // Empty until Run sets it after the form has been made, hence the test before the call.
  std::function<void(unsigned)> OnIdleReturned;
  void IdleCall(unsigned n, bool begin) override {
    // The base class goes first, so its own bookkeeping for the call is done before the trace
    // hears of it. Only the end of a call is passed on, and the state traced with it is the one
    // the idle work left behind.
    HeadlessBackend::IdleCall(n, begin);
    if (!begin && OnIdleReturned) OnIdleReturned(n);
  }
};

// The trace could not be written: the run ends with one line and status 1.
struct TraceWriteError {
  int error = 0;  // errno of the failed write, 0 when unknown
};

// A shot could not be written: the same, and the trace records no such shot.
struct ShotWriteError {
  std::string why;
};

// The narration could not be written: the same.
struct NarrationWriteError {
  int error = 0;  // errno of the failed open or write, 0 when unknown
};

// Keeps references to the stream and the clock, so both must outlive it. Each event is stamped
// with the virtual time at the moment it is written, which keeps real time out of the trace.
class Trace {
 public:
  Trace(std::ostream& out, const plat::HeadlessBackend& clock) : out_(out), clock_(clock) {}
  // Must be set before an event asks for the state, because Event does not test it for null.
  const TForm1* form = nullptr;

  // {"ms":T,"ev":"name" + rest + "}"
  void Event(const char* ev, const std::string& rest = "", bool with_state = false) {
    // 'rest' is ready-made JSON that begins with a comma, and callers pass free text through
    // JsonString first. At 40 ms the event "play" with rest ,"clip":"x" gives
    // {"ms":40,"ev":"play","clip":"x"}.
    std::string line = "{\"ms\":" + std::to_string(clock_.Elapsed()) + ",\"ev\":\"" + ev + "\"" + rest;
    if (with_state) {
      line += ",\"state\":[";
      // The state is written as one flat array of 32-bit numbers in memory order, so a change to
      // the layout of GameState changes the traces.
      const std::int32_t* d = form->State().data();
      for (std::size_t i = 0; i < GameState::size(); ++i) {
        if (i) line += ',';
        line += std::to_string(d[i]);
      }
      line += ']';
    }
    line += "}\n";
    // A trace that cannot be written ends the run (a full disk, /dev/full).
    errno = 0;
    out_ << line;
    // A buffered stream can accept a line and fail only later, which is why Run also flushes at
    // the end and Main checks the close of its file.
    if (!out_) throw TraceWriteError{errno};
  }

 private:
  std::ostream& out_;
  const plat::HeadlessBackend& clock_;
};

// Takes the value from "--name=V" or from the next argument. In the second form i moves on to the
// value, so the caller's loop does not read it as an option. The caller has already matched the
// name with Named. "--name=" gives an empty value, which is left for the option's own check.
bool ValueFor(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value,
              std::ostream& err) {
  const std::string& a = args[i];
  if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= args.size()) {
    err << "tamoril-replay: " << name << " needs a value\n" << kUsage << "\n";
    return false;
  }
  value = args[++i];
  return true;
}

// The "=" is part of the prefix test so that a longer word is not mistaken for the option:
// "--decks" does not match "--deck".
bool Named(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------- script and arguments

std::optional<NamedKey> KeyNamed(const std::string& name) {
  namespace k = plat::keys;
  // Capital letters are refused. The key code is the character itself, and KeyName relies on this
  // to turn it back into a name.
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
    return NamedKey{std::uint32_t(name[0]), false};
  static const struct {
    const char* name;
    std::uint32_t key;
    bool shift;
  } kNames[] = {{"space", ' ', false},      {"enter", k::kEnter, false},   {"tab", k::kTab, false},
                {"shift+tab", k::kTab, true}, {"left", k::kLeft, false},   {"right", k::kRight, false},
                {"up", k::kUp, false},        {"down", k::kDown, false},   {"escape", k::kEscape, false},
                {"pad-a", k::kPadA, false},   {"pad-start", k::kPadStart, false}};
  for (const auto& n : kNames)
    if (name == n.name) return NamedKey{n.key, n.shift};
  return std::nullopt;
}

std::vector<ScriptLine> ParseScript(std::istream& in, std::vector<ScriptError>& errors) {
  // Read at most one byte more than a script may have: a script that never
  // ends (a device, a pipe) is refused without being read whole.
  std::string all(kMaxScriptBytes + 1, '\0');
  // A script shorter than the buffer ends this read with the stream in a failed state. That is the
  // normal case, so only bad() counts as an error below.
  in.read(all.data(), std::streamsize(all.size()));
  all.resize(std::size_t(in.gcount()));
  if (in.bad()) {
    errors.push_back({0, "the script cannot be read"});
    return {};
  }
  if (all.size() > kMaxScriptBytes) {
    errors.push_back({0, "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes"});
    return {};
  }
  // A last line without a newline still counts: "a\nb" has one newline and is two lines, while
  // "a\nb\n" has two newlines and is also two.
  if (std::count(all.begin(), all.end(), '\n') + (all.empty() || all.back() == '\n' ? 0 : 1) > kMaxScriptLines) {
    errors.push_back({0, "the script has more than " + std::to_string(kMaxScriptLines) + " lines"});
    return {};
  }
  std::vector<ScriptLine> lines;
  std::istringstream text_in(all);
  std::string text;
  int number = 0;
  while (std::getline(text_in, text)) {
    ++number;
    // The cut comes before any parsing, so a '#' starts a comment even inside a shot's file name.
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    if (Trim(text).empty()) continue;
    ScriptLine l;
    // Lines are counted before blank ones are skipped, so this number matches the one an editor
    // shows.
    l.line = number;
    const std::string e = ParseLine(text, l);
    if (!e.empty()) errors.push_back({number, e});
    else lines.push_back(std::move(l));
  }
  return lines;
}

// Stops at the first bad argument, after writing the reason to err. An option given twice keeps
// its last value, except --deck, which adds one deck each time in the order given.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::ostream& err) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (Named(a, "--script")) {
      if (!ValueFor(args, i, "--script", v, err)) return std::nullopt;
      o.script_file = v;
    } else if (Named(a, "--trace")) {
      if (!ValueFor(args, i, "--trace", v, err)) return std::nullopt;
      o.trace_file = v;
    } else if (Named(a, "--time-of-day")) {
      if (!ValueFor(args, i, "--time-of-day", v, err)) return std::nullopt;
      const auto ms = Whole<std::uint32_t>(v);
      // The end of the day is left out here, as 86400000 would be the next midnight. --max-ms
      // measures a length of time and does allow that value.
      if (!ms || *ms >= 86400000u) {
        err << "tamoril-replay: --time-of-day " << Quoted(v) << " is not a time of day in ms (0 to 86399999)\n";
        return std::nullopt;
      }
      o.time_of_day_ms = *ms;
    } else if (Named(a, "--deck")) {
      if (!ValueFor(args, i, "--deck", v, err)) return std::nullopt;
      std::string why;
      auto deck = cards::ParseDeckList(v, why);
      if (!deck) {
        // Only decks already accepted are in the list, so its size plus one is the position of the
        // one being refused.
        err << "tamoril-replay: --deck number " << o.decks.size() + 1 << " is not a permutation of 0 to 51: "
            << plat::Printable(why) << "\n";
        return std::nullopt;
      }
      o.decks.push_back(std::move(*deck));
    } else if (Named(a, "--max-ms")) {
      if (!ValueFor(args, i, "--max-ms", v, err)) return std::nullopt;
      const auto ms = Whole<std::uint64_t>(v);
      if (!ms || *ms > kMaxMs) {
        err << "tamoril-replay: --max-ms " << Quoted(v) << " is not a whole number from 0 to " << kMaxMs << "\n";
        return std::nullopt;
      }
      o.max_ms = *ms;
    } else if (Named(a, "--narrate")) {
      if (!ValueFor(args, i, "--narrate", v, err)) return std::nullopt;
      o.narrate_file = v;
    } else if (Named(a, "--lang")) {
      if (!ValueFor(args, i, "--lang", v, err)) return std::nullopt;
      const auto language = plat::ParseLanguage(v);
      if (!language) {
        err << "tamoril-replay: --lang " << Quoted(v) << " is not ja or en\n";
        return std::nullopt;
      }
      o.language = *language;
    } else {
      err << "tamoril-replay: unknown argument " << Quoted(a) << "\n" << kUsage << "\n";
      return std::nullopt;
    }
  }
  return o;
}

// ---------------------------------------------------------------- running

TForm1* MakeStoredForm(plat::TApplication& app, const std::function<void(TForm1&)>& prepare) {
  // Run calls a form maker with the application and 'prepare' but no language, so this one fixes
  // Japanese itself.
  return tamoril::CreateGameForm(app, plat::Language::Japanese, prepare);
}

void Run(const Options& options, const std::vector<ScriptLine>& script, std::ostream& out, const FormMaker& make,
         std::ostream& err) {
  TracingBackend backend(options.time_of_day_ms);
  plat::TApplication app(backend);
  tamoril::StartApplication(app);
  Trace trace(out, backend);
  std::deque<std::vector<std::int32_t>> decks(options.decks.begin(), options.decks.end());

  // Runs while the form is being created, because the first shuffle belongs to that creation: a
  // deck handed over afterwards would come too late for it. The trace learns the form here too, so
  // that events during start-up can already use it.
  const std::function<void(TForm1&)> prepare = [&](TForm1& f) {
    trace.form = &f;
    tamoril::DealDecks(f, decks);
    // The hook gets the value by reference but only reads it, so tracing does not change what the
    // game draws.
    f.OnRandom = [&trace](std::int32_t n, std::int32_t& v) {
      trace.Event("random", ",\"n\":" + std::to_string(n) + ",\"value\":" + std::to_string(v));
    };
  };
  // The game's own start-up: a given deck replaces the very first shuffle.
  TForm1* form = make ? make(app, prepare) : tamoril::CreateGameForm(app, options.language, prepare);
  // A maker passed in by the caller need not have called 'prepare', so the trace is given the form
  // once more.
  trace.form = form;

  backend.OnIdleReturned = [&](unsigned n) { trace.Event("idle", ",\"n\":" + std::to_string(n), true); };
  bool exposed = false;  // an expose has been dispatched and not yet repainted
  // A key is traced when it arrives, before the press it makes is traced as
  // a click.
  const plat::TApplicationWatch watch(
      app, {.watch_input =
                [&](const plat::InputEvent& e) {
                  if (e.kind == plat::InputEvent::Kind::Key) trace.Event("key", ",\"name\":" + JsonString(KeyName(e)));
                },
            .input_handled =
                [&](const plat::InputEvent& e) {
                  if (e.kind != plat::InputEvent::Kind::MouseDown) return;
                  trace.Event("click",
                              ",\"x\":" + std::to_string(e.x) + ",\"y\":" + std::to_string(e.y) + ",\"button\":\"" +
                                  ButtonName(e.button) + "\"",
                              true);
                },
            .painted =
                [&] {
                  // Once the window has been painted, a later shot has no erased area left to
                  // repair.
                  exposed = false;
                  trace.Event("paint");
                },
            .picture_shown =
                [&](const plat::TImage& img) {
                  trace.Event("show", ",\"name\":" + JsonString(img.Name) +
                                          ",\"visible\":" + (img.Visible() ? "true" : "false"));
                },
            .played = [&](const std::string& clip) { trace.Event("play", ",\"clip\":" + JsonString(clip)); }});
  // Keys, the focus and the narration, as the program has them.
  std::ofstream narration;
  // Opened before the loop starts, not at the first line, so a bad path ends the run before any
  // scripted input. The file also exists when nothing is narrated.
  if (options.narrate_file) {
    errno = 0;
    narration.open(*options.narrate_file, std::ios::binary | std::ios::trunc);
    if (!narration) throw NarrationWriteError{errno};
  }
  tamoril::Access access(options.language, [&](const std::string& line) {
    // Without --narrate the text is dropped here, but Access stays attached, so keys and focus
    // work the same with or without the option.
    if (!narration.is_open()) return;
    errno = 0;
    narration << line << "\n";
    if (!narration) throw NarrationWriteError{errno};
  });
  access.Attach(app, *form);

  // Time runs out --max-ms after the start, or else 10 s after the last
  // scripted action has happened, and never later than a day after the
  // latest `at` moment (an idle call that never comes cannot keep it going).
  std::size_t remaining = script.size();
  std::uint64_t latest_at = 0;
  for (const ScriptLine& l : script)
    if (!l.by_idle) latest_at = std::max(latest_at, l.when);
  // Guards against an idle call that never comes. With idle lines only, latest_at stays 0 and the
  // limit counts from the start.
  const std::uint64_t pending_limit = latest_at + options.pending_limit_ms;
  // A limit given by the user is final. With an empty script no action will ever call 'happened',
  // so the ten seconds are set at once. Otherwise the run starts with the long limit, which
  // 'happened' shortens.
  if (options.max_ms) backend.SetMaxMs(*options.max_ms);
  else if (remaining == 0) backend.SetMaxMs(10000);
  else backend.SetMaxMs(pending_limit);
  // Each queued action must call this exactly once, or the count misses zero and the run goes on
  // to the long limit. When the last action happens at 5000 ms, the run ends at 15000 ms, or at
  // pending_limit if that is earlier.
  auto happened = [&] {
    if (--remaining == 0 && !options.max_ms) backend.SetMaxMs(std::min(pending_limit, backend.Elapsed() + 10000));
  };

  // Each scripted expose covers the whole client area, with the size the form has now that it has
  // been created.
  const plat::TRect whole{0, 0, form->ClientWidth(), form->ClientHeight()};
  for (const ScriptLine& l : script) {
    plat::HeadlessBackend::Action a;
    const ScriptAction& act = l.action;
    switch (act.kind) {
      case ScriptAction::Kind::Click:
        a.event = plat::InputEvent{plat::InputEvent::Kind::MouseDown, act.x, act.y, act.button, {}};
        a.call = happened;
        break;
      case ScriptAction::Kind::Key: {
        plat::InputEvent e{plat::InputEvent::Kind::Key, 0, 0, plat::TMouseButton::mbLeft, {}};
        e.key = act.key;
        e.shift = act.shift;
        a.event = e;
        a.call = happened;
        break;
      }
      case ScriptAction::Kind::Expose:
        a.event = plat::InputEvent{plat::InputEvent::Kind::Expose, 0, 0, plat::TMouseButton::mbLeft, whole};
        // The lambda refers to 'happened' and 'exposed' in this function, which stay alive until
        // the loop below has returned.
        a.call = [&] {
          happened();
          exposed = true;
        };
        break;
      case ScriptAction::Kind::Close:
        a.event = plat::InputEvent{plat::InputEvent::Kind::Close, 0, 0, plat::TMouseButton::mbLeft, {}};
        a.call = happened;
        break;
      case ScriptAction::Kind::Shot:
        // A shot carries no input event, only this call. The file name is copied into it because
        // the call runs long after this pass of the loop is over.
        a.call = [&, file = act.file] {
          happened();
          // An expose earlier in this dispatch has erased the window; its
          // repaint would come once the dispatch has taken every event. The
          // shot shows the window repainted, as an expose promises.
          if (exposed && form->HasInvalid()) form->PaintInvalid();
          std::string why;
          if (!WritePng(file, form->Framebuffer().data(), form->ClientWidth(), form->ClientHeight(), why))
            throw ShotWriteError{why};
          // Reached only when the picture has been written, so each shot event in the trace stands
          // for a complete file. The name is the one in the script.
          trace.Event("shot", ",\"file\":" + JsonString(file));
        };
        break;
    }
    // Both numbers were checked against their fields when the script was read.
    if (l.by_idle) backend.AtIdle(unsigned(l.when), std::move(a));
    else backend.At(l.when, std::move(a));
  }

  if (!app.Run()) err << "tamoril-replay: the window could not be shown\n";
  trace.Event("end");
  // Destroyed by hand while the trace still exists, because the form's OnRandom hook holds a
  // reference to it. The application was declared before the trace and is destroyed after it.
  app.DestroyForm();
  errno = 0;
  if (!out.flush()) throw TraceWriteError{errno};
  // The close writes what is still buffered (a short narration, all of it).
  if (narration.is_open()) {
    errno = 0;
    narration.close();
    if (narration.fail()) throw NarrationWriteError{errno};
  }
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const FormMaker& make) {
  // Help is looked for before the arguments are parsed, so it wins wherever it stands, even next
  // to a bad argument or in the place of another option's value.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      // The text asked for must arrive: a full disk or a closed output is a failure.
      errno = 0;
      out << kUsage << "\n\n" << kHelp;
      out.flush();
      if (out) return 0;
      // Saved before writing to err, which may itself change errno.
      const int error = errno;
      err << "tamoril-replay: cannot write to standard output"
          << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
      return 1;
    }
  const auto options = ParseArguments(args, err);
  if (!options) return 2;

  std::vector<ScriptLine> script;
  if (options->script_file) {
    std::ifstream in(*options->script_file, std::ios::binary);
    if (!in) {
      err << "tamoril-replay: cannot read the script " << plat::Printable(*options->script_file) << "\n";
      return 2;
    }
    std::vector<ScriptError> errors;
    script = ParseScript(in, errors);
    for (const auto& e : errors) {
      err << plat::Printable(*options->script_file);
      if (e.line > 0) err << ":" << e.line;
      err << ": " << e.message << "\n";
    }
    if (!errors.empty()) return 2;
  }

  // Opened only once the script has been accepted, since opening empties the file: a mistake in
  // the script leaves an earlier trace as it was.
  std::ofstream file;
  if (options->trace_file) {
    file.open(*options->trace_file, std::ios::binary | std::ios::trunc);
    if (!file) {
      err << "tamoril-replay: cannot write the trace " << plat::Printable(*options->trace_file) << "\n";
      return 2;
    }
  }
  std::ostream& trace = options->trace_file ? static_cast<std::ostream&>(file) : out;
  // Worded to follow "cannot write the trace", so the same message serves for a file and for
  // standard output.
  const std::string trace_name = options->trace_file ? plat::Printable(*options->trace_file) : "to standard output";
  auto write_failed = [&](int error) {
    err << "tamoril-replay: cannot write the trace " << trace_name
        << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return 1;
  };
  try {
    Run(*options, script, trace, make, err);
  } catch (const TraceWriteError& e) {
    // The three write errors do not derive from std::exception, so the last handler would miss
    // them and each needs its own. The trace is not flushed here because its stream is what has
    // failed.
    return write_failed(e.error);
  } catch (const NarrationWriteError& e) {
    // Pushes out the events from before the failure, so the trace shows how far the run came.
    trace.flush();
    err << "tamoril-replay: cannot write the narration " << plat::Printable(*options->narrate_file)
        << (e.error ? std::string(": ") + std::strerror(e.error) : std::string()) << "\n";
    return 1;
  } catch (const ShotWriteError& e) {
    trace.flush();
    err << "tamoril-replay: " << plat::Printable(e.why) << "\n";
    return 1;
  } catch (const std::exception& e) {
    trace.flush();
    err << "tamoril-replay: " << plat::Printable(e.what()) << "\n";
    return 1;
  }
  // The close writes what is still buffered: its failure loses the trace too.
  if (options->trace_file) {
    // Closing need not set errno when it fails, so it is cleared first to keep an older error out
    // of the message.
    errno = 0;
    file.close();
    if (file.fail()) return write_failed(errno);
  }
  return 0;
}

}  // namespace replay
