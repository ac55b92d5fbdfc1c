// Shift-JIS through the Windows code-page functions (code page 932).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/system/shift_jis_system.h"

namespace plat {

namespace {

constexpr UINT kShiftJisCodePage = 932;

// One code page to UTF-16 and on to the other; refuses what either step cannot
// carry exactly (no replacement characters, no nearest look-alikes).
std::optional<std::string> Convert(const std::string& s, UINT from, UINT to) {
  const int wide_n = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), nullptr, 0);
  if (wide_n <= 0) return std::nullopt;
  std::wstring wide(std::size_t(wide_n), L'\0');
  MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), wide.data(), wide_n);
  // UTF-8 takes neither flags nor the used-default check.
  const bool to_utf8 = to == CP_UTF8;
  BOOL used_default = FALSE;
  const DWORD flags = to_utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL* check = to_utf8 ? nullptr : &used_default;
  const int n = WideCharToMultiByte(to, flags, wide.data(), wide_n, nullptr, 0, nullptr, check);
  if (n <= 0 || used_default) return std::nullopt;
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(to, flags, wide.data(), wide_n, out.data(), n, nullptr, check);
  if (used_default) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> SystemConvertShiftJis(const std::string& text, ShiftJis direction) {
  return direction == ShiftJis::kToUtf8 ? Convert(text, kShiftJisCodePage, CP_UTF8)
                                        : Convert(text, CP_UTF8, kShiftJisCodePage);
}

}  // namespace plat
