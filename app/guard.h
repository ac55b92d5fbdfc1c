// The entry's last line of defence: what escapes the program's body ends it
// with one line on standard error (or the Windows message box) and a failure
// status, instead of std::terminate.
#pragma once

#include <functional>

namespace tamoril {

// The status of an internal error: something escaped the body.
constexpr int kInternalErrorStatus = 1;

// Runs `body` and returns its status. An exception that escapes it, of any
// kind, is reported through plat::Report as one line,
//   "tamoril: stopped by an internal error: WHAT" (or without ": WHAT" when
// it is not a std::exception), and gives kInternalErrorStatus. Whatever the
// body owns (the window, SDL) has been destroyed by the unwinding before the
// line is written.
int RunGuarded(const std::function<int()>& body);

}  // namespace tamoril
