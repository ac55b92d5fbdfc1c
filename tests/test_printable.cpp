// Outside text in messages: control characters and bytes that are not UTF-8
// are shown as \xHH, everything else as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/printable.h"

TEST(Printable, EscapesControlsAndBytesThatAreNotUtf8) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"--scale 2", "--scale 2"},
      {"ja\xE3\x81\x82 caf\xC3\xA9 \xF0\x9F\x98\x80", "ja\xE3\x81\x82 caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"--x\x1b[2J\a", "--x\\x1b[2J\\x07"},
      {std::string("ja\0x", 4), "ja\\x00x"},
      {"a\tb\r\n\x7f", "a\\x09b\\x0d\\x0a\\x7f"},
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m"},               // the one-character CSI of U+009B
      {"\xC2\xA0", "\xC2\xA0"},                          // U+00A0 is text
      {"\xff\xfe", "\\xff\\xfe"},                        // never UTF-8
      {"\xC0\xAF", "\\xc0\\xaf"},                        // an overlong '/'
      {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},               // an overlong '/' in three bytes
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},               // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},      // above U+10FFFF
      {"ab\xE3\x81", "ab\\xe3\\x81"},                    // cut in the middle of a character
      {"\xE3\x81" "a", "\\xe3\\x81a"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Printable(c.in), c.out) << c.in;
}

TEST(Printable, ShowsAtMostTheCharactersAsked) {
  EXPECT_EQ(plat::Printable("abcdef", 3), "abc...");
  EXPECT_EQ(plat::Printable("abc", 3), "abc");
  EXPECT_EQ(plat::Printable("\x1b\x1b\x1b\x1b", 2), "\\x1b\\x1b...");
  EXPECT_EQ(plat::Printable("\xE3\x81\x82\xE3\x81\x82", 1), "\xE3\x81\x82...");  // whole characters only
}
