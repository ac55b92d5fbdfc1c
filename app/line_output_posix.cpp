// Linux: standard output is descriptor 1, written without the C library's
// buffer (the writing thread is its only writer).
#include <unistd.h>

#include <cerrno>

#include "app/line_output.h"

namespace tamoril {

BlockingWrite StandardOutputWrite() {
  return [](std::string_view bytes, int& error) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : 0;
        return false;
      }
      bytes.remove_prefix(std::size_t(n));
    }
    return true;
  };
}

}  // namespace tamoril
