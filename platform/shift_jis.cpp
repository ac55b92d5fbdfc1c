#include "platform/shift_jis.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <memory>

namespace plat {

namespace {

bool Ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

#ifdef _WIN32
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
#else
std::optional<std::string> Convert(const std::string& s, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return std::nullopt;
  std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
  std::string in = s;
  std::string out(s.size() * 3 + 8, '\0');  // the longest: 2 Shift-JIS bytes to 3 of UTF-8
  char* ip = in.data();
  char* op = out.data();
  std::size_t il = in.size(), ol = out.size();
  if (iconv(cd, &ip, &il, &op, &ol) == std::size_t(-1)) return std::nullopt;
  // Close any shift state (none in Shift-JIS, but the call is the rule).
  if (iconv(cd, nullptr, nullptr, &op, &ol) == std::size_t(-1)) return std::nullopt;
  out.resize(out.size() - ol);
  return out;
}
#endif

}  // namespace

std::optional<std::string> ConvertShiftJis(const std::string& text, ShiftJis direction) {
  if (Ascii(text)) return text;
#ifdef _WIN32
  return direction == ShiftJis::kToUtf8 ? Convert(text, kShiftJisCodePage, CP_UTF8)
                                        : Convert(text, CP_UTF8, kShiftJisCodePage);
#else
  return direction == ShiftJis::kToUtf8 ? Convert(text, "CP932", "UTF-8") : Convert(text, "UTF-8", "CP932");
#endif
}

}  // namespace plat
