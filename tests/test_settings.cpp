// The settings file's text: what the reader takes and leaves (the defaults
// for what it cannot use, and the first problem named), what the writer
// writes, and that what is written reads back the same.
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"

namespace {

using tamoril::FormatSettings;
using tamoril::ParseSettings;
using tamoril::Scaling;
using tamoril::Settings;

// Leaves four_colour at its default, so a row wanting the four-colour deck wraps the result in
// FourColour. A width and height of 0 stand for no size given: rows whose text has no size keys
// expect exactly that.
Settings With(bool fullscreen, int width, int height, Scaling scaling, bool sound) {
  Settings s;
  s.fullscreen = fullscreen;
  s.width = width;
  s.height = height;
  s.scaling = scaling;
  s.sound = sound;
  return s;
}

// The baseline for both tables. As its written form below shows, it means not fullscreen, sharp
// scaling, sound on, the classic deck and no window size, so With(false, 0, 0, Scaling::kSharp,
// false) differs from it in sound alone.
const Settings kDefaults;

// Works on its own copy, so passing kDefaults or a With() result changes neither.
Settings FourColour(Settings s) {
  s.four_colour = true;
  return s;
}

// The text is a std::string because one row holds a NUL byte, where a plain C string would end.
// That row gives the length 13: twelve bytes of "sound = off\n" and the NUL.
struct ReadCase {
  const char* what;
  std::string text;
  Settings want;
  std::string problem;  // empty: none
};

// Two kinds of failure are told apart. A bad line costs only its own setting and the other lines
// still count, while text that is too large or not text gives the defaults even when a good "sound
// = off" comes first. Width and height stand or fall together: a bad width also drops a good
// height of 906. The size limit is inclusive: 4096 - 12 '#' characters plus the 12 of "\nsound =
// off" make exactly 4096 bytes, which are read.
TEST(SettingsText, TableOfReads) {
  const ReadCase cases[] = {
      {"empty", "", kDefaults, ""},
      {"only comments and blank lines", "# hello\n\n   \n\t# more\n", kDefaults, ""},
      {"every key",
       "fullscreen = on\nwidth = 1264\nheight = 906\nscaling = smooth\nsound = off\ndeck = four-colour\n",
       FourColour(With(true, 1264, 906, Scaling::kSmooth, false)), ""},
      {"the classic deck", "deck = classic\n", kDefaults, ""},
      {"deck: not one of its words", "deck = 4\n", kDefaults, "line 1: '4' is not a value of 'deck'"},
      {"no spaces, tabs, CRLF and no last line end", "sound=off\r\n\tscaling\t=\tsmooth\t\r\nfullscreen =on",
       With(true, 0, 0, Scaling::kSmooth, false), ""},
      {"unknown key: the rest still read", "sound = off\nvolume = 3\nscaling = smooth\n",
       With(false, 0, 0, Scaling::kSmooth, false), "line 2: unknown key 'volume'"},
      {"bad word", "sound = loud\n", kDefaults, "line 1: 'loud' is not a value of 'sound'"},
      {"words are exact", "sound = Off\n", kDefaults, "line 1: 'Off' is not a value of 'sound'"},
      {"not key = value", "fullscreen\nsound = off\n", With(false, 0, 0, Scaling::kSharp, false),
       "line 1: not 'key = value'"},
      {"empty value", "sound =\n", kDefaults, "line 1: '' is not a value of 'sound'"},
      {"empty key", "= on\n", kDefaults, "line 1: unknown key ''"},
      {"a key twice: the first holds", "sound = off\nsound = on\n", With(false, 0, 0, Scaling::kSharp, false),
       "line 2: 'sound' given twice"},
      {"only the first problem is named", "a = 1\nb = 2\n", kDefaults, "line 1: unknown key 'a'"},
      {"a comment only at the start of a line", "sound = off # quiet\n", kDefaults,
       "line 1: 'off # quiet' is not a value of 'sound'"},
      {"size: not a number", "width = big\nheight = 906\n", kDefaults, "line 1: 'big' is not a value of 'width'"},
      {"size: trailing junk", "width = 100px\nheight = 906\n", kDefaults, "line 1: '100px' is not a value of 'width'"},
      {"size: zero", "width = 0\nheight = 906\n", kDefaults, "line 1: '0' is not a value of 'width'"},
      {"size: negative", "width = -5\nheight = 906\n", kDefaults, "line 1: '-5' is not a value of 'width'"},
      {"size: plus sign", "width = +5\nheight = 906\n", kDefaults, "line 1: '+5' is not a value of 'width'"},
      {"size: too large", "width = 16385\nheight = 906\n", kDefaults, "line 1: '16385' is not a value of 'width'"},
      {"size: overflows int", "width = 99999999999999999999\nheight = 906\n", kDefaults,
       "line 1: '99999999999999999999' is not a value of 'width'"},
      {"size: the largest", "width = 16384\nheight = 1\n", With(false, 16384, 1, Scaling::kSharp, true), ""},
      {"size: half a pair is none", "width = 1264\n", kDefaults, "a window size needs both width and height"},
      {"not text: a NUL byte", std::string("sound = off\n\0\n", 13), kDefaults, "not a text file"},
      {"not text: bytes that are not UTF-8", "sound = off\n\xff\xfe\n", kDefaults, "not a text file"},
      {"not text: an escape", "sound = off\x1b[2J\n", kDefaults, "not a text file"},
      {"UTF-8 in a comment is text", "# \xe8\xa8\xad\xe5\xae\x9a\nsound = off\n", With(false, 0, 0, Scaling::kSharp, false),
       ""},
      {"too large", std::string(tamoril::kMaxSettingsBytes + 1, '#'), kDefaults, "larger than 4096 bytes"},
      {"the largest is read", std::string(tamoril::kMaxSettingsBytes - 12, '#') + "\nsound = off",
       With(false, 0, 0, Scaling::kSharp, false), ""},
  };
  for (const ReadCase& c : cases) {
    // Names the row in a failure, since all rows share the same two checks.
    SCOPED_TRACE(c.what);
    const tamoril::ReadSettings r = ParseSettings(c.text);
    EXPECT_EQ(r.settings, c.want);
    EXPECT_EQ(r.problem, c.problem);
  }
}

TEST(SettingsText, LongUnknownKeysAndValuesAreCutInTheProblem) {
  const std::string r = ParseSettings(std::string(1000, 'k') + " = 1\n").problem;
  EXPECT_LT(r.size(), 80u) << r;
  EXPECT_NE(r.find("..."), std::string::npos) << r;
}

struct WriteCase {
  const char* what;
  Settings settings;
  std::string body;  // the text after the comment at the top
};

// The body is compared exactly, so the order of the keys and the spacing are fixed too. With width
// 1264 and height 0 neither line is written, because the reader reports a lone width as a problem.
TEST(SettingsText, TableOfWrites) {
  const WriteCase cases[] = {
      {"defaults: no size", kDefaults, "fullscreen = off\nscaling = sharp\nsound = on\ndeck = classic\n"},
      {"every key", FourColour(With(true, 1264, 906, Scaling::kSmooth, false)),
       "fullscreen = on\nwidth = 1264\nheight = 906\nscaling = smooth\nsound = off\ndeck = four-colour\n"},
      {"half a size is not written", With(false, 1264, 0, Scaling::kSharp, true),
       "fullscreen = off\nscaling = sharp\nsound = on\ndeck = classic\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = FormatSettings(c.settings);
    // A comment says what the file is and how to get the defaults back.
    ASSERT_EQ(text.rfind("# Tamoril's settings", 0), 0u) << text;
    EXPECT_NE(text.find("delete it"), std::string::npos) << text;
    // The line break in the search makes it match only at the start of a line, and ties the body
    // to begin with fullscreen, so a new first key needs a change here.
    const std::size_t comment_end = text.find("\nfullscreen");
    // Must stop the test here: npos + 1 wraps round to 0, and the body check would then compare
    // the whole text.
    ASSERT_NE(comment_end, std::string::npos) << text;
    EXPECT_EQ(text.substr(comment_end + 1), c.body);
    // What is written reads back whole and the same.
    const tamoril::ReadSettings back = ParseSettings(text);
    EXPECT_EQ(back.problem, "");
    // The half-size row cannot come back equal, since its width of 1264 was never written and
    // reads as 0. Rows without a full size, the defaults among them, are checked only for reading
    // back without a problem.
    if (c.settings.width > 0 && c.settings.height > 0) {
      EXPECT_EQ(back.settings, c.settings);
    }
  }
}

}  // namespace
