// Linux: the program's words go to its standard output and error as they are.
#include "app/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/report.h"

namespace tamoril {

void OpenConsole() {
  // Descriptors 0, 1 and 2 are held from here on: where one was closed by
  // whoever started the program, /dev/null takes its number. Otherwise the
  // next descriptor opened (the X connection, the sound device) would get that
  // number, and a notice meant for standard error would be written into the X
  // connection. This must come before anything else opens a descriptor.
  // /dev/null is opened the other way round (standard output for reading), so
  // that a write still fails as on a closed descriptor (EBADF): what cannot
  // be shown is still reported as lost.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number: fd itself, as the lower ones are held.
    const int null = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  // A write to a pipe that nobody reads fails (EPIPE) instead of ending the
  // program: a notice that cannot be shown must not stop the game.
  std::signal(SIGPIPE, SIG_IGN);
}

int CloseConsole(int status) { return plat::ReportedStatus("tamoril", status); }

}  // namespace tamoril
