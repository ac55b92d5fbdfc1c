// Windows: the user's display language.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "app/system_language.h"

namespace tamoril {

// Compares only the primary language, so Japanese with any sublanguage gives Japanese, and every
// other display language falls back to English.
plat::Language SystemLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? plat::Language::Japanese
                                                                     : plat::Language::English;
}

}  // namespace tamoril
