// A whole deck written as text: the 52 card codes (0 to 51, see Cards.h) in
// deck order, separated by commas, spaces beside a code allowed. Tools and
// tests use it to fix the first shuffles (tamoril-replay's --deck, the page's
// `deck` parameter); the game itself never reads one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cards {

// The deck the text lists, or nothing, with `error` saying why in a few words
// ("'x' is not a card code", "card code 7 comes twice", "it has 51 card codes,
// not 52"). The text of a bad code is quoted as it was given.
std::optional<std::vector<std::int32_t>> ParseDeckList(const std::string& list, std::string& error);

}  // namespace cards
