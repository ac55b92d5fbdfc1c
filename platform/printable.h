// Text from outside (arguments, file names, script lines, page parameters) as
// a message may show it: whatever a terminal or a page could take for a
// command, or could not show, is written as \xHH instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// `text` with every control byte (0x00-0x1F, 0x7F), every control character
// of U+0080-U+009F and every byte that is not part of well-formed UTF-8
// written as \xHH (two lowercase hex digits per byte); the rest as it is.
std::string Printable(std::string_view text);

// How much of a text from outside a message quotes: one line, a few words.
constexpr std::size_t kMaxQuoted = 80;

// The same, showing at most `max_chars` characters (an escaped byte counts as
// one), with "..." where the text was cut.
std::string Printable(std::string_view text, std::size_t max_chars);

}  // namespace plat
