// Windows: the settings file in the player's roaming application data
// (%APPDATA%\Tamoril\settings), with wide-character paths throughout, so that
// a user name outside the system's code page works.
#include <windows.h>
// windows.h names the system's ReplaceFileA/W by a macro that would rename
// settings_io::ReplaceFile here, and only here.
#undef ReplaceFile

#include <cwchar>
#include <cstdlib>
#include <vector>

#include "app/settings_file.h"

namespace tamoril {

namespace {

// The first call only measures, the second fills. The length is passed explicitly, so no
// terminating null is counted; an empty string or a failed conversion gives an empty result.
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string s(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::string Error(const char* what, DWORD error) { return std::string(what) + ": Windows error " + std::to_string(error); }

struct Handle {
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// Climbs until it meets a folder that exists, then makes the missing ones from the top down on the
// way back. For C:\a\b on an empty drive, C:\a is made before C:\a\b, and the slash at index 2
// ends the climb.
bool MakeFolders(const std::wstring& folder, std::string& why) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    why = "cannot make folder " + Utf8(folder) + ": a file is in its place";
    return false;
  }
  const std::size_t slash = folder.find_last_of(L"\\/");
  // Stop at a drive's root ("C:") and at the top of a network path.
  if (slash != std::wstring::npos && slash > 2 && !MakeFolders(folder.substr(0, slash), why)) return false;
  // Another process may make the folder between the check above and this call, so one that exists
  // by now is no failure.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    why = Error(("cannot make folder " + Utf8(folder)).c_str(), GetLastError());
    return false;
  }
  return true;
}

}  // namespace

const char* const kSettingsPlace = "%APPDATA%\\Tamoril\\settings";

std::string SettingsPath(std::string& why) {
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (appdata && appdata[0] != L'\0') return Utf8(appdata) + "\\Tamoril\\settings";
  why = "APPDATA is not set";
  return {};
}

namespace settings_io {

Read ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& why) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Read::kAbsent;
    why = Error("cannot open", error);
    return Read::kFailed;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    why = "not a regular file";
    return Read::kFailed;
  }
  // Full sharing, so that reading does not stop another program from writing, renaming or deleting
  // the file meanwhile.
  Handle f{CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) {
    why = Error("cannot open", GetLastError());
    return Read::kFailed;
  }
  // Pipes and devices such as the console have no file size to check and could block a read.
  if (GetFileType(f.h) != FILE_TYPE_DISK) {
    why = "not a regular file";
    return Read::kFailed;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.h, &size)) {
    why = Error("cannot read", GetLastError());
    return Read::kFailed;
  }
  if (size.QuadPart > LONGLONG(limit)) {
    why = "larger than " + std::to_string(limit) + " bytes";
    return Read::kFailed;
  }
  // One byte over the limit still bounds the read if the file grows after the size check: with a
  // limit of 10, at most 11 bytes arrive.
  std::vector<char> buffer(limit + 1);
  std::size_t got = 0;
  while (got < buffer.size()) {
    DWORD n = 0;
    if (!ReadFile(f.h, buffer.data() + got, DWORD(buffer.size() - got), &n, nullptr)) {
      why = Error("cannot read", GetLastError());
      return Read::kFailed;
    }
    if (n == 0) break;
    got += n;
  }
  bytes.assign(buffer.data(), got);
  return Read::kOk;
}

bool ReplaceWhole(const std::string& path, const std::string& bytes, std::string& why) {
  const std::wstring wide = Wide(path);
  const std::size_t slash = wide.find_last_of(L"\\/");
  if (slash != std::wstring::npos && !MakeFolders(wide.substr(0, slash), why)) return false;
  // In the same folder, hence normally on the same volume, so that the move below is a rename and
  // not a copy. CREATE_ALWAYS empties a leftover from an earlier run.
  const std::wstring temporary = wide + L".new";
  DWORD error = 0;
  {
    Handle f{CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (f.h == INVALID_HANDLE_VALUE) {
      why = Error("cannot write in its folder", GetLastError());
      return false;
    }
    DWORD written = 0;
    if (!WriteFile(f.h, bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size() ||
        !FlushFileBuffers(f.h))
      error = GetLastError();
    // A failed close counts too, but does not hide an earlier error.
    if (!CloseHandle(f.h) && error == 0) error = GetLastError();
    // Closed already; the destructor must not close it a second time.
    f.h = INVALID_HANDLE_VALUE;
  }
  // The handle has to be closed by now: it was opened without sharing, and the move would fail
  // while it is open. The old file stays in place until this succeeds.
  if (error == 0 && !MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    why = Error("cannot write", error);
    return false;
  }
  return true;
}

}  // namespace settings_io

}  // namespace tamoril
