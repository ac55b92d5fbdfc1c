// Linux: the program's words go to its standard output and error as they are.
#include "app/console.h"

#include <csignal>

#include "platform/report.h"

namespace tamoril {

void OpenConsole() {
  // A write to a pipe that nobody reads fails (EPIPE) instead of ending the
  // program: a notice that cannot be shown must not stop the game.
  std::signal(SIGPIPE, SIG_IGN);
}

int CloseConsole(int status) { return plat::ReportedStatus("tamoril", status); }

}  // namespace tamoril
