#include "platform/language.h"

namespace plat {

const char* LanguageCode(Language language) { return language == Language::Japanese ? "ja" : "en"; }

std::optional<Language> ParseLanguage(std::string_view code) {
  if (code == "ja") return Language::Japanese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

Language LanguageOfLocale(std::string_view name) {
  // The language part ends at the territory ("_JP", "-JP"), the code set
  // (".UTF-8") or the modifier ("@euro").
  const std::size_t end = name.find_first_of("_-.@");
  const std::string_view lang = name.substr(0, end);
  const bool japanese =
      lang.size() == 2 && (lang[0] == 'j' || lang[0] == 'J') && (lang[1] == 'a' || lang[1] == 'A');
  return japanese ? Language::Japanese : Language::English;
}

Language LanguageOfEnvironment(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(name);
    if (v && *v) return LanguageOfLocale(v);
  }
  return Language::English;
}

}  // namespace plat
