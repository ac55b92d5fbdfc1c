#include "game/DeckList.h"

namespace cards {

namespace {

constexpr int kDeckSize = 52;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A card code: one or two decimal digits, no sign ("07" is 7).
std::optional<int> Code(const std::string& item) {
  if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(item);
}

// A message around a piece of the text, built by appending: GCC 12 at -O3
// warns falsely (-Wrestrict) about the same made with operator+.
std::string Said(const char* before, const std::string& what, const char* after) {
  std::string s = before;
  s += what;
  s += after;
  return s;
}

}  // namespace

std::optional<std::vector<std::int32_t>> ParseDeckList(const std::string& list, std::string& error) {
  std::vector<std::int32_t> deck;
  bool seen[kDeckSize] = {};
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string item = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    const std::optional<int> code = Code(item);
    if (!code) {
      error = Said("'", item.substr(0, 20), item.size() > 20 ? "...' is not a card code" : "' is not a card code");
      return std::nullopt;
    }
    if (*code >= kDeckSize) {
      error = Said("card code ", item, " is not between 0 and 51");
      return std::nullopt;
    }
    if (seen[*code]) {
      error = Said("card code ", item, " comes twice");
      return std::nullopt;
    }
    seen[*code] = true;
    deck.push_back(*code);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (deck.size() != std::size_t(kDeckSize)) {
    error = Said("it has ", std::to_string(deck.size()), " card codes, not 52");
    return std::nullopt;
  }
  return deck;
}

}  // namespace cards
