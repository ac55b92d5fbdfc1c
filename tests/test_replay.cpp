// tamoril-replay: script and argument errors, the virtual clock, the trace, and
// whole rounds of the real window (the embedded store) played from a script.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "assets/store_data.h"
#include "game/Cards.h"
#include "game/TableLayout.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/store.h"
#include "png_file.h"
#include "replay.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// A file of the running test's own (the test cases may run in parallel processes).
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "tamoril_replay_" + testing::UnitTest::GetInstance()->current_test_info()->name() +
         "_" + name;
}

// An output that takes nothing (a full disk, a closed standard output).
struct FullBuffer : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Runs the tool in-process with `script` (when given) as its script file.
Outcome Replay(std::vector<std::string> args, const std::string* script = nullptr) {
  if (script) {
    const std::string path = TempPath("script.txt");
    std::ofstream(path, std::ios::binary) << *script;
    args.insert(args.begin(), {"--script", path});
  }
  std::ostringstream out, err;
  Outcome o;
  o.status = replay::Main(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}
Outcome ReplayScript(const std::string& script, std::vector<std::string> args = {}) {
  return Replay(std::move(args), &script);
}

// One line of the trace, read back.
struct Ev {
  std::uint64_t ms = 0;
  std::string ev, line;
  std::vector<std::int32_t> state;
  std::string Field(const std::string& key) const {
    const std::string k = "\"" + key + "\":";
    const auto p = line.find(k);
    if (p == std::string::npos) return "";
    auto b = p + k.size();
    auto e = line.find_first_of(",}", b);
    std::string v = line.substr(b, e - b);
    if (!v.empty() && v.front() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  int Int(const std::string& key) const { return std::stoi(Field(key)); }
  std::int32_t At(std::size_t i) const { return state.at(i); }
};

std::vector<Ev> Parse(const std::string& trace) {
  std::vector<Ev> evs;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    Ev e;
    e.line = line;
    EXPECT_EQ(line.rfind("{\"ms\":", 0), 0u) << line;
    EXPECT_EQ(line.back(), '}') << line;
    e.ms = std::stoull(e.Field("ms"));
    e.ev = e.Field("ev");
    if (const auto p = line.find("\"state\":["); p != std::string::npos) {
      std::istringstream s(line.substr(p + 9, line.find(']', p) - p - 9));
      std::string n;
      while (std::getline(s, n, ',')) e.state.push_back(std::stoi(n));
      EXPECT_EQ(e.state.size(), 100u) << line;
    }
    evs.push_back(std::move(e));
  }
  return evs;
}

std::vector<Ev> Only(const std::vector<Ev>& evs, const std::string& kind) {
  std::vector<Ev> r;
  std::copy_if(evs.begin(), evs.end(), std::back_inserter(r), [&](const Ev& e) { return e.ev == kind; });
  return r;
}

const Ev* FindIdle(const std::vector<Ev>& evs, int n) {
  for (auto& e : evs)
    if (e.ev == "idle" && e.Int("n") == n) return &e;
  return nullptr;
}

std::string DeckList(const std::vector<std::int32_t>& d) {
  std::string s;
  for (auto c : d) {
    if (!s.empty()) s += ',';
    s += std::to_string(c);
  }
  return s;
}

std::vector<std::int32_t> ReversedDeck() {
  std::vector<std::int32_t> d(52);
  std::iota(d.rbegin(), d.rend(), 0);
  return d;
}

// Index of the game state elements the tests read.
constexpr std::size_t kPhase = 62, kNextCard = 73, kCpuCoins = 77, kCpuBet = 78, kPlayerCoins = 79,
                      kPlayerBet = 80;

// A PNG file read back as 0x00RRGGBB words.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t At(int x, int y) const { return px[std::size_t(y) * w + x]; }
};
Picture ReadPng(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return p;
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return p;
  p.w = int(img.width);
  p.h = int(img.height);
  for (std::size_t i = 0; i < buf.size(); i += 3) p.px.push_back(buf[i] << 16 | buf[i + 1] << 8 | buf[i + 2]);
  return p;
}

// Framebuffer words of the game's colours.
constexpr std::uint32_t kWindowColour = plat::ToPixel(layout::kWindowColour),
                        kTitleColour = plat::ToPixel(layout::kTitleColour),
                        kFaceFrame = plat::ToPixel(layout::kFaceBoxFrame);

bool Uniform(const Picture& p, int x0, int y0, int x1, int y1, std::uint32_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (p.At(x, y) != c) return false;
  return true;
}

// One round, kept cards, showdown, next round: the times leave every animation
// time to finish (a deal is 34 ticks of about 51 ms, a showdown 44).
std::string RoundScript(const std::string& result_shot) {
  return "# one round\n"
         "at 1000 click 300 300        # the title: deal\n"
         "at 4000 click 440 410        # keep all five cards (ante)\n"
         "at 5000 click 500 410 right  # showdown\n"
         "at 9000 shot " + result_shot + "\n"
         "at 9500 click 440 410        # next round\n"
         "at 12000 close\n";
}

}  // namespace

// ---------------------------------------------------------------- errors

