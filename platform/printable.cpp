#include "platform/printable.h"

namespace plat {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (0 when there is
// none): no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c == 0xE0) n = 3, lo = 0xA0;
  else if (c == 0xED) n = 3, hi = 0x9F;
  else if (c >= 0xE1 && c <= 0xEF) n = 3;
  else if (c == 0xF0) n = 4, lo = 0x90;
  else if (c >= 0xF1 && c <= 0xF3) n = 4;
  else if (c == 0xF4) n = 4, hi = 0x8F;
  else return 0;
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t max_chars) {
  static const char hex[] = "0123456789abcdef";
  std::string r;
  r.reserve(text.size());
  std::size_t shown = 0, i = 0;
  for (; i < text.size() && shown < max_chars; ++shown) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = Utf8Length(text, i);
    const bool control = c < 0x20 || c == 0x7F || (c == 0xC2 && n == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (n == 0 || control) {
      // A control character of two bytes is escaped whole; a bad byte alone.
      const std::size_t escaped = n == 0 ? 1 : n;
      for (std::size_t k = 0; k < escaped; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        r += "\\x";
        r += hex[b >> 4];
        r += hex[b & 15];
      }
      i += escaped;
    } else {
      r.append(text.substr(i, n));
      i += n;
    }
  }
  if (i < text.size()) r += "...";
  return r;
}

std::string Printable(std::string_view text) { return Printable(text, std::string_view::npos); }

}  // namespace plat
