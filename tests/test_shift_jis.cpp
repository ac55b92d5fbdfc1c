// The one Shift-JIS conversion (iconv on Linux, the code-page functions on
// Windows): both directions, the characters where code page 932 differs from
// plain Shift-JIS, and text with no form in the other encoding. The Windows
// build runs the same table, so the two implementations must agree.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/shift_jis.h"

using plat::ConvertShiftJis;
using plat::ShiftJis;

namespace {

TEST(ShiftJis, ConvertsBothWays) {
  struct Case {
    const char* what;
    std::string utf8, sjis;
  };
  const Case cases[] = {
      {"plain ASCII, backslash and tilde included", "Tamoril \\~", "Tamoril \\~"},
      {"empty", "", ""},
      {"the window's font name", "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
       "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},
      {"hiragana and kanji", "\xE3\x81\x82\xE3\x81\xAA\xE3\x81\x9F\xE5\x8B\x9D\xE8\xB2\xA0", "\x82\xA0\x82\xC8\x82\xBD\x8F\x9F\x95\x89"},
      {"half-width katakana, one byte", "\xEF\xBD\xB1", "\xB1"},
      {"full-width tilde of code page 932", "\xEF\xBD\x9E", "\x81\x60"},
      {"circled one, an extension of code page 932", "\xE2\x91\xA0", "\x87\x40"},
      {"ASCII between double-byte characters", "a\xE3\x81\x82" "b", "a\x82\xA0" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ConvertShiftJis(c.sjis, ShiftJis::kToUtf8), std::optional<std::string>(c.utf8));
    EXPECT_EQ(ConvertShiftJis(c.utf8, ShiftJis::kFromUtf8), std::optional<std::string>(c.sjis));
  }
}

TEST(ShiftJis, RefusesWhatHasNoForm) {
  struct Case {
    const char* what;
    std::string text;
    ShiftJis direction;
  };
  const Case cases[] = {
      {"a lead byte at the end", "ab\x82", ShiftJis::kToUtf8},
      {"a lead byte followed by a byte that cannot trail", "\x82\x20", ShiftJis::kToUtf8},
      {"a letter Shift-JIS does not have", "caf\xC3\xA9", ShiftJis::kFromUtf8},
      {"a character outside the basic plane", "\xF0\x9F\x90\xB6", ShiftJis::kFromUtf8},
      {"broken UTF-8", "\xE3\x81", ShiftJis::kFromUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ConvertShiftJis(c.text, c.direction), std::nullopt);
  }
}

}  // namespace
