// The language of the pictures' words: the --lang values, locale names, the
// order of the POSIX locale variables, and the option winning over them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/language.h"

using plat::Language;

namespace {
constexpr Language ja = Language::Japanese, en = Language::English;
}

TEST(Language, OptionValuesAreExactlyJaOrEn) {
  EXPECT_EQ(plat::ParseLanguage("ja"), ja);
  EXPECT_EQ(plat::ParseLanguage("en"), en);
  for (const char* bad : {"", "JA", "En", "jp", "ja_JP", "english", "ja ", "e"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(plat::ParseLanguage(bad));
  }
  EXPECT_STREQ(plat::LanguageCode(ja), "ja");
  EXPECT_STREQ(plat::LanguageCode(en), "en");
}

TEST(Language, TheLocaleVariablesDecideInTheirOrder) {
  struct Case {
    std::map<std::string, std::string> env;
    Language want;
  };
  const Case cases[] = {
      {{}, en},
      {{{"LANG", "ja_JP.UTF-8"}}, ja},
      {{{"LANG", "ja_JP.eucJP"}}, ja},
      {{{"LANG", "ja"}}, ja},
      {{{"LANG", "JA_jp"}}, ja},
      {{{"LANG", "ja-JP"}}, ja},             // a language tag, as browsers give it
      {{{"LANG", "ja@modifier"}}, ja},
      {{{"LANG", "en_US.UTF-8"}}, en},
      {{{"LANG", "C"}}, en},
      {{{"LANG", "POSIX"}}, en},
      {{{"LANG", "C.UTF-8"}}, en},
      {{{"LANG", "jv_ID"}}, en},             // Javanese, not Japanese
      {{{"LANG", "jam"}}, en},
      {{{"LANG", "de_DE"}}, en},
      {{{"LANG", ""}}, en},
      // LC_MESSAGES over LANG, LC_ALL over both; an empty one counts as unset.
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, ja},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "C"}}, en},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", ""}}, ja},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, ja},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, en},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, ja},
      // Other categories do not speak for the words on the table.
      {{{"LANG", "en_US.UTF-8"}, {"LC_CTYPE", "ja_JP.UTF-8"}, {"LC_TIME", "ja_JP.UTF-8"}}, en},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const auto& [k, v] : c.env) what += k + "=" + v + " ";
    SCOPED_TRACE(what);
    const auto getenv = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(plat::LanguageOfEnvironment(getenv), c.want);
  }
}

TEST(Language, TheOptionWinsOverTheSystem) {
  EXPECT_EQ(plat::ChooseLanguage(en, ja), en);
  EXPECT_EQ(plat::ChooseLanguage(ja, en), ja);
  EXPECT_EQ(plat::ChooseLanguage(std::nullopt, ja), ja);
  EXPECT_EQ(plat::ChooseLanguage(std::nullopt, en), en);
}
