/*
 * Joins the per-system file access of settings_io to the text format of ParseSettings and
 * FormatSettings. Trouble in either direction comes back as one string naming the file, empty when
 * there is nothing to tell.
 */
#include "app/settings_file.h"

#include "platform/printable.h"

namespace tamoril {

namespace {
std::string Named(const std::string& path) { return "tamoril: settings file " + plat::Printable(path, 200); }
}  // namespace

LoadedSettings LoadSettings(const std::string& path) {
  LoadedSettings r;
  std::string bytes, why;
  switch (settings_io::ReadSmallFile(path, kMaxSettingsBytes, bytes, why)) {
    case settings_io::Read::kAbsent:
      return r;
    case settings_io::Read::kFailed:
      r.notice = Named(path) + ": " + why + "; playing with the defaults";
      return r;
    case settings_io::Read::kOk:
      break;
  }
  ReadSettings read = ParseSettings(bytes);
  // Taken even when there is a problem, so that a partly usable file still counts.
  r.settings = read.settings;
  if (!read.problem.empty())
    r.notice = Named(path) + ": " + read.problem + "; the defaults used for what could not be read";
  return r;
}

std::string SaveSettings(const std::string& path, const Settings& settings) {
  std::string why;
  if (settings_io::ReplaceWhole(path, FormatSettings(settings), why)) return {};
  return Named(path) + ": " + why + "; choices are not kept";
}

}  // namespace tamoril
