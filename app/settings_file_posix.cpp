// Linux: the settings file under the XDG configuration folder, read through a
// descriptor opened without blocking (a FIFO in its place never holds up the
// start) and checked with fstat before a byte is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/settings_file.h"

namespace tamoril {

const char* const kSettingsPlace = "~/.config/tamoril/settings ($XDG_CONFIG_HOME/tamoril/settings if set)";

std::string SettingsPath(std::string& why) {
  // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/tamoril/settings";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.config/tamoril/settings";
  why = "HOME is not set";
  return {};
}

namespace settings_io {

namespace {

std::string Error(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Closes on every path out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// Makes `folder` and any missing folder above it (for the player only).
bool MakeFolders(const std::string& folder, std::string& why) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    why = "cannot make folder " + folder + ": " + std::strerror(ENOTDIR);
    return false;
  }
  const std::size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), why)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = "cannot make folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

Read ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& why) {
  Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (d.fd < 0) {
    // A file where a folder of the path should be: no settings file either.
    if (errno == ENOENT || errno == ENOTDIR) return Read::kAbsent;
    why = Error("cannot open", errno);
    return Read::kFailed;
  }
  struct stat st {};
  if (::fstat(d.fd, &st) != 0) {
    why = Error("cannot read", errno);
    return Read::kFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return Read::kFailed;
  }
  if (st.st_size > off_t(limit)) {
    why = "larger than " + std::to_string(limit) + " bytes";
    return Read::kFailed;
  }
  std::vector<char> buffer(limit + 1);
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(d.fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Error("cannot read", errno);
      return Read::kFailed;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  bytes.assign(buffer.data(), got);
  return Read::kOk;
}

bool ReplaceWhole(const std::string& path, const std::string& bytes, std::string& why) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  if (!MakeFolders(folder, why)) return false;
  std::string temporary = path + ".XXXXXX";
  Descriptor d{::mkstemp(temporary.data())};
  if (d.fd < 0) {
    why = Error("cannot write in its folder", errno);
    return false;
  }
  ::fchmod(d.fd, 0600);
  const bool written = WriteAll(d.fd, bytes) && ::fsync(d.fd) == 0;
  const int write_error = errno;
  const bool closed = ::close(d.fd) == 0;
  d.fd = -1;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = !written ? write_error : errno;
    ::unlink(temporary.c_str());
    why = Error("cannot write", error);
    return false;
  }
  // The rename itself reaches the disk with its folder.
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

}  // namespace settings_io

}  // namespace tamoril
