// The player's choices kept between runs (fullscreen, the window's size, the
// scaling, sound, the deck), as the text of the settings file: one `key = value` a
// line, comments from '#'. This part only reads and writes the text; where the
// file lives and how it is read and replaced safely is settings_file.h.
//
// Adding a key takes two lines: a member in Settings below (with its default),
// and one row in the table of keys in settings.cpp, naming the key, the member
// and the words it takes (or its range of numbers). The reader, the writer,
// the file's tests and its fuzz target all go through that table.
#pragma once

#include <string>
#include <string_view>

#include "platform/table_view.h"

namespace tamoril {

using plat::Scaling;
// The narration: as a running screen reader decides, or as its key left it.
enum class NarrationChoice { kAuto, kOff, kOn };

struct Settings {
  bool fullscreen = false;
  // The window's size in screen pixels when it is not fullscreen; 0 while the
  // player has not chosen one (the window then opens at the usual scale).
  int width = 0;
  int height = 0;
  Scaling scaling = Scaling::kSharp;
  bool sound = true;
  NarrationChoice narration = NarrationChoice::kAuto;
  // The card faces: the classic two colours, or four (diamonds blue, clubs green).
  bool four_colour = false;

  bool operator==(const Settings&) const = default;
};

// The largest file the reader takes: a settings file is a few short lines.
inline constexpr std::size_t kMaxSettingsBytes = 4096;
// The largest window size kept (larger values are refused as damaged).
inline constexpr int kMaxWindowSide = 16384;

struct ReadSettings {
  Settings settings;  // the defaults for whatever could not be used
  // Empty when every line was used; else what was wrong with the first line
  // that was not (or with the whole text), in a few words without a line end.
  std::string problem;
};

// Reads a settings file's text. Lines that are blank or start with '#' are
// skipped; a line that is not `key = value` with a key and value of the table
// is left out and named in `problem` (also a key given twice: the first one
// holds). A text that is not UTF-8 text, or longer than kMaxSettingsBytes, is
// not read at all.
ReadSettings ParseSettings(std::string_view text);

// The whole file's text for these settings: the comment saying what the file
// is, then every key in the table's order (a window size only when chosen).
std::string FormatSettings(const Settings& settings);

}  // namespace tamoril