TEST(ReplayScript, MalformedLinesAreReportedWithTheirNumbersAndNothingRuns) {
  struct Case {
    const char* script;
    int line;
    const char* says;
  } cases[] = {
      {"at 10 click 1 2\nat 20 wave\n", 2, "unknown action 'wave'"},
      {"# comment\n\nat\n", 3, "missing the time"},
      {"at 1.5 close\n", 1, "'1.5' is not a whole number"},
      {"at -3 close\n", 1, "'-3' is not a whole number"},
      {"at 10\n", 1, "missing the action"},
      {"idle x click 1 2\n", 1, "'x' is not a whole number"},
      {"idle 0 close\n", 1, "count from 1"},
      {"at 10 click 5\n", 1, "click needs X and Y"},
      {"at 10 click 5 y\n", 1, "click Y 'y'"},
      {"at 10 click 5 6 double\n", 1, "unknown button 'double'"},
      {"at 10 click 5 6 left 7\n", 1, "unexpected '7'"},
      {"at 10 expose now\n", 1, "unexpected 'now'"},
      {"at 10 key\n", 1, "key needs a NAME"},
      {"at 10 key Enter\n", 1, "unknown key 'Enter'"},  // names are lower case, as listed
      {"at 10 key xy\n", 1, "unknown key 'xy'"},
      {"at 10 key shift+x\n", 1, "unknown key 'shift+x'"},
      {"at 10 key enter now\n", 1, "unexpected 'now'"},
      {"at 10 shot\n", 1, "shot needs a file name"},
      {"at 10 shot # no name\n", 1, "shot needs a file name"},
      {"when 10 close\n", 1, "not 'when'"},
      {"at 99999999999999999999999 close\n", 1, "not a whole number"},
      // Numbers that do not fit their field are refused, not clamped.
      // Times beyond a day of virtual time: the replay would run for minutes and
      // write gigabytes of trace.
      {"at 86400001 close\n", 1, "the time MS '86400001' is not a whole number from 0 to 86400000"},
      {"at 2147483648 click 1 1\n", 1, "is not a whole number from 0 to 86400000"},
      {"at 4294967296 close\n", 1, "is not a whole number from 0 to 86400000"},
      {"at 18446744073709551615 click 1 1\n", 1, "is not a whole number from 0 to 86400000"},
      {"idle 4294967296 click 1 1\n", 1, "the idle call number N '4294967296' is not a whole number from 1 to 4294967295"},
      {"at 10 click 2147483648 1\n", 1, "click X '2147483648' is not a whole number that fits 32 bits"},
      {"at 10 click 1 -2147483649\n", 1, "click Y '-2147483649'"},
  };
  for (const auto& c : cases) {
    const Outcome o = ReplayScript(c.script);
    EXPECT_EQ(o.status, 2) << c.script;
    EXPECT_NE(o.err.find("script.txt:" + std::to_string(c.line) + ": "), std::string::npos) << c.script << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.script << o.err;
    EXPECT_EQ(o.out, "") << "nothing ran for " << c.script;
  }
  // The last moment of the day is still a time.
  std::istringstream last("at 86400000 close\n");
  std::vector<replay::ScriptError> last_errors;
  EXPECT_EQ(replay::ParseScript(last, last_errors).size(), 1u);
  EXPECT_TRUE(last_errors.empty());
  // Every bad line is reported, not only the first.
  const Outcome o = ReplayScript("at 1 click 2 3\nat x close\nidle 2 close\nidle 1 jump\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("script.txt:2:"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("script.txt:4:"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("script.txt:1:"), std::string::npos) << o.err;
}

// An error shows at most 80 characters of what it quotes, with control bytes
// and bytes that are no UTF-8 escaped, so the terminal shows what was there.
TEST(ReplayScript, ErrorsQuoteAShortAndHarmlessPartOfTheLine) {
  struct Case {
    std::string line;
    std::string says;
  } cases[] = {
      {"at 10 w\x1b[2Jave\n", "unknown action 'w\\x1b[2Jave'"},
      {"at 10 click 1 \x07\x7f\n", "click Y '\\x07\\x7f'"},
      {"at 10 click 1 2 \xff\xfe\n", "unknown button '\\xff\\xfe'"},
      {"at 10 click 1 2 \xc3\xa9t\xc3\xa9\n", "unknown button '\xc3\xa9t\xc3\xa9'"},  // UTF-8 stays as it is
      {std::string("at 10 x\0y\n", 10), "unknown action 'x\\x00y'"},
      {"at 10 " + std::string(5000, 'z') + "\n", "unknown action '" + std::string(80, 'z') + "...'"},
      {"at 10 " + std::string(79, 'z') + "\x01\x02\n", "unknown action '" + std::string(79, 'z') + "\\x01...'"},
  };
  for (const auto& c : cases) {
    const Outcome o = ReplayScript(c.line);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    for (unsigned char ch : o.err) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << "a raw control byte " << int(ch);
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    const auto message = o.err.find("script.txt:1: ");
    ASSERT_NE(message, std::string::npos) << o.err;
    EXPECT_LT(o.err.size() - message, 180u) << "one short line: " << o.err;
  }
}

// A script over 1 MB or 100,000 lines is refused as a whole before anything
// runs, and one that never ends is not read whole.
TEST(ReplayScript, ScriptsOverTheLimitsAreRefused) {
  const std::string line = "idle 1 expose\n";
  const std::string at_bytes = std::string((1u << 20) - 13, '#') + "\nidle 1 close";  // exactly 1 MB
  struct Case {
    std::string script;
    int status;
    const char* says;
  } cases[] = {
      {at_bytes, 0, ""},
      {at_bytes + "\n", 2, "script.txt: the script is longer than 1048576 bytes"},
      {[&] { std::string t; for (int i = 0; i < 100000; ++i) t += "#\n"; return t; }(), 0, ""},
      {[&] { std::string t; for (int i = 0; i < 100000; ++i) t += "#\n"; return t + "#"; }(), 2,
       "script.txt: the script has more than 100000 lines"},
  };
  for (const auto& c : cases) {
    const Outcome o = ReplayScript(c.script, {"--max-ms", "0"});
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    if (c.status == 2) {
      EXPECT_EQ(o.out, "");
    }
  }
  const Outcome endless = Replay({"--script", "/dev/zero"});
  EXPECT_EQ(endless.status, 2);
  EXPECT_NE(endless.err.find("/dev/zero: the script is longer than 1048576 bytes"), std::string::npos) << endless.err;
}

TEST(ReplayScript, ReadsActionsButtonsCommentsAndFileNames) {
  std::istringstream in(
      "# title\n"
      "  at 0 click 10 20\t# left by default\n"
      "idle 3 click -5 7 middle\n"
      "\n"
      "at 250 shot my shots/a.png  # a name with a space\n"
      "at 250 expose\n"
      "idle 12 close\n");
  std::vector<replay::ScriptError> errors;
  const auto lines = replay::ParseScript(in, errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(lines.size(), 5u);
  using K = replay::ScriptAction::Kind;
  EXPECT_FALSE(lines[0].by_idle);
  EXPECT_EQ(lines[0].when, 0u);
  EXPECT_EQ(lines[0].action.kind, K::Click);
  EXPECT_EQ(lines[0].action.button, plat::TMouseButton::mbLeft);
  EXPECT_EQ(lines[0].line, 2);
  EXPECT_TRUE(lines[1].by_idle);
  EXPECT_EQ(lines[1].when, 3u);
  EXPECT_EQ(lines[1].action.x, -5);
  EXPECT_EQ(lines[1].action.y, 7);
  EXPECT_EQ(lines[1].action.button, plat::TMouseButton::mbMiddle);
  EXPECT_EQ(lines[2].action.kind, K::Shot);
  EXPECT_EQ(lines[2].action.file, "my shots/a.png");
  EXPECT_EQ(lines[3].action.kind, K::Expose);
  EXPECT_EQ(lines[4].action.kind, K::Close);
  EXPECT_EQ(lines[4].line, 7);
}

TEST(ReplayArguments, BadArgumentsStopBeforeAnythingRuns) {
  auto deck = ReversedDeck();
  auto short_deck = deck;
  short_deck.pop_back();
  auto twice = deck;
  twice[0] = twice[1];
  auto out_of_range = deck;
  out_of_range[0] = 52;
  const std::vector<std::vector<std::string>> cases = {
      {"--script", TempPath("does-not-exist.txt")},
      {"--deck", DeckList(short_deck)},
      {"--deck", DeckList(deck), "--deck", DeckList(twice)},
      {"--deck", DeckList(out_of_range)},
      {"--deck", DeckList(deck) + ",x"},
      {"--time-of-day", "86400000"},
      {"--time-of-day", "noon"},
      {"--max-ms", "-1"},
      {"--max-ms"},
      // A limit that does not fit (plus one wrapped it to 0: a run without end).
      {"--max-ms", "18446744073709551615"},
      {"--max-ms", "4294967296"},
      {"--max-ms", "86400001"},
      {"--speed", "2"},
      {"--lang", "fr"},
      {"--lang", "EN"},
      {"--lang"},
  };
  for (const auto& args : cases) {
    const Outcome o = Replay(args);
    EXPECT_EQ(o.status, 2) << args[0];
    EXPECT_EQ(o.out, "") << args[0];
    EXPECT_NE(o.err, "") << args[0];
  }
  const Outcome o = Replay({"--deck", DeckList(deck), "--deck=" + DeckList(twice)});
  EXPECT_NE(o.err.find("--deck number 2"), std::string::npos) << o.err;
}

// ---------------------------------------------------------------- the virtual clock

// The first idle call shows the title: waits of 100 and 160 ms (readings 0 to 101
// and 101 to 262), then the blink wait of 800 ms from 262, which ends at the
// first reading past 1062, that is 1063.
TEST(ReplayTime, AnActionHappensAtTheFirstDispatchAtOrPastItsMoment) {
  {
    // Due exactly one past the end of the blink wait: still inside it, so the
    // same idle call goes on into the round (a 50 ms frame wait: 1063 to 1114).
    const auto evs = Parse(ReplayScript("at 1063 click 300 300\nat 1063 close\n").out);
    const auto clicks = Only(evs, "click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].ms, 1063u);
    EXPECT_EQ(clicks[0].At(kPhase), 2);
    const Ev* idle1 = FindIdle(evs, 1);
    ASSERT_NE(idle1, nullptr);
    EXPECT_EQ(idle1->ms, 1114u);
    EXPECT_EQ(idle1->At(kPhase), 2);
  }
  {
    // One millisecond later: the first idle call has returned on the title.
    const auto evs = Parse(ReplayScript("at 1064 click 300 300\nat 1064 close\n").out);
    const Ev* idle1 = FindIdle(evs, 1);
    ASSERT_NE(idle1, nullptr);
    EXPECT_EQ(idle1->ms, 1063u);
    EXPECT_EQ(idle1->At(kPhase), 1);
    const auto clicks = Only(evs, "click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].ms, 1064u) << "the wait blocked until the action's moment";
  }
  {
    // Inside the logo waits: the reading is the action's moment, not a wait's end.
    const auto evs = Parse(ReplayScript("at 150 click 300 300 right\nat 150 close\n").out);
    const auto clicks = Only(evs, "click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].ms, 150u);
    EXPECT_EQ(clicks[0].Field("button"), "right");
  }
}

TEST(ReplayTime, AnIdleActionHappensInTheFirstWaitOfItsCall) {
  // Idle call 2 runs from 1063 to 1864; call 3 starts its blink wait at 1864, where
  // the click starts a round: the blink wait ends at 2665, the frame wait at 2716.
  const auto evs = Parse(ReplayScript("idle 3 click 300 300\nidle 3 shot " + TempPath("idle3.png") + "\n").out);
  std::vector<std::string> order;
  for (auto& e : evs)
    if (e.ev == "click" || e.ev == "shot" || (e.ev == "idle" && e.Int("n") <= 3))
      order.push_back(e.ev + (e.ev == "idle" ? e.Field("n") : "") + "@" + std::to_string(e.ms));
  EXPECT_EQ(order, (std::vector<std::string>{"idle1@1063", "idle2@1864", "click@1864", "shot@1864", "idle3@2716"}));
}

TEST(ReplayTime, TheReplayEndsAtCloseOrWhenTimeRunsOut) {
  struct Case {
    std::string script;
    std::vector<std::string> args;
    std::uint64_t end_after, end_by;  // end in (after, by]
  } cases[] = {
      // A close during the blink wait: the wait and the idle call finish first.
      {"at 500 close\n", {}, 1062, 1063},
      // Without a script: 10 s, then the running blink wait ends.
      {"", {}, 10000, 10000 + 801},
      // 10 s after the last action; the game is in its 50 ms frame ticks by then.
      {"at 1000 click 300 300\n", {}, 11000, 11000 + 52},
      // --max-ms counts from the start, whatever the script still holds.
      {"at 1000 click 300 300\nat 60000 close\n", {"--max-ms", "3000"}, 3000, 3000 + 52},
  };
  for (const auto& c : cases) {
    const Outcome o = ReplayScript(c.script, c.args);
    ASSERT_EQ(o.status, 0) << o.err;
    const auto evs = Parse(o.out);
    ASSERT_FALSE(evs.empty());
    EXPECT_EQ(evs.back().ev, "end");
    EXPECT_EQ(Only(evs, "end").size(), 1u);
    EXPECT_GT(evs.back().ms, c.end_after) << c.script;
    EXPECT_LE(evs.back().ms, c.end_by) << c.script;
    for (std::size_t i = 1; i < evs.size(); ++i) EXPECT_LE(evs[i - 1].ms, evs[i].ms) << "the counter never goes back";
  }
}

// An action that would never come (an idle call far away) does not keep the
// replay running: without --max-ms it ends a fixed time after the latest `at`
// moment (a day; shortened here), with --max-ms at that limit.
TEST(ReplayTime, APendingActionThatNeverComesDoesNotKeepTheRunGoing) {
  std::vector<replay::ScriptError> errors;
  std::istringstream in("at 1000 click 300 300\nidle 4294967295 close\n");
  const auto script = replay::ParseScript(in, errors);
  ASSERT_TRUE(errors.empty());
  replay::Options options;
  options.pending_limit_ms = 20000;
  std::ostringstream out, err;
  replay::Run(options, script, out, replay::MakeStoredForm, err);
  auto evs = Parse(out.str());
  ASSERT_FALSE(evs.empty());
  EXPECT_EQ(evs.back().ev, "end");
  EXPECT_GT(evs.back().ms, 1000u + 20000u);
  EXPECT_LE(evs.back().ms, 1000u + 20000u + 52u);

  // A limit at the very end of the clock's range: the moment past it does not
  // wrap to 0 (which held the clock still for ever).
  plat::HeadlessBackend backend;
  backend.SetMaxMs(UINT64_MAX);
  backend.WaitEvent(100);
  EXPECT_EQ(backend.Elapsed(), 100u);
}

// A trace that cannot be written (a full disk; /dev/full) ends the run with one
// line and status 1, whether the write fails during the run or only when the
// file is closed; the same for standard output.
TEST(ReplayTrace, AFailedWriteEndsTheRunWithOneLineAndStatus1) {
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> args;
  } cases[] = {
      {"fails during the run", "at 1000 click 300 300\nat 60000 close\n", {}},
      {"fails at the close", "", {"--max-ms", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--trace", "/dev/full"});
    const Outcome o = ReplayScript(c.script, args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind("tamoril-replay: cannot write the trace /dev/full", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  // Standard output that takes nothing.
  FullBuffer full_buffer;
  std::ostream full(&full_buffer);
  std::ostringstream err;
  EXPECT_EQ(replay::Main({"--max-ms", "0"}, full, err), 1);
  EXPECT_EQ(err.str(), "tamoril-replay: cannot write the trace to standard output\n");
}

// A narration that cannot be written (a full disk, a folder that does not
// exist) is a lost output as the trace's is: one line naming the file and the
// reason, and status 1.
TEST(ReplayNarration, ANarrationThatCannotBeWrittenIsAFailure) {
  struct Case {
    const char* what;
    std::string file;
    const char* says;
  } cases[] = {
      {"a folder that does not exist", "/nonexistent/narration.txt",
       "tamoril-replay: cannot write the narration /nonexistent/narration.txt: No such file or directory\n"},
      {"a full disk", "/dev/full", "tamoril-replay: cannot write the narration /dev/full: No space left on device\n"},
      {"control bytes in the name", "/nonexistent/\x1b[2J", "tamoril-replay: cannot write the narration "
                                                            "/nonexistent/\\x1b[2J: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file == "/dev/full" && !std::ifstream("/dev/full")) continue;
    const Outcome o = ReplayScript("at 1000 key space\nat 2000 close\n", {"--narrate", c.file});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.says);
  }
  // The same narration into a file that takes it: the whole of it, status 0.
  const std::string file = TempPath("narration.txt");
  const Outcome o = ReplayScript("at 1000 key space\nat 2000 close\n", {"--narrate", file});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  std::ifstream in(file, std::ios::binary);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(said.back(), '\n');
}

// What the messages quote from the arguments reaches the terminal as \xHH
// where it holds control bytes or bytes that are not UTF-8.
TEST(ReplayArguments, MessagesShowControlBytesEscaped) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--lang", "\x1b[2J"}, "--lang '\\x1b[2J' is not ja or en"},
      {{"--script", "/x\x1b[2J\xff"}, "cannot read the script /x\\x1b[2J\\xff"},
      {{"--trace", "/nonexistent/\a"}, "cannot write the trace /nonexistent/\\x07"},
      {{"--bogus\x1b"}, "unknown argument '--bogus\\x1b'"},
  };
  for (const auto& c : cases) {
    const Outcome o = Replay(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(std::count_if(o.err.begin(), o.err.end(), [](char ch) { return ch != '\n' && (ch & 0xE0) == 0; }), 0)
        << o.err;
  }
}

// The help asked for must arrive: an output that takes nothing is a failure.
TEST(ReplayArguments, HelpThatCannotBeWrittenIsAFailure) {
  FullBuffer full_buffer;
  std::ostream full(&full_buffer);
  std::ostringstream err;
  EXPECT_EQ(replay::Main({"--help"}, full, err), 1);
  const std::string said = err.str();
  EXPECT_EQ(said.rfind("tamoril-replay: cannot write to standard output", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  std::ostringstream out, no_err;
  EXPECT_EQ(replay::Main({"--help"}, out, no_err), 0);
  EXPECT_EQ(out.str().rfind("usage: tamoril-replay", 0), 0u);
}

// A shot that cannot be written is a failure as the trace's is: one line,
// status 1, and the trace (to standard output here) records no such shot.
TEST(ReplayShot, AShotThatCannotBeWrittenEndsTheRunWithOneLineAndStatus1) {
  const std::string folder = TempPath("folder");
  std::filesystem::create_directories(folder);
  std::vector<std::string> places = {"/nonexistent/d/x.png", folder, std::string(5000, 'x') + ".png"};
  if (std::ifstream("/dev/full")) places.push_back("/dev/full");
  for (const std::string& place : places) {
    SCOPED_TRACE(place.substr(0, 40));
    const Outcome o = ReplayScript("at 100 shot " + place + "\nat 200 close\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind("tamoril-replay: cannot write ", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_LT(o.err.size(), 200u) << "quotes the name whole";
    EXPECT_TRUE(Only(Parse(o.out), "shot").empty()) << o.out;
    EXPECT_TRUE(Only(Parse(o.out), "end").empty()) << "the run went on";
  }
}

// The clock itself, where the game cannot reach the case on its own.
TEST(ReplayTime, SleepingJumpsToTheNextTimedActionWakesForIdleOnesAndEndsWithNone) {
  using plat::HeadlessBackend;
  std::vector<std::string> order;
  auto note = [&](std::string s) { return HeadlessBackend::Action{std::nullopt, [&order, s] { order.push_back(s); }}; };
  plat::InputEvent e;

  HeadlessBackend b;
  b.At(700, note("at700"));
  EXPECT_TRUE(b.WaitEvent(std::nullopt));
  EXPECT_EQ(b.Elapsed(), 700u) << "asleep, the counter jumps to the next timed action";
  EXPECT_FALSE(b.PollEvent(e));
  EXPECT_EQ(order, std::vector<std::string>{"at700"});

  b.AtIdle(4, note("idle4"));
  b.SetMaxMs(5000);
  EXPECT_TRUE(b.WaitEvent(std::nullopt)) << "only an idle action left: wake at once";
  EXPECT_EQ(b.Elapsed(), 700u);
  b.IdleCall(4, true);
  b.IdleCall(4, false);
  EXPECT_FALSE(b.PollEvent(e));
  EXPECT_FALSE(b.WaitEvent(std::nullopt)) << "nothing scripted left: the replay ends";
  EXPECT_EQ(b.Elapsed(), 700u) << "without running on to the time limit";

  // Idle actions come before timed ones that are due at the same dispatch.
  HeadlessBackend c;
  c.At(10, note("at10"));
  c.AtIdle(1, note("idle1"));
  EXPECT_TRUE(c.WaitEvent(20u));
  EXPECT_EQ(c.Elapsed(), 10u) << "a wait blocks until the next timed action";
  c.IdleCall(1, true);
  EXPECT_FALSE(c.PollEvent(e));
  EXPECT_EQ(order, (std::vector<std::string>{"at700", "idle4", "idle1", "at10"}));

  // A timed action far ahead of the time limit: asleep, the counter stops just past the limit.
  HeadlessBackend d;
  d.SetMaxMs(300);
  d.At(9000, note("late"));
  EXPECT_TRUE(d.WaitEvent(std::nullopt));
  EXPECT_EQ(d.Elapsed(), 301u);
  ASSERT_TRUE(d.PollEvent(e));
  EXPECT_EQ(e.kind, plat::InputEvent::Kind::Close);
}

// ---------------------------------------------------------------- traces of real games

// Our PNG encoder, read back by libpng: flat runs (matched to the left and
// above), noise (literals only), stripes that break runs at every pixel, and
// sizes down to a single pixel.
TEST(ReplayShot, PngFilesReadBackAsTheSamePixels) {
  struct Case {
    const char* name;
    int w, h;
    std::uint32_t (*pixel)(int x, int y);
  };
  const Case cases[] = {
      {"flat window colour", layout::kClientWidth, layout::kClientHeight, [](int, int) { return kWindowColour; }},
      {"noise", 97, 31, [](int x, int y) { return std::uint32_t(x * 2654435761u ^ y * 40503u) & 0xFFFFFFu; }},
      {"columns", 300, 20, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0x000000u; }},
      {"rows", 20, 300, [](int, int y) { return std::uint32_t(y) * 0x010203u & 0xFFFFFFu; }},
      {"one pixel", 1, 1, [](int, int) { return 0x123456u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> px;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) px.push_back(c.pixel(x, y));
    const std::string path = TempPath("encoded.png");
    std::string why;
    ASSERT_TRUE(replay::WritePng(path, px.data(), c.w, c.h, why)) << why;
    const Picture back = ReadPng(path);
    ASSERT_EQ(back.w, c.w);
    ASSERT_EQ(back.h, c.h);
    EXPECT_EQ(back.px, px);
  }
}

TEST(ReplayTrace, TheSameScriptDeckAndTimeOfDayGiveTheSameBytes) {
  const std::string script = RoundScript(TempPath("same.png"));
  const std::vector<std::string> args = {"--time-of-day", "45296789", "--deck", DeckList(ReversedDeck())};
  const Outcome a = ReplayScript(script, args), b = ReplayScript(script, args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_GT(a.out.size(), 10000u);
  EXPECT_TRUE(a.out == b.out) << "two runs differ";
  // The time of day seeds the later shuffles: another time, another trace.
  const Outcome c = ReplayScript(script, {"--time-of-day", "45296790", "--deck", DeckList(ReversedDeck())});
  EXPECT_NE(a.out, c.out);
}

TEST(ReplayTrace, DecksReplaceTheShufflesInOrderWithoutReseedOrDraw) {
  std::vector<std::int32_t> first = ReversedDeck(), second(52);
  std::iota(second.begin(), second.end(), 0);
  std::swap(second[3], second[40]);
  const std::string script = RoundScript(TempPath("deck.png"));

  // Two decks: the window's first shuffle and the one of the next round.
  auto evs = Parse(ReplayScript(script, {"--time-of-day", "1000", "--deck", DeckList(first), "--deck",
                                         DeckList(second)}).out);
  auto clicks = Only(evs, "click");
  ASSERT_EQ(clicks.size(), 4u);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), clicks[0].state.begin())) << "the title click sees the deck";
  EXPECT_EQ(clicks[0].At(kNextCard), 9);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), clicks[3].state.begin())) << "the next round's deck";
  EXPECT_EQ(clicks[3].At(kNextCard), 9);

  // No reseed and no draw: the title's draws are the generator's first numbers from seed 0.
  plat::TRandom fresh;
  for (const Ev& r : Only(evs, "random")) {
    if (r.ms >= clicks[0].ms) break;
    EXPECT_EQ(r.Int("value"), fresh.Random(r.Int("n"))) << r.line;
  }

  // One deck: the next round's shuffle runs as usual, seeded by the time of day then.
  evs = Parse(ReplayScript(script, {"--time-of-day", "1000", "--deck", DeckList(first)}).out);
  clicks = Only(evs, "click");
  ASSERT_EQ(clicks.size(), 4u);
  std::int32_t expected[52];
  plat::TRandom seeded;
  seeded.Randomize(std::uint32_t(1000 + clicks[3].ms));
  cards::Shuffle(expected, [&](std::int32_t n) { return seeded.Random(n); });
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), clicks[3].state.begin()));
}

TEST(ReplayTrace, AScriptedRoundOnTheRealWindow) {
  const std::string title_shot = TempPath("title.png"), deal_shot = TempPath("expose.png"),
                    result_shot = TempPath("result.png");
  std::filesystem::remove(result_shot);
  const std::string script = "at 700 shot " + title_shot +
                             "\n"
                             "at 1500 expose  # during the deal: only the window colour comes back\n"
                             "at 1501 shot " + deal_shot + "\n" + RoundScript(result_shot);
  const Outcome o = ReplayScript(script, {"--time-of-day", "3600000"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const auto evs = Parse(o.out);

  // The phases the idle calls saw, in order (repeats dropped).
  std::vector<int> phases;
  for (const Ev& e : Only(evs, "idle"))
    if (phases.empty() || phases.back() != e.At(kPhase)) phases.push_back(e.At(kPhase));
  EXPECT_EQ(phases, (std::vector<int>{2, 3, 4, 5, 2, 3})) << "the title click came inside the first idle call";

  // Coins: 20 in all once the game has started, none negative.
  for (const Ev& e : evs) {
    if (e.state.empty() || e.At(kPhase) < 2) continue;
    EXPECT_EQ(e.At(kCpuCoins) + e.At(kCpuBet) + e.At(kPlayerCoins) + e.At(kPlayerBet), 20) << e.line;
  }
  std::vector<std::string> clips;
  for (const Ev& e : Only(evs, "play")) clips.push_back(e.Field("clip"));
  for (const char* c : {"W_haifu", "W_bet", "W_shoubu"})
    EXPECT_NE(std::find(clips.begin(), clips.end(), c), clips.end()) << c;
  EXPECT_EQ(std::count_if(clips.begin(), clips.end(),
                          [](const std::string& c) { return c.rfind("W_win", 0) == 0 || c.rfind("W_los", 0) == 0; }),
            1);
  EXPECT_EQ(Only(evs, "paint").size(), 2u) << "the first show and the expose";
  EXPECT_EQ(Only(evs, "shot").size(), 3u);

  const Picture title = ReadPng(title_shot);
  ASSERT_EQ(title.w, layout::kClientWidth);
  ASSERT_EQ(title.h, layout::kClientHeight);
  EXPECT_TRUE(Uniform(title, 40, 80, 162, 117, kTitleColour) || Uniform(title, 500, 200, 622, 237, kTitleColour))
      << "one prompt place shows the bare title";

  const Picture dealing = ReadPng(deal_shot);
  ASSERT_EQ(dealing.w, layout::kClientWidth);
  EXPECT_TRUE(Uniform(dealing, 0, 0, 631, 452, kWindowColour)) << "a repaint during the deal draws nothing";

  const Picture result = ReadPng(result_shot);
  ASSERT_EQ(result.w, layout::kClientWidth);
  EXPECT_EQ(result.At(61, 176), kFaceFrame);
  EXPECT_EQ(result.At(5, 445), kWindowColour);
  EXPECT_NE(result.At(300, 105), kWindowColour) << "the opponent's cards are shown";
}

// An expose and a shot due at the same dispatch: the shot shows the window
// erased and repainted (during the deal the repaint draws nothing, so the face
// box that the title click drew is gone), and the repaint comes before it.
TEST(ReplayShot, AShotAtTheDispatchOfAnExposeShowsTheRepaintedWindow) {
  const std::string shot = TempPath("exposed.png"), result_shot = TempPath("result.png");
  const std::string script = "at 1500 expose\nat 1500 shot " + shot + "\n" + RoundScript(result_shot);
  const Outcome o = ReplayScript(script, {"--time-of-day", "3600000"});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto evs = Parse(o.out);
  std::vector<std::string> order;
  for (const Ev& e : evs)
    if (e.ev == "paint" || e.ev == "shot") order.push_back(e.ev);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[1], "paint") << "the expose's repaint";
  EXPECT_EQ(order[2], "shot");
  const Picture exposed = ReadPng(shot);
  ASSERT_EQ(exposed.w, layout::kClientWidth);
  EXPECT_TRUE(Uniform(exposed, 0, 0, 631, 452, kWindowColour));
}

// Folding every round hands the opponent one coin a round: after ten rounds the
// game is lost, the loss picture shows, and the window sleeps.
TEST(ReplayTrace, AGameFoldedToItsEndShowsTheLossPictureAndSleeps) {
  std::string folds = "at 1000 click 300 300\n";
  for (int t = 2000; t <= 31000; t += 500)  // keep the cards, then fold, at once
    folds += "at " + std::to_string(t) + " click 440 410\nat " + std::to_string(t) + " click 580 410\n";

  // Nothing scripted after the game is over: the replay ends as the window falls asleep.
  auto evs = Parse(ReplayScript(folds).out);
  const auto shows = Only(evs, "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].Field("name"), "Image1");
  EXPECT_EQ(shows[0].Field("visible"), "true");
  const auto idles = Only(evs, "idle");
  ASSERT_FALSE(idles.empty());
  EXPECT_EQ(idles.back().At(kPhase), 8);
  EXPECT_EQ(idles.back().At(kPlayerCoins), 0);
  EXPECT_EQ(evs.back().ev, "end");
  EXPECT_EQ(evs.back().ms, idles.back().ms) << "ended at once, not 10 s after the last action";

  // A press much later: the sleeping window wakes only for it, and the end
  // picture goes.
  evs = Parse(ReplayScript(folds + "at 90000 click 5 5 middle\n").out);
  const Ev* asleep = nullptr;
  for (const Ev& e : evs)
    if (e.ev == "idle" && e.At(kPhase) == 8) {
      asleep = &e;
      break;
    }
  ASSERT_NE(asleep, nullptr);
  const Ev* after = nullptr;
  for (const Ev& e : evs)
    if (e.ev != "idle" && e.ev != "play" && e.ms > asleep->ms) {
      after = &e;
      break;
    }
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->ms, 90000u) << "asleep, the counter jumped to the press: " << after->line;
  EXPECT_EQ(after->ev, "show");
  EXPECT_EQ(after->Field("visible"), "false");
  for (const Ev& e : evs) {
    if (e.ev == "idle" && e.ms > asleep->ms) {
      EXPECT_GE(e.ms, 90000u) << "no idle call while asleep";
    }
  }
}

// ---------------------------------------------------------------- the English edition

namespace {

// The bitmap of strip `name` in a store.
plat::TBitmap StripOf(const std::uint8_t* store, std::size_t size, const std::string& name) {
  const plat::StoreObject root = plat::ParseStore(store, size);
  plat::TBitmap bmp;
  for (const auto& c : root.children)
    if (c.name == name)
      for (const auto& [prop, value] : c.properties)
        if (prop == "Bitmap.Data") bmp.LoadFromBmp(value.AsBytes().data() + 4, value.AsBytes().size() - 4);
  return bmp;
}

// Whether the shot shows frame `index` (frames `w` wide) of `strip` at (x, y).
bool ShowsFrame(const Picture& shot, int x, int y, const plat::TBitmap& strip, int w, int index) {
  if (strip.Empty()) return false;
  for (int j = 0; j < strip.Height(); ++j)
    for (int i = 0; i < w; ++i)
      if (shot.At(x + i, y + j) != (strip.Pixel(index * w + i, j) & 0xFFFFFF)) return false;
  return true;
}

}  // namespace

// The same round in both languages: the same game, event for event, and on the
// result screen the name plates and the next-round button of each edition.
TEST(ReplayLanguage, EnglishShowsItsOwnLetteringAndPlaysTheSameGame) {
  const std::string shot = TempPath("result.png");
  const std::string script = RoundScript(shot);
  const Outcome japanese = ReplayScript(script, {"--time-of-day", "3600000"});
  ASSERT_EQ(japanese.status, 0) << japanese.err;
  const Picture ja = ReadPng(shot);
  const Outcome english = ReplayScript(script, {"--time-of-day", "3600000", "--lang", "en"});
  ASSERT_EQ(english.status, 0) << english.err;
  const Picture en = ReadPng(shot);
  ASSERT_EQ(ja.w, layout::kClientWidth);
  ASSERT_EQ(en.w, layout::kClientWidth);

  EXPECT_EQ(english.out, japanese.out) << "the trace, state blocks included, is the same";
  const auto idles = Only(Parse(english.out), "idle");
  ASSERT_FALSE(idles.empty());

  const auto* main = tamoril::StoreData();
  const auto main_size = tamoril::StoreSize();
  const auto* extra = tamoril::EnglishPicturesData();
  const auto extra_size = tamoril::EnglishPicturesSize();
  const struct {
    const char* strip;
    int w, x, y, frame;
  } places[] = {
      {"player", 138, 84, 16, 0},   // the opponent's plate
      {"player", 138, 84, 48, 1},   // the player's plate
      {"button", 60, 412, 384, 5},  // next round
  };
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(p.strip) + " frame " + std::to_string(p.frame));
    const plat::TBitmap ja_strip = StripOf(main, main_size, p.strip), en_strip = StripOf(extra, extra_size, p.strip);
    EXPECT_TRUE(ShowsFrame(ja, p.x, p.y, ja_strip, p.w, p.frame));
    EXPECT_TRUE(ShowsFrame(en, p.x, p.y, en_strip, p.w, p.frame));
    EXPECT_FALSE(ShowsFrame(en, p.x, p.y, ja_strip, p.w, p.frame));
  }
  // Pictures without words are shared: the face box and the cards look alike.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{61, 176}, {150, 250}, {300, 105}, {80, 360}})
    EXPECT_EQ(en.At(x, y), ja.At(x, y)) << x << "," << y;
}

// The deck switched at the exchange: C draws the five faces again from the
// four-colour strip at once and nothing else; a card marked then comes from
// the four-colour strip too; C again brings the classic faces back. The game
// is the same one, event for event, as without the key.
TEST(ReplayDeck, TheDeckKeyRedrawsTheFacesAndChangesNothingElse) {
  const std::string classic_shot = TempPath("deck-classic.png"), four_shot = TempPath("deck-four.png"),
                    marked_shot = TempPath("deck-marked.png"), back_shot = TempPath("deck-back.png");
  // The player's hand: 2 of diamonds, 2 of clubs, 2 of hearts, queen of clubs, king of hearts.
  std::vector<std::int32_t> deck = {0, 1, 2, 3, 4, 27, 40, 14, 50, 25};
  for (std::int32_t c = 0; c < 52; ++c)
    if (std::find(deck.begin(), deck.end(), c) == deck.end()) deck.push_back(c);
  const std::vector<std::string> args = {"--time-of-day", "3600000", "--deck", DeckList(deck)};
  // Without the switch, a key that does nothing stands in its place.
  auto script = [&](bool keys) {
    return "at 1000 click 300 300\n"
           "at 2900 shot " + classic_shot + "\n"
           "at 2910 " + (keys ? "key c" : "key 9") + "\n"
           "at 2911 shot " + four_shot + "\n"
           "at 2920 key 2  # mark the 2 of diamonds\n"
           "at 2930 shot " + marked_shot + "\n"
           "at 2940 " + (keys ? "key c" : "key 9") + "\n"
           "at 2941 shot " + back_shot + "\n"
           "at 3000 close\n";
  };
  const Outcome plain = ReplayScript(script(false), args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Outcome switched = ReplayScript(script(true), args);
  ASSERT_EQ(switched.status, 0) << switched.err;
  const Picture classic = ReadPng(classic_shot), four = ReadPng(four_shot), marked = ReadPng(marked_shot),
                back = ReadPng(back_shot);
  ASSERT_EQ(classic.w, layout::kClientWidth);
  ASSERT_EQ(four.w, layout::kClientWidth);

  // The same game: only the keys' names differ in the trace.
  auto without_keys = [](const std::string& trace) {
    std::vector<std::string> lines;
    for (const Ev& e : Parse(trace))
      if (e.ev != "key") lines.push_back(e.line);
    return lines;
  };
  EXPECT_EQ(without_keys(switched.out), without_keys(plain.out));
  const auto keys = Only(Parse(switched.out), "key");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].Field("name"), "c");

  const plat::TBitmap classic_faces = StripOf(tamoril::StoreData(), tamoril::StoreSize(), "card_g");
  const plat::TBitmap four_faces = StripOf(tamoril::FourColourCardsData(), tamoril::FourColourCardsSize(), "card_g");
  const std::int32_t hand[5] = {14, 27, 40, 50, 25};  // in display order
  const int w = layout::kCardWidth;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("card " + std::to_string(k + 1));
    const int x = layout::CardX(k), marked_y = k == 1 ? layout::kMarkedRowY : layout::kPlayerRowY;
    EXPECT_TRUE(ShowsFrame(classic, x, layout::kPlayerRowY, classic_faces, w, hand[k]));
    EXPECT_TRUE(ShowsFrame(four, x, layout::kPlayerRowY, four_faces, w, hand[k]));
    EXPECT_TRUE(ShowsFrame(marked, x, marked_y, four_faces, w, hand[k]));
    EXPECT_TRUE(ShowsFrame(back, x, marked_y, classic_faces, w, hand[k]));
    const bool recoloured = cards::SuitIndex(hand[k]) >= 2;
    EXPECT_EQ(ShowsFrame(four, x, layout::kPlayerRowY, classic_faces, w, hand[k]), !recoloured);
  }
  // Outside the five faces the picture is the one before the key.
  int differ = 0;
  for (int y = 0; y < classic.h; ++y)
    for (int x = 0; x < classic.w; ++x) {
      const bool on_a_face = y >= layout::kPlayerRowY && y < layout::kPlayerRowY + layout::kCardHeight &&
                             x >= layout::CardX(0) && x < layout::CardX(4) + w &&
                             (x - layout::CardX(0)) % layout::kCardStep < w;
      if (!on_a_face) differ += four.At(x, y) != classic.At(x, y);
    }
  EXPECT_EQ(differ, 0) << "pixels changed outside the faces";
}

// The deck switched at every stage of a round (the deal flying in, the
// exchange under way, the betting, the showdown, the result) plays the same
// game as a key that does nothing at the same moments: the same events, states
// and times. The result screen then shows both hands from the four-colour strip.
TEST(ReplayDeck, SwitchingAtAnyMomentLeavesTheGameAsItIs) {
  const std::string shot = TempPath("deck-result.png");
  std::vector<std::int32_t> deck = {38, 51, 2, 16, 50, 30, 43, 13, 27, 11};  // the opponent wins without a swap
  for (std::int32_t c = 0; c < 52; ++c)
    if (std::find(deck.begin(), deck.end(), c) == deck.end()) deck.push_back(c);
  const std::vector<std::string> args = {"--time-of-day", "3600000", "--deck", DeckList(deck)};
  const int moments[] = {500, 1300, 1700, 2950, 3100, 3500, 4200, 5200, 6000, 8000, 8500};
  auto script = [&](const char* key) {
    std::string s = "at 1000 click 300 300\n"
                    "at 2900 click 80 360   # mark card 1\n"
                    "at 3000 click 440 410  # exchange it\n"
                    "at 6500 click 500 410  # showdown\n"
                    "at 11000 shot " + shot + "\nat 11500 close\n";
    for (int ms : moments) s += "at " + std::to_string(ms) + " key " + key + "\n";
    return s;
  };
  const Outcome plain = ReplayScript(script("9"), args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Outcome switched = ReplayScript(script("c"), args);
  ASSERT_EQ(switched.status, 0) << switched.err;
  auto without_keys = [](const std::string& trace) {
    std::vector<std::string> lines;
    for (const Ev& e : Parse(trace))
      if (e.ev != "key") lines.push_back(e.line);
    return lines;
  };
  EXPECT_EQ(without_keys(switched.out), without_keys(plain.out));
  ASSERT_EQ(Only(Parse(switched.out), "key").size(), std::size(moments));

  // An odd number of switches: the four-colour faces on the result screen.
  const Picture result = ReadPng(shot);
  ASSERT_EQ(result.w, layout::kClientWidth);
  const plat::TBitmap four_faces = StripOf(tamoril::FourColourCardsData(), tamoril::FourColourCardsSize(), "card_g");
  std::vector<std::int32_t> s;  // the last state traced: deck[0..4] the opponent's hand, [5..9] the player's
  for (const Ev& e : Parse(switched.out))
    if (!e.state.empty()) s = e.state;
  ASSERT_EQ(s.size(), 100u);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("card " + std::to_string(k + 1));
    EXPECT_TRUE(ShowsFrame(result, layout::CardX(k), layout::kCpuRowY, four_faces, layout::kCardWidth, s[std::size_t(k)]));
    EXPECT_TRUE(ShowsFrame(result, layout::CardX(k), layout::kPlayerRowY, four_faces, layout::kCardWidth,
                           s[std::size_t(5 + k)]));
  }
}
