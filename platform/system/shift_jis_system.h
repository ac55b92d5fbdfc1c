// The system's half of the Shift-JIS conversion (platform/shift_jis.h): one
// file per system, chosen by the build (platform/CMakeLists.txt):
//   shift_jis_iconv.cpp    the C library's iconv (Linux, the browser)
//   shift_jis_windows.cpp  the Windows code-page functions
// Both convert code page 932 exactly, refusing what the other side cannot
// carry (no replacement characters, no nearest look-alikes).
#pragma once

#include <optional>
#include <string>

#include "platform/shift_jis.h"

namespace plat {

// Called only for text with bytes above 0x7F.
std::optional<std::string> SystemConvertShiftJis(const std::string& text, ShiftJis direction);

}  // namespace plat
