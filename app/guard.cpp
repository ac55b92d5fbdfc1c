/*
 * Runs the program's body and turns an exception that escapes it into one reported line and a
 * failure status.
 */
#include "app/guard.h"

#include <exception>
#include <string>

#include "platform/report.h"

namespace tamoril {

namespace {

void ReportInternalError(std::string what) {
  // One line, whatever the message holds.
  for (char& c : what)
    if (c == '\n' || c == '\r') c = ' ';
  plat::Report(plat::Channel::kErr,
               "tamoril: stopped by an internal error" + (what.empty() ? std::string() : ": " + what) + "\n");
}

}  // namespace

int RunGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    ReportInternalError(e.what());
  } catch (...) {
    // Other thrown types carry no readable message, so the empty text leaves out the colon.
    ReportInternalError("");
  }
  return kInternalErrorStatus;
}

}  // namespace tamoril
