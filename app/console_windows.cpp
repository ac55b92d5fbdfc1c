// Windows: a GUI program's standard handles are empty unless whoever started
// it handed some over (a pipe or a file, as a redirection does). Without them,
// the program joins the console of the process that started it (cmd,
// PowerShell); started from Explorer there is none, and what it would have
// printed is kept and shown in one message box when it ends.
#include "app/console.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/report.h"

namespace tamoril {

namespace {

std::string g_kept_out, g_kept_err;

bool Usable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

void Keep(plat::Channel channel, const std::string& text) {
  (channel == plat::Channel::kOut ? g_kept_out : g_kept_err) += text;
}

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
  return w;
}

}  // namespace

void OpenConsole() {
  if (Usable(STD_OUTPUT_HANDLE) || Usable(STD_ERROR_HANDLE)) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    return;
  }
  plat::SetReportSink(Keep);
}

int CloseConsole(int status) {
  status = plat::ReportedStatus("tamoril", status);
  // A notice on a good run (no sound device) is not worth a box of its own;
  // an error is, and so is what the player asked for (--help, --version).
  if (status != 0 && !g_kept_err.empty()) {
    MessageBoxW(nullptr, Wide(g_kept_err).c_str(), L"Tamoril", MB_OK | MB_ICONERROR);
  } else if (!g_kept_out.empty()) {
    MessageBoxW(nullptr, Wide(g_kept_out).c_str(), L"Tamoril", MB_OK | MB_ICONINFORMATION);
  }
  plat::SetReportSink(nullptr);
  return status;
}

}  // namespace tamoril
