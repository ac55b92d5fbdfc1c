// The deck written as text, as tamoril-replay's --deck and the page's `deck`
// parameter give it: one parser for both.
#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include "game/DeckList.h"

namespace {

// Strings are appended, not joined with operator+: GCC 12 at -O3 warns
// falsely (-Wrestrict) about that in the Windows build.
std::string Cat(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts) s += p;
  return s;
}

// The separator goes before each code except the first, so the text neither starts nor ends with
// one, and an empty list gives an empty string.
std::string Join(const std::vector<int>& codes, const std::string& separator) {
  std::string s;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i) s += separator;
    s += std::to_string(codes[i]);
  }
  return s;
}

// Filling through the reverse iterators puts 0 at the back and 51 at the front. The refusal cases
// below depend on that order.
std::vector<int> Reversed() {
  std::vector<int> d(52);
  std::iota(d.rbegin(), d.rend(), 0);
  return d;
}

TEST(DeckList, ReadsTheCodesInOrderWithSpacesBesideThem) {
  const std::vector<int> deck = Reversed();
  for (const std::string separator : {",", ", ", " ,\t"}) {
    SCOPED_TRACE(Cat({"separator '", separator, "'"}));
    std::string why;
    const auto parsed = cards::ParseDeckList(Cat({" ", Join(deck, separator), " "}), why);
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ(std::vector<int>(parsed->begin(), parsed->end()), deck);
  }
}

TEST(DeckList, RefusesWhatIsNotAPermutationOfTheDeckAndSaysWhy) {
  std::vector<int> short_deck = Reversed();
  short_deck.pop_back();
  std::vector<int> twice = Reversed();
  // 51 now stands at positions 0 and 1 and 50 is gone. The count is still 52, so only the repeat
  // can be the reason for refusal.
  twice[1] = twice[0];
  std::vector<int> out_of_range = Reversed();
  // This overwrites the 51 at the front, so no code repeats and the range is the only rule broken.
  out_of_range[0] = 52;
  struct Case {
    const char* what;
    std::string list;
    std::string says;
  } cases[] = {
      {"51 codes", Join(short_deck, ","), "it has 51 card codes, not 52"},
      {"53 codes", Cat({Join(Reversed(), ","), ",0"}), "card code 0 comes twice"},
      {"a code twice", Join(twice, ","), "card code 51 comes twice"},
      {"a code past the deck", Join(out_of_range, ","), "card code 52 is not between 0 and 51"},
      {"a letter", Cat({Join(Reversed(), ","), ",x"}), "'x' is not a card code"},
      {"a sign", Cat({"-1,", Join(Reversed(), ",")}), "'-1' is not a card code"},
      {"an empty item", Cat({",", Join(Reversed(), ",")}), "'' is not a card code"},
      {"nothing", "", "'' is not a card code"},
      {"a long item", std::string(100, '9'), "'99999999999999999999...' is not a card code"},
  };
  // The whole message is compared, which also fixes which fault is named when a list has several:
  // the 53-code list ends in a second 0, and the repeat is reported, not the count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(cards::ParseDeckList(c.list, why));
    EXPECT_EQ(why, c.says);
  }
}

}  // namespace
