// The settings file on disk (its text is settings.h's): where it lives, read
// without ever blocking or trusting it, and replaced whole or not at all.
//
// Linux: $XDG_CONFIG_HOME/tamoril/settings, else ~/.config/tamoril/settings.
// Windows: %APPDATA%\Tamoril\settings. The per-system part is a file per
// system (settings_file_posix.cpp, settings_file_windows.cpp) chosen by the
// build. The headless backend and tamoril-replay never use any of this.
#pragma once

#include <string>

#include "app/settings.h"

namespace tamoril {

// Where the file is, as the help says it.
extern const char* const kSettingsPlace;

// The file's path (UTF-8), or empty when the system gives no place for it
// (HOME unset); `why` then says what is missing.
std::string SettingsPath(std::string& why);

struct LoadedSettings {
  Settings settings;
  // One line (no line end) to show the player when something in the file
  // could not be used; empty when the file was read whole or is not there.
  std::string notice;
};

// Reads the file at `path`. A missing file gives the defaults in silence; a
// file that cannot be read, is not a regular file (a folder or a FIFO is never
// opened for long enough to block), is too large, is not text or holds lines
// that cannot be used gives the defaults for what could not be used and a
// notice naming the file. Nothing is ever written here.
LoadedSettings LoadSettings(const std::string& path);

// Replaces the file at `path` with these settings: the folder made when
// missing, the text written to a temporary file beside it, flushed to the
// disk, then renamed over the old file. Returns empty on success, else one
// line (no line end) naming the file; the old file is then as it was and no
// temporary file is left.
std::string SaveSettings(const std::string& path, const Settings& settings);

// The per-system part, for the above and the tests.
namespace settings_io {
enum class Read { kOk, kAbsent, kFailed };
// Reads at most `limit` + 1 bytes of a regular file into `bytes`; on
// kFailed, `why` says what stopped it.
Read ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& why);
// Makes the folders of `path` that are missing, then writes `bytes` to a
// temporary file in the same folder, flushes it to the disk and renames it
// over `path`. False with `why` on any failure, with nothing left behind.
bool ReplaceWhole(const std::string& path, const std::string& bytes, std::string& why);
}  // namespace settings_io

}  // namespace tamoril
