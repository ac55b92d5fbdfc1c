// Linux: the first of LC_ALL, LC_MESSAGES and LANG that is set.
#include <cstdlib>

#include "app/system_language.h"

namespace tamoril {

plat::Language SystemLanguage() {
  return plat::LanguageOfEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace tamoril
