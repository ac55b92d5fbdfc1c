/*
 * Makes a text printable line by line, then hands it to the installed sink or, without one, writes
 * it to the standard stream of its channel. The sink and the first failed write to standard output
 * live in file-wide variables. ReportedStatus reads the latter, so it belongs after the last
 * Report.
 */
#include "platform/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"

namespace plat {

namespace {
ReportSink g_sink = nullptr;
int g_out_error = -1;  // errno of the first failed write to standard output; -1 while none

// Each line made printable, its line end kept.
std::string Shown(const std::string& text) {
  // Printable would turn '\n' into \x0a, so the text is cut there: "a\tb\n" becomes "a\x09b\n".
  std::string r;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      r += Printable(std::string_view(text).substr(start));
      break;
    }
    r += Printable(std::string_view(text).substr(start, end - start));
    r += '\n';
    start = end + 1;
  }
  return r;
}
}  // namespace

void SetReportSink(ReportSink sink) { g_sink = sink; }

void Report(Channel channel, const std::string& text) {
  const std::string shown = Shown(text);
  if (g_sink) {
    g_sink(channel, shown);
    return;
  }
  std::FILE* f = channel == Channel::kOut ? stdout : stderr;
  // Cleared so a failure that sets no errno is stored as 0, and ReportedStatus then gives no
  // reason.
  errno = 0;
  const bool written = std::fputs(shown.c_str(), f) >= 0 && std::fflush(f) == 0;
  if (!written && channel == Channel::kOut && g_out_error < 0) g_out_error = errno;
  std::clearerr(f);
}

int ReportedStatus(const char* program, int status) {
  if (status != 0 || g_out_error < 0) return status;
  std::string line = std::string(program) + ": cannot write to standard output";
  if (g_out_error > 0) line += std::string(": ") + std::strerror(g_out_error);
  Report(Channel::kErr, line + "\n");
  return 1;
}

}  // namespace plat
