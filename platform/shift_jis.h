// Text in the Shift-JIS code page (Windows code page 932), as the stored
// window description holds its caption and font name, to and from UTF-8, the
// framework's own text. One conversion for the game and for mkstore: the
// system's iconv on Linux, the code-page functions on Windows, which agree on
// code page 932.
#pragma once

#include <optional>
#include <string>

namespace plat {

enum class ShiftJis {
  kToUtf8,    // Shift-JIS bytes to UTF-8
  kFromUtf8,  // UTF-8 to Shift-JIS bytes
};

// The text converted; nothing when it is not valid in its own encoding or has
// no form in the other. ASCII passes unchanged.
std::optional<std::string> ConvertShiftJis(const std::string& text, ShiftJis direction);

}  // namespace plat
