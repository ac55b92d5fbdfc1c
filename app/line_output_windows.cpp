// Windows: standard output as the C library has it (the console the program
// joined, or the pipe or file it was given; app/console_windows.cpp).
#include <cerrno>
#include <cstdio>

#include "app/line_output.h"

namespace tamoril {

BlockingWrite StandardOutputWrite() {
  return [](std::string_view bytes, int& error) {
    errno = 0;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
    if (!ok) {
      error = errno;
      std::clearerr(stdout);
    }
    return ok;
  };
}

}  // namespace tamoril
