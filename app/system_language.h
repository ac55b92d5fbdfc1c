// The player's language as the desktop system knows it: one file per system,
// chosen by the build (system_language_posix.cpp, system_language_windows.cpp).
// The browser asks the page instead (web_main.cpp).
#pragma once

#include "platform/language.h"

namespace tamoril {

plat::Language SystemLanguage();

}  // namespace tamoril
