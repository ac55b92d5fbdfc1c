// Shift-JIS through the C library's iconv. The code page's name differs
// between C libraries (glibc: "CP932", the browser's musl: "SHIFT_JIS"); the
// build passes it as TAMORIL_ICONV_SHIFT_JIS.
#include <iconv.h>

#include <memory>

#include "platform/system/shift_jis_system.h"

#ifndef TAMORIL_ICONV_SHIFT_JIS
#error "the build names the C library's Shift-JIS code page in TAMORIL_ICONV_SHIFT_JIS"
#endif

namespace plat {

namespace {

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

}  // namespace

std::optional<std::string> SystemConvertShiftJis(const std::string& text, ShiftJis direction) {
  return direction == ShiftJis::kToUtf8 ? Convert(text, TAMORIL_ICONV_SHIFT_JIS, "UTF-8")
                                        : Convert(text, "UTF-8", TAMORIL_ICONV_SHIFT_JIS);
}

}  // namespace plat
