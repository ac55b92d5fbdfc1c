#include "app/settings.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/printable.h"

namespace tamoril {

namespace {

// A key of the file. A key takes either one of its words (the member holds
// the word's index: false/true for a flag, an enum's values in order) or a
// whole number from `low` to `high`, where 0 (not chosen) is never written.
struct Key {
  std::string_view name;
  std::vector<std::string_view> words;
  int low = 0, high = 0;
  int (*get)(const Settings&);
  void (*set)(Settings&, int);
};

template <auto M>
int Get(const Settings& s) {
  return static_cast<int>(s.*M);
}
template <auto M>
void Set(Settings& s, int v) {
  s.*M = static_cast<std::remove_cvref_t<decltype(s.*M)>>(v);
}
template <auto M>
Key Words(std::string_view name, std::initializer_list<std::string_view> words) {
  return Key{name, words, 0, 0, Get<M>, Set<M>};
}
template <auto M>
Key Number(std::string_view name, int low, int high) {
  return Key{name, {}, low, high, Get<M>, Set<M>};
}

// The keys, in the order the file lists them.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      Words<&Settings::fullscreen>("fullscreen", {"off", "on"}),
      Number<&Settings::width>("width", 1, kMaxWindowSide),
      Number<&Settings::height>("height", 1, kMaxWindowSide),
      Words<&Settings::scaling>("scaling", {"sharp", "smooth"}),
      Words<&Settings::sound>("sound", {"off", "on"}),
      Words<&Settings::four_colour>("deck", {"classic", "four-colour"}),
  };
  return keys;
}

constexpr std::string_view kHeader =
    "# Tamoril's settings: the choices made while playing, kept for the next start.\n"
    "# The game rewrites this file when a choice changes; delete it to go back to\n"
    "# the defaults.\n";

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The value's number for `key`, or -1 when the key does not take it.
int ValueOf(const Key& key, std::string_view value) {
  if (!key.words.empty()) {
    for (std::size_t i = 0; i < key.words.size(); ++i)
      if (key.words[i] == value) return int(i);
    return -1;
  }
  int n = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc{} || end != value.data() + value.size() || n < key.low || n > key.high) return -1;
  return n;
}

// Every line made of UTF-8 text without control characters (tabs allowed,
// and a line may end in "\r\n").
bool IsText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
      if (c == '\t') c = ' ';
    if (plat::Printable(line) != line) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

ReadSettings ParseSettings(std::string_view text) {
  ReadSettings r;
  if (text.size() > kMaxSettingsBytes) {
    r.problem = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    return r;
  }
  if (!IsText(text)) {
    r.problem = "not a text file";
    return r;
  }
  const auto& keys = Keys();
  std::vector<bool> seen(keys.size(), false);
  const auto problem = [&r](int line, const std::string& what) {
    if (r.problem.empty()) r.problem = "line " + std::to_string(line) + ": " + what;
  };
  int line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trimmed(line);
    start = end + 1;
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      problem(line_number, "not 'key = value'");
      continue;
    }
    const std::string_view name = Trimmed(line.substr(0, eq));
    const std::string_view value = Trimmed(line.substr(eq + 1));
    std::size_t k = 0;
    while (k < keys.size() && keys[k].name != name) ++k;
    if (k == keys.size()) {
      problem(line_number, "unknown key '" + plat::Printable(name, 40) + "'");
      continue;
    }
    if (seen[k]) {
      // Built by appending: GCC 12 in a Release build warns falsely
      // (-Wrestrict) on the same made with operator+.
      std::string what = "'";
      what += name;
      what += "' given twice";
      problem(line_number, what);
      continue;
    }
    const int v = ValueOf(keys[k], value);
    if (v < 0) {
      problem(line_number, "'" + plat::Printable(value, 40) + "' is not a value of '" + std::string(name) + "'");
      continue;
    }
    seen[k] = true;
    keys[k].set(r.settings, v);
  }
  // A size is a pair: half of one is no size.
  if ((r.settings.width == 0) != (r.settings.height == 0)) {
    if (r.problem.empty()) r.problem = "a window size needs both width and height";
    r.settings.width = r.settings.height = 0;
  }
  return r;
}

std::string FormatSettings(const Settings& settings) {
  Settings s = settings;
  if (s.width <= 0 || s.height <= 0) s.width = s.height = 0;
  std::string text(kHeader);
  for (const Key& key : Keys()) {
    const int v = key.get(s);
    if (!key.words.empty()) {
      const std::size_t i = v >= 0 && std::size_t(v) < key.words.size() ? std::size_t(v) : 0;
      text += std::string(key.name) + " = " + std::string(key.words[i]) + "\n";
    } else if (v >= key.low && v <= key.high) {
      text += std::string(key.name) + " = " + std::to_string(v) + "\n";
    }
  }
  return text;
}

}  // namespace tamoril
