// The language of the words drawn in the pictures: the table's lettering, the
// name plates and the end pictures' lines. The voices stay Japanese either way.
//
// Every port chooses the same way: the player's option when there is one, else
// the system's language (the POSIX locale variables, the user's UI language on
// Windows, the browser's language), Japanese for a Japanese locale and English
// for anything else. The system calls stay in each entry; these functions only
// read the strings the entry hands them.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace plat {

enum class Language { Japanese, English };

// "ja" or "en", the values of the --lang option.
const char* LanguageCode(Language language);
// The language an option value names: exactly "ja" or "en", nothing else.
std::optional<Language> ParseLanguage(std::string_view code);

// The language of a locale name or language tag: Japanese when its language
// part is "ja" in any case ("ja", "ja_JP.UTF-8", "ja-JP", "JA_jp@x"), English for
// anything else ("C", "POSIX", "en_GB.UTF-8", "jav", "").
Language LanguageOfLocale(std::string_view name);

// The language of the POSIX locale: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; with none of them, English. `getenv`
// reads one variable (nullptr when unset).
Language LanguageOfEnvironment(const std::function<const char*(const char*)>& getenv);

// The option wins; without it, the system's language.
inline Language ChooseLanguage(std::optional<Language> option, Language system) {
  return option ? *option : system;
}

}  // namespace plat
